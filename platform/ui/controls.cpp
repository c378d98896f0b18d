/*
 * Turns pointer events and script calls into control state, and that state into anchors, positions
 * and visibility. Slider input takes one path: a screen point becomes a fraction of the rectangle,
 * then a value passed through constrain, then anchors and finally the change event. Scrolling
 * depends on order: onBeginDrag records the starting points from which each later onDrag measures.
 * Placements are computed anew at every use, so they reflect anchors and positions as they are at
 * that moment.
 */
#include "platform/ui/controls.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/core/engine.h"
#include "platform/ui/layout.h"

namespace engine {

// ---- Image ----------------------------------------------------------------

void Image::setNativeSize() {
    if (!sprite) return;
    GameObject& o = gameObject();
    if (!o.rect) {
        engine().log().error("\"" + o.path() + "\": Image.SetNativeSize: the object has no rectangle to size");
        return;
    }
    RectTransform& r = *o.rect;
    // Stretched anchors would add the parent's size; they close on their
    // reference point, so the pivot stays where it was.
    float ax = r.anchorMin.x + (r.anchorMax.x - r.anchorMin.x) * r.pivot.x;
    float ay = r.anchorMin.y + (r.anchorMax.y - r.anchorMin.y) * r.pivot.y;
    // With both anchors equal the parent's size drops out and sizeDelta alone is the size. Anchors
    // 0 and 1 with pivot 0.25 both become 0.25.
    r.anchorMin = r.anchorMax = {ax, ay};
    r.sizeDelta = {float(sprite->width), float(sprite->height)};
}

// ---- Button, Toggle -------------------------------------------------------

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.invoke();
}

void Toggle::setIsOn(bool on) {
    // An unchanged value ends here, so a listener that sets the same value again does not start
    // another round of events.
    if (isOn == on) return;
    isOn = on;
    showGraphic();
    // Runs last, so listeners find isOn and the mark already in the new state.
    onValueChanged.invoke(isOn);
}

void Toggle::showGraphic() {
    Image* mark = graphic.get();
    if (!mark) return;
    GameObject& markObject = mark->gameObject();
    if (&markObject == &gameObject())
        mark->setEnabled(isOn);
    else
        markObject.setActive(isOn);
}

// ---- Slider ---------------------------------------------------------------

float Slider::constrain(float v) const {
    if (std::isnan(v)) return value_;
    // The limits may be given in descending order. The fraction keeps that order: with min 10 and
    // max 0, a fraction of 0.25 gives 7.5.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    float c = clampf(v, lo, hi);
    if (!wholeNumbers) return c;
    float r = std::round(c);
    // Rounding can step over a limit that is not whole: with limits 0.4 and 2.6, 2.6 rounds to 3
    // and comes back to 2. With 0.2 and 0.8 neither step lands inside, so 0.8 itself is returned.
    if (r > hi) r -= 1;
    if (r < lo) r += 1;
    // No whole number between the limits: the clamped value is the best there is.
    return (r >= lo && r <= hi) ? r : c;
}

// The setters and onEnable all end here. The visuals are refreshed even when the value is the
// same, because limits or direction may have changed since the last call.
void Slider::apply(float v, bool notify) {
    float next = constrain(v);
    bool changed = next != value_;
    value_ = next;
    updateVisuals();
    if (changed && notify) onValueChanged.invoke(value_);
}

void Slider::setValue(float v) { apply(v, true); }

// Brings a value set through the described field within the limits and places fill and handle,
// without running onValueChanged.
void Slider::onEnable() { apply(value_, false); }

static bool reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
static int axisOf(SliderDirection d) { return (d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom) ? 1 : 0; }

void Slider::updateVisuals() {
    // The limits are public and can change after the value was stored, so the fraction may lie
    // outside 0 to 1 until the next apply.
    float t = clampf(normalizedValue(), 0, 1);
    int axis = axisOf(direction);
    // Writes one axis only; the anchors across the slider keep what the scene gave them.
    auto set = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    // The fill grows from the starting end: at t = 0.3 it spans 0 to 0.3, or 0.7 to 1 when
    // reversed.
    if (GameObject* fill = fillRect.get(); fill && fill->rect) {
        set(fill->rect->anchorMin, reversed(direction) ? 1 - t : 0);
        set(fill->rect->anchorMax, reversed(direction) ? 1 : t);
    }
    // Both handle anchors get the same point, so the handle keeps its sizeDelta length and only
    // moves.
    if (GameObject* h = handleRect.get(); h && h->rect) {
        float at = reversed(direction) ? 1 - t : t;
        set(h->rect->anchorMin, at);
        set(h->rect->anchorMax, at);
    }
}

void Slider::setFromPointer(const PointerEvent& e) {
    if (!interactable) return;
    auto place = placementOf(gameObject());
    if (!place) return;
    auto local = place->toLocal(e.position);
    if (!local) return;
    int axis = axisOf(direction);
    float start = axis == 0 ? place->rect.x : place->rect.y;
    float length = axis == 0 ? place->rect.width : place->rect.height;
    // Written as a negation so that a length that is not a number is refused along with zero.
    if (!(std::abs(length) > 0)) return;
    // Works in the slider's own units, so scale and rotation are already undone. With x = -100 and
    // width 200, a local x of 50 gives 0.75, or 0.25 when reversed.
    float t = clampf(((axis == 0 ? local->x : local->y) - start) / length, 0, 1);
    setNormalizedValue(reversed(direction) ? 1 - t : t);
}

