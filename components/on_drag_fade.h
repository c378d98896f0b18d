#pragma once

#include <optional>

#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/input/pointer_event.h"
#include "platform/ui/controls.h"

// Tells the needle work and the wiping whether the finger is dragging and
// moving: set by each drag event, cleared at the end of the drag or after two
// physics steps without one, of two frames: the catch-up steps of a slow
// frame all follow the same drag, so below 50 frames/s the inking keeps the
// pace it has on a faster screen.
class OnDragFade : public engine::EventTrigger {
public:
    static engine::Handle<OnDragFade> instance;

    bool isMoving = false;
    std::optional<engine::PointerEvent> data1;
    std::optional<engine::PointerEvent> data2;  // never set: the empty event data1 is compared with

    void onDrag(engine::PointerEvent& e) override;
    void onEndDrag(engine::PointerEvent& e) override;
    void onMove(engine::PointerEvent& e) override;

    static void describe(engine::Describe<OnDragFade>& d) { describeTrigger(d); }

protected:
    void onStart() override;
    void onPhysicsStep() override;

private:
    long quietCheckedInFrame_ = -1;
};
