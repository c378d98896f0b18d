#pragma once

#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/paint/paint_canvas.h"
#include "platform/ui/controls.h"

// The redo button of the painting tray: clickable only while there is an undone step to redo.
class RedoActiveButtonController : public engine::Component {
public:
    engine::Handle<engine::PaintCanvas> Canvas;
    engine::Handle<engine::Button> button;

    static void describe(engine::Describe<RedoActiveButtonController>& d) { d.field("Canvas", &RedoActiveButtonController::Canvas); }

protected:
    void onStart() override;
    void onUpdate() override;
};

// The undo and redo buttons cannot work without their canvas: said once, at start.
void requireCanvasLink(engine::Component& controller, const engine::Handle<engine::PaintCanvas>& canvas);
