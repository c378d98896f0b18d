#include "components/tool_controller.h"

#include <cmath>

#include "platform/core/engine.h"

void ToolController::describe(engine::Describe<ToolController>& d) {
    d.field("Delayed_Position", &ToolController::Delayed_Position)
        .field("Delay_Timer", &ToolController::Delay_Timer)
        .operation("SetStartPosition", &ToolController::SetStartPosition);
}

void ToolController::onStart() {
    if (Delayed_Position) {
        // The tool is still gliding in; its home is where it stands after the delay.
        BounceBack = false;
        invoke("SetStartPosition", Delay_Timer);
    } else {
        SetStartPosition();
    }
}

void ToolController::SetStartPosition() {
    BounceBack = true;
    startPos = gameObject().transform.localPosition;
}

void ToolController::onUpdate() {
    if (!BounceBack) return;
    // 8 % a frame at 60 frames/s, compounded over the frame's real time: a held
    // tool trails the finger, and a let-go one flies home, alike at any refresh rate.
    const double frames = engine().time().realSixtieths();
    const float pull = frames == 1 ? 0.08f : float(1 - std::pow(0.92, frames));
    engine::Vec3& p = gameObject().transform.localPosition;
    p = {p.x + (startPos.x - p.x) * pull, p.y + (startPos.y - p.y) * pull, p.z};
}
