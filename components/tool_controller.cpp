/*
 * Records a home position, at start or after a delay, and from then on eases the object towards
 * it; until BounceBack is set, onUpdate leaves the object alone.
 */
#include "components/tool_controller.h"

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
    engine::Vec3& p = gameObject().transform.localPosition;
    // A gap of 100 units shrinks to 92, then 84.64; z keeps its value.
    p = {p.x + (startPos.x - p.x) * 0.08f, p.y + (startPos.y - p.y) * 0.08f, p.z};
}
