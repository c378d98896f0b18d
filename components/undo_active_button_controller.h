#pragma once

#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/paint/paint_canvas.h"
#include "platform/ui/controls.h"

// The undo button of the painting tray: clickable only while there is a step to undo.
class UndoActiveButtonController : public engine::Component {
public:
    engine::Handle<engine::PaintCanvas> Canvas;
    engine::Handle<engine::Button> button;

    static void describe(engine::Describe<UndoActiveButtonController>& d) { d.field("Canvas", &UndoActiveButtonController::Canvas); }

protected:
    void onStart() override;
    void onUpdate() override;
};
