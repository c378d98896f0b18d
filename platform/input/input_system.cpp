/*
 * Drains the queued reports once a frame and turns them into hook calls on game components. A down
 * report fixes the receivers of the whole press in press_, chosen from the interface first and
 * from the world's colliders otherwise. A move only shifts pos_; flushMotion later turns its
 * distance from lastPos_ into drag hooks, before an up, before a new press and at the end of the
 * frame. Hooks go out through send, and objects are remembered by handle because game code may
 * destroy them in between. The functions at the end find an object's screen point so that scripts
 * can aim at it.
 */
#include "platform/input/input_system.h"

#include <cmath>

#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"

namespace engine {

static bool takes(const Component& c, PointerEventKind kind) {
    if (!c.isActiveAndEnabled() || !c.wantsPointerEvents()) return false;
    // The filter is an interface beside Component, not derived from it, so reaching it takes a
    // dynamic_cast across the two.
    auto* filter = dynamic_cast<const PointerEventFilter*>(&c);
    return !filter || filter->handlesPointerEvent(kind);
}

// Climbs from the object towards the root and stops at the first match. With orKind either kind is
// enough, so a child that takes only Up is returned ahead of a parent that takes Down.
GameObject* pointerHandlerOf(GameObject* from, PointerEventKind kind, std::optional<PointerEventKind> orKind) {
    for (GameObject* o = from; o; o = o->parent())
        for (auto& c : o->components())
            if (takes(*c, kind) || (orKind && takes(*c, *orKind))) return o;
    return nullptr;
}

// Asks the overlays, topmost first, until one takes the report.
template <class Input>
static bool overlaysTake(const Engine& engine, bool (ScreenOverlay::*take)(const Input&), const Input& in) {
    const std::vector<ScreenOverlay*>& overlays = engine.overlays();
    // The test comes before the decrement: two overlays are visited as 1, then 0, and an empty
    // list never enters the body.
    for (size_t i = overlays.size(); i-- > 0;)
        if ((overlays[i]->*take)(in)) return true;
    return false;
}

InputSystem::InputSystem(Engine& engine) : engine_(engine), queue_(nullptr) { engine_.addStage(this); }
InputSystem::InputSystem(Engine& engine, InputQueue& queue) : engine_(engine), queue_(&queue) { engine_.addStage(this); }

InputSystem::~InputSystem() { engine_.removeStage(this); }

float InputSystem::dragThresholdPixels() const {
    ScreenInfo s = engine_.services().screen->info();
    // With the default threshold of 10, a 3840x2160 screen is twice the reference both ways and
    // gives 20 pixels.
    return dragThreshold * scaleWithScreenSize({float(s.width), float(s.height)}, {1920, 1080}, 0.5f);
}

GameObject* InputSystem::raycastInterface(Vec2 screen) {
    // Rebuilt for each query, because hooks that ran earlier in the same frame may have moved,
    // hidden or removed graphics.
    drawList_.rebuild(engine_);
    Graphic* g = drawList_.raycast(screen);
    return g ? &g->gameObject() : nullptr;
}

void InputSystem::dispatchInput(Engine&) {
    InputQueue* queue = queue_ ? queue_ : engine_.services().input.get();
    // Kept for the collider drag below: flushMotion brings lastPos_ up to pos_, so the frame's
    // whole movement could not be told afterwards.
    const Vec2 frameStart = pos_;
    if (queue) {
        if (queue->droppedCount() != reportedDrops_) {
            if (queue->droppedCount() > reportedDrops_)
                engine_.log().error("input: " + std::to_string(queue->droppedCount() - reportedDrops_) +
                                    " reports dropped because the input queue was full");
            // Also taken over when the count is lower, as after services().input has become
            // another queue; that case logs nothing.
            reportedDrops_ = queue->droppedCount();
        }
        queue->takeAll(records_);
    }
    for (const InputRecord& r : records_) {
        if (r.type == InputRecord::Type::Pointer) {
            // What lies over the scene (an ad) takes what lands on it; a press the game holds still ends in the game.
            const bool gameHoldsPress = press_.held && r.pointer.action != PointerAction::Down;
            if (!gameHoldsPress && overlaysTake(engine_, &ScreenOverlay::takePointer, r.pointer)) continue;
            handlePointer(r.pointer);
        } else
            handleKey(r.key);
    }
    // If there is no queue next frame, takeAll will not clear this list, and records left here
    // would be handled twice.
    records_.clear();
    flushMotion();

    // A held collider press hears about every frame after the one it began in.
    if (press_.held && press_.onCollider && !press_.pressedThisFrame) {
        PointerEvent e = makeEvent();
        // Replaces the delta from makeEvent, which is zero after the flush. The hook is called
        // even when the pointer stood still.
        e.delta = pos_ - frameStart;
        send(press_.target.get(), PointerEventKind::Drag, &Component::onColliderDrag, e, "collider drag", true);
    }
    press_.pressedThisFrame = false;
}

void InputSystem::handlePointer(const PointerInput& in) {
    if (ignoreTouchMouseEvents && in.synthesizedFromTouch) return;
    // Until the held pointer is released, a second finger changes nothing, not even pos_. A down
    // that gets past this line during a press therefore has the same pointer id.
    if (press_.held && in.pointerId != press_.pointerId) return;
    switch (in.action) {
        case PointerAction::Move: pos_ = in.position; break;
        case PointerAction::Down:
            if (press_.held) {
                // The release was lost (focus change, a script): end the old press where the pointer is.
                flushMotion();
                release();
            }
            flushMotion();
            press(in);
            break;
        case PointerAction::Up:
            // An up without a press, such as one whose down an overlay took, leaves the position
            // alone.
            if (!press_.held) return;
            pos_ = in.position;
            flushMotion();
            release();
            break;
    }
}

void InputSystem::handleKey(const KeyInput& in) {
    // An overlay may take the keys (a full-screen ad: the back key closes it).
    if (overlaysTake(engine_, &ScreenOverlay::takeKey, in)) return;
    // The overlays were offered releases as well; from here on only presses count.
    if (!in.down) return;
    Vec2 dir;
    switch (in.key) {
        case Key::Escape:
        case Key::Back:
            if (!in.repeat) engine_.services().backKeyDown = true;
            return;
        case Key::Left: dir = {-1, 0}; break;
        case Key::Right: dir = {1, 0}; break;
        case Key::Up: dir = {0, 1}; break;
        case Key::Down: dir = {0, -1}; break;
        default: return;
    }
    GameObject* sel = selected_.get();
    if (!sel || !sel->activeInHierarchy()) return;
    PointerEvent e = makeEvent();
    e.moveDirection = dir;
    send(pointerHandlerOf(sel, PointerEventKind::Move), PointerEventKind::Move, &Component::onMove, e, "move", false);
}

PointerEvent InputSystem::makeEvent() const {
    PointerEvent e;
    e.pointerId = press_.pointerId;
    e.position = pos_;
    // Valid only until lastPos_ catches up, so flushMotion moves lastPos_ after its hooks. The up,
    // click and end drag events follow a flush and carry a zero delta.
    e.delta = pos_ - lastPos_;
    e.pressPosition = press_.position;
    e.dragging = press_.dragging;
    e.fromTouch = press_.fromTouch;
    // An interface object that no handler claimed is still reported as pressed.
    e.pressed = press_.target ? press_.target : press_.over;
    e.over = press_.over;
    if (Camera* cam = Camera::main(engine_))
        e.worldPosition = cam->screenToWorld(pos_);
    else
        e.worldPosition = {pos_.x, pos_.y, 0};
    return e;
}

void InputSystem::press(const PointerInput& in) {
    press_ = Press{};
    press_.held = true;
    press_.pressedThisFrame = true;
    press_.pointerId = in.pointerId;
    press_.fromTouch = in.fromTouch;
    // Setting all three together gives the down event a zero delta and starts the drag distance at
    // zero.
    press_.position = pos_ = lastPos_ = in.position;

    if (GameObject* hit = raycastInterface(pos_)) {
        press_.over = hit;
        GameObject* target = pointerHandlerOf(hit, PointerEventKind::Down, PointerEventKind::Up);
        GameObject* click = pointerHandlerOf(hit, PointerEventKind::Click);
        // A component that takes only clicks still makes its object the target and the selection,
        // though send passes it no down event.
        press_.target = target ? target : click;
        press_.clickTarget = click;
        press_.dragTarget = pointerHandlerOf(hit, PointerEventKind::Drag);
        selected_ = press_.target;
        PointerEvent e = makeEvent();
        send(press_.target.get(), PointerEventKind::Down, &Component::onPointerDown, e, "pointer down", false);
        // An interface hit ends the search even when nothing handles it, so graphics shield the
        // colliders behind them.
        return;
    }

    // Nothing of the interface under the pointer: the world below it.
    selected_ = nullptr;
    Camera* cam = Camera::main(engine_);
    if (!cam) return;
    BoxCollider2D* collider = engine_.contacts().hitTest(cam->screenToWorld(pos_).xy());
    if (!collider) return;
    press_.onCollider = true;
    // clickTarget stays null, so a collider press ends with an up and, after a drag, an end drag,
    // but no click.
    press_.target = press_.dragTarget = &collider->gameObject();
    PointerEvent e = makeEvent();
    send(press_.target.get(), PointerEventKind::Down, &Component::onPointerDown, e, "pointer down", true);
}

void InputSystem::release() {
    // The click test needs what is under the pointer now, not what was there at the press.
    if (!press_.onCollider) press_.over = raycastInterface(pos_);
    // Built before press_ is reset, since the event copies its target, press position and drag
    // state.
    PointerEvent e = makeEvent();
    // Hooks below may press again through a script; work on a copy of the press.
    Press p = press_;
    press_ = Press{};
    lastPos_ = pos_;

    send(p.target.get(), PointerEventKind::Up, &Component::onPointerUp, e, "pointer up", p.onCollider);
    if (!p.onCollider && !p.dragging && p.clickTarget) {
        GameObject* over = p.over.get();
        // Comparing handlers rather than the objects hit lets a press on a button's label and a
        // release on its icon count as a click. The lookup runs after the up hooks, so a button
        // they disabled is not clicked.
        if (over && pointerHandlerOf(over, PointerEventKind::Click) == p.clickTarget.get())
            send(p.clickTarget.get(), PointerEventKind::Click, &Component::onPointerClick, e, "pointer click", false);
    }
    if (p.dragging) send(p.dragTarget.get(), PointerEventKind::Drag, &Component::onEndDrag, e, "end drag", p.onCollider);
}

// Merges the moves since the last flush into one step: three move reports in a frame give one
// onDrag with their total delta. A press without a drag target never becomes a drag, so it can
// still click after a long movement.
void InputSystem::flushMotion() {
    if (!press_.held) {
        lastPos_ = pos_;
        return;
    }
    if (pos_ == lastPos_) return;
    if (!press_.dragging && press_.dragTarget) {
        Vec2 d = pos_ - press_.position;
        // The distance is measured from the press point and must exceed the threshold: at 10
        // pixels, an offset of (6, 8) is exactly 10 and stays a press, while (6, 9) begins a drag.
        if (std::sqrt(d.x * d.x + d.y * d.y) > dragThresholdPixels()) {
            press_.dragging = true;
            PointerEvent e = makeEvent();
            send(press_.dragTarget.get(), PointerEventKind::Drag, &Component::onBeginDrag, e, "begin drag", press_.onCollider);
        }
    }
    if (press_.dragging) {
        if (!press_.onCollider) press_.over = raycastInterface(pos_);
        PointerEvent e = makeEvent();
        // Follows onBeginDrag in the same flush, so the step that crossed the threshold reaches
        // onDrag too.
        send(press_.dragTarget.get(), PointerEventKind::Drag, &Component::onDrag, e, "drag", press_.onCollider);
    }
    lastPos_ = pos_;
}

// The receivers are collected before the first hook runs and checked again before their own turn.
// They share one event object, so a change one hook makes to it is seen by the next.
void InputSystem::send(GameObject* target, PointerEventKind kind, Hook hook, PointerEvent& e, const char* what, bool everyComponent) {
    if (!target) return;
    // Collider presses reach every component of the object; interface events only those that take the kind.
    receivers_.clear();
    for (auto& c : target->components())
        if (everyComponent ? c->isActiveAndEnabled() : takes(*c, kind)) receivers_.emplace_back(c.get());
    // Handles: a hook may disable or destroy the components after it.
    for (size_t i = 0; i < receivers_.size(); ++i)
        if (Component* c = receivers_[i].get(); c && c->isActiveAndEnabled()) engine_.callSafely(*c, what, [&] { (c->*hook)(e); });
}

std::optional<Vec2> screenPointOf(Engine& engine, const GameObject& object) {
    // An object waiting to be destroyed counts as gone even while it is still active.
    if (!object.activeInHierarchy() || object.destroyRequested()) return std::nullopt;
    if (rootCanvasOf(object)) {
        auto place = placementOf(object);
        if (!place) return std::nullopt;
        // No raycast is made, so another graphic may cover this point and receive the tap instead.
        return place->toScreen.apply(place->rect.center());
    }
    Camera* cam = Camera::main(engine);
    if (!cam) return std::nullopt;
    Vec3 at = object.worldPosition();
    // A disabled collider is passed over, which leaves the object's own position as the point.
    if (auto* collider = object.getComponent<BoxCollider2D>(); collider && collider->isActiveAndEnabled()) {
        Box2 box = collider->worldBox();
        at = {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, 0};
    }
    return cam->worldToScreen(at);
}

std::optional<Vec2> screenPointOfPath(Engine& engine, std::string_view path) {
    GameObject* o = engine.find(path);
    if (!o) return std::nullopt;
    return screenPointOf(engine, *o);
}

}  // namespace engine
