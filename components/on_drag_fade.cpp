/*
 * Keeps a flag telling whether a drag is in motion, raised by drag events and lowered by the
 * drag's end or by quiet physics steps.
 */
#include "components/on_drag_fade.h"

#include "platform/core/engine.h"

engine::Handle<OnDragFade> OnDragFade::instance;

void OnDragFade::onStart() { instance = this; }

void OnDragFade::onDrag(engine::PointerEvent& e) {
    engine().log().write("OnDrag called.");
    data1 = e;
    isMoving = true;
}

void OnDragFade::onEndDrag(engine::PointerEvent&) {
    engine().log().write("OnEndDrag called.");
    isMoving = false;
}

void OnDragFade::onMove(engine::PointerEvent&) { engine().log().write("OnMove called."); }

void OnDragFade::onPhysicsStep() {
    const long frame = engine().time().frameCount();
    if (frame == quietCheckedInFrame_) return;
    quietCheckedInFrame_ = frame;
    // As data2 stays empty, the first counted step empties data1 and the next lowers the flag.
    if (data1.has_value() == data2.has_value())
        isMoving = false;
    else
        data1 = data2;
}
