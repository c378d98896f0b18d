#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/event.h"
#include "platform/input/pointer_event.h"
#include "platform/ui/graphic.h"

namespace engine {

// Base of the controls: interactable state and the graphic that shows it.
// A control that is not interactable still catches the pointer (it is drawn
// over what lies below) but does nothing.
class Selectable : public Component, public PointerEventFilter {
public:
    bool interactable = true;
    Handle<Image> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool wantsPointerEvents() const override { return true; }
    bool pressed() const { return pressed_; }
    // The colour the target graphic is tinted with now.
    Color tint() const { return !interactable ? disabledColor : (pressed_ ? pressedColor : normalColor); }

    void onPointerDown(PointerEvent&) override { pressed_ = interactable; }
    void onPointerUp(PointerEvent&) override { pressed_ = false; }
    // Presses, clicks and arrow keys; drags go on to an ancestor (a scroll view).
    bool handlesPointerEvent(PointerEventKind kind) const override { return kind != PointerEventKind::Drag; }

protected:
    template <class T>
    static void describeSelectable(Describe<T>& d) {
        d.field("interactable", &Selectable::interactable)
            .field("targetGraphic", &Selectable::targetGraphic)
            .field("normalColor", &Selectable::normalColor)
            .field("pressedColor", &Selectable::pressedColor)
            .field("disabledColor", &Selectable::disabledColor);
    }
    void onDisable() override { pressed_ = false; }
    bool pressed_ = false;
};

class Button : public Selectable {
public:
    EventList onClick;

    // A click through the pointer, a script or a key: only while interactable and live.
    void click();
    void onPointerClick(PointerEvent&) override { click(); }

    static void describe(Describe<Button>& d) {
        describeSelectable(d);
        d.event("onClick", &Button::onClick).operation("Click", &Button::click);
    }
};

class Toggle : public Selectable {
public:
    bool isOn = true;
    Handle<Image> graphic;  // shown while on
    EventList onValueChanged;

    void setIsOn(bool on);  // runs onValueChanged when the value changes
    void setIsOnWithoutNotify(bool on) {
        isOn = on;
        showGraphic();
    }
    void onPointerClick(PointerEvent&) override {
        if (interactable) setIsOn(!isOn);
    }

    static void describe(Describe<Toggle>& d) {
        describeSelectable(d);
        d.field("isOn", &Toggle::isOn)
            .field("graphic", &Toggle::graphic)
            .event("onValueChanged", &Toggle::onValueChanged)
            .operation("SetIsOn", &Toggle::setIsOn);
    }

protected:
    void onEnable() override { showGraphic(); }

private:
    // The check mark: its own object is shown or hidden; when it sits on the
    // toggle's object, only the image is switched, so the toggle stays.
    void showGraphic();
};

enum class SliderDirection : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Handle<GameObject> fillRect;
    Handle<GameObject> handleRect;
    EventList onValueChanged;

    float value() const { return value_; }
    // Kept in [min, max], rounded when wholeNumbers; onValueChanged runs when it changes.
    void setValue(float v);
    void setValueWithoutNotify(float v) { apply(v, false); }
    float normalizedValue() const { return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue); }
    void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }
    // Into [min, max] (either way round), rounded when wholeNumbers. Not a
    // number gives the current value, so a bad input changes nothing.
    float constrain(float v) const;

    void onPointerDown(PointerEvent& e) override;
    void onDrag(PointerEvent& e) override;
    bool handlesPointerEvent(PointerEventKind kind) const override { return kind != PointerEventKind::Click; }

    static void describe(Describe<Slider>& d) {
        describeSelectable(d);
        d.field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("wholeNumbers", &Slider::wholeNumbers)
            .field("direction", &Slider::direction)
            .field("value", &Slider::value_)
            .field("fillRect", &Slider::fillRect)
            .field("handleRect", &Slider::handleRect)
            .event("onValueChanged", &Slider::onValueChanged)
            .operation("SetValue", &Slider::setValue);
    }

protected:
    void onEnable() override;

private:
    void setFromPointer(const PointerEvent& e);
    void apply(float v, bool notify);
    // Fill and handle anchors follow the value along the direction.
    void updateVisuals();
    float value_ = 0;
};

// A clipped viewport whose content can be dragged. Pointer hits outside the
// viewport do not reach what is scrolled out of view.
class ScrollRect : public Component, public PointerEventFilter {
public:
    Handle<GameObject> content;
    Handle<GameObject> viewport;  // the clipping rectangle; this object when empty
    bool horizontal = true;
    bool vertical = false;
    // Keeps the content covering the viewport, so a list cannot be dragged out of sight.
    bool clampToViewport = true;

    bool wantsPointerEvents() const override { return true; }
    bool handlesPointerEvent(PointerEventKind kind) const override { return kind == PointerEventKind::Drag && (horizontal || vertical); }
    void onBeginDrag(PointerEvent& e) override;
    void onDrag(PointerEvent& e) override;
    // The viewport object: viewport, or this object when it is empty.
    GameObject& viewportObject() const { return viewport ? *viewport : gameObject(); }

    static void describe(Describe<ScrollRect>& d) {
        d.field("content", &ScrollRect::content)
            .field("viewport", &ScrollRect::viewport)
            .field("horizontal", &ScrollRect::horizontal)
            .field("vertical", &ScrollRect::vertical)
            .field("clampToViewport", &ScrollRect::clampToViewport);
    }

private:
    bool dragging_ = false;
    Vec2 dragStartContent_;
    Vec2 dragStartPointer_;
};

// Forwards pointer events to scene bindings; game components derive from it
// and override the events they handle themselves.
class EventTrigger : public Component, public PointerEventFilter {
public:
    EventList pointerDown, pointerUp, pointerClick, beginDrag, drag, endDrag, move;

    bool wantsPointerEvents() const override { return true; }
    // A plain trigger takes the kinds it has calls for, so a click trigger in a
    // scroll view lets drags through; derived components take every kind
    // unless they say otherwise.
    bool handlesPointerEvent(PointerEventKind kind) const override;
    void onPointerDown(PointerEvent&) override { pointerDown.invoke(); }
    void onPointerUp(PointerEvent&) override { pointerUp.invoke(); }
    void onPointerClick(PointerEvent&) override { pointerClick.invoke(); }
    void onBeginDrag(PointerEvent&) override { beginDrag.invoke(); }
    void onDrag(PointerEvent&) override { drag.invoke(); }
    void onEndDrag(PointerEvent&) override { endDrag.invoke(); }
    void onMove(PointerEvent&) override { move.invoke(); }

protected:
    template <class T>
    static void describeTrigger(Describe<T>& d) {
        d.event("pointerDown", &EventTrigger::pointerDown)
            .event("pointerUp", &EventTrigger::pointerUp)
            .event("pointerClick", &EventTrigger::pointerClick)
            .event("beginDrag", &EventTrigger::beginDrag)
            .event("drag", &EventTrigger::drag)
            .event("endDrag", &EventTrigger::endDrag)
            .event("move", &EventTrigger::move);
    }

public:
    static void describe(Describe<EventTrigger>& d) { describeTrigger(d); }
};

}  // namespace engine