void Slider::onPointerDown(PointerEvent& e) {
    Selectable::onPointerDown(e);
    setFromPointer(e);
}

void Slider::onDrag(PointerEvent& e) { setFromPointer(e); }

// ---- ScrollRect -----------------------------------------------------------

void ScrollRect::onBeginDrag(PointerEvent& e) {
    // Cleared first, so that a start that fails below leaves onDrag doing nothing instead of using
    // old starting points.
    dragging_ = false;
    GameObject* c = content.get();
    if (!c || !c->parent()) return;
    // From where the press began, so the content stays under the finger.
    auto pointer = screenToLocal(*c->parent(), e.pressPosition);
    if (!pointer) return;
    // Both points are in the parent's units, so their difference can be added to localPosition
    // directly.
    dragStartPointer_ = *pointer;
    dragStartContent_ = c->transform.localPosition.xy();
    dragging_ = true;
}

// How far the content must move (in the viewport's units) so that it covers
// the viewport, or, when smaller, stays inside it.
static float coverOffset(float contentMin, float contentMax, float viewMin, float viewMax) {
    // At most one edge needs correcting in either case. Against a view of 100 to 200, content at
    // 120 to 300 moves by -20, and smaller content at 90 to 150 moves by 10.
    if (contentMax - contentMin >= viewMax - viewMin) {
        if (contentMin > viewMin) return viewMin - contentMin;
        if (contentMax < viewMax) return viewMax - contentMax;
    } else {
        if (contentMin < viewMin) return viewMin - contentMin;
        if (contentMax > viewMax) return viewMax - contentMax;
    }
    return 0;
}

void ScrollRect::onDrag(PointerEvent& e) {
    GameObject* c = content.get();
    if (!dragging_ || !c || !c->parent()) return;
    GameObject& parent = *c->parent();
    auto parentPlace = placementOf(parent);
    if (!parentPlace) return;
    auto pointer = parentPlace->toLocal(e.position);
    if (!pointer) return;
    // Measured from the start of the drag, not from the previous event, so clamping in one event
    // does not build up an error in the next.
    Vec2 moved = *pointer - dragStartPointer_;
    Vec3& pos = c->transform.localPosition;
    if (horizontal) pos.x = dragStartContent_.x + moved.x;
    if (vertical) pos.y = dragStartContent_.y + moved.y;
    if (!clampToViewport) return;

    // Content bounds in the viewport's units, then the correction back in the parent's.
    auto viewPlace = placementOf(viewportObject());
    if (!viewPlace) return;
    auto toView = viewPlace->toScreen.inverse();
    auto toParent = parentPlace->toScreen.inverse();
    if (!toView || !toParent) return;
    // localPosition already holds the dragged position, so this is where the content would lie
    // without clamping.
    UiPlacement contentPlace = placeChild(*parentPlace, *c);
    auto corners = contentPlace.corners();
    // The viewport may be rotated relative to the content, so the bounds are taken over all four
    // corners.
    Vec2 lo = toView->apply(corners[0]), hi = lo;
    for (auto& p : corners) {
        Vec2 q = toView->apply(p);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    const Rect& v = viewPlace->rect;
    Vec2 offset{horizontal ? coverOffset(lo.x, hi.x, v.x, v.x + v.width) : 0, vertical ? coverOffset(lo.y, hi.y, v.y, v.y + v.height) : 0};
    if (offset.x == 0 && offset.y == 0) return;
    // An offset has no position, so only the linear parts of the maps apply. At a viewport scale
    // of 2 and a parent scale of 4, an offset of 10 becomes 20 pixels and then 5 parent units.
    Vec2 fix = toParent->applyLinear(viewPlace->toScreen.applyLinear(offset));
    if (horizontal) pos.x += fix.x;
    if (vertical) pos.y += fix.y;
}

// ---- EventTrigger ---------------------------------------------------------

static bool has(const EventList& l) { return l.bindingCount() > 0 || l.listenerCount() > 0; }

bool EventTrigger::handlesPointerEvent(PointerEventKind kind) const {
    // An exact type test: a derived component may override handlers without having any bindings,
    // so the lists cannot tell what it handles.
    if (typeid(*this) != typeid(EventTrigger)) return true;
    switch (kind) {
        // Down and Up are claimed as a pair: a trigger with calls only for pointerUp takes the
        // press too. The three drag kinds are grouped likewise.
        case PointerEventKind::Down: return has(pointerDown) || has(pointerUp);
        case PointerEventKind::Up: return has(pointerUp) || has(pointerDown);
        case PointerEventKind::Click: return has(pointerClick);
        case PointerEventKind::Drag: return has(beginDrag) || has(drag) || has(endDrag);
        case PointerEventKind::Move: return has(move);
    }
    return true;
}

}  // namespace engine
