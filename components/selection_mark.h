#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/paint/paint_canvas.h"

// Marks the chosen one of a row of buttons: the child `markName` of the
// chosen button is shown and that of every other button hidden. With a
// `canvas`, the choice is the canvas's own (`watch`: 0 the ink, 1 the tool,
// 2 the brush size), read every frame, so the mark never disagrees with what
// the brush will do; without one it is the button clicked last (`selected`
// at start; -1, none).
class SelectionMark : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> buttons;
    std::string markName = "Selected";
    engine::Handle<engine::PaintCanvas> canvas;
    int32_t watch = 0;
    int32_t selected = -1;

    static void describe(engine::Describe<SelectionMark>& d);

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void show(int32_t index);
    int32_t shown_ = -2;
};
