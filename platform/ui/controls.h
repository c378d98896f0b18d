#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/event.h"
#include "platform/ui/graphic.h"

namespace engine {

// Base of the controls: interactable state and the graphic that shows it.
class Selectable : public Component {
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
    void setIsOnWithoutNotify(bool on) { isOn = on; }
    void onPointerClick(PointerEvent&) override {
        if (interactable) setIsOn(!isOn);
    }

    static void describe(Describe<Toggle>& d) {
        describeSelectable(d);
        d.field("isOn", &Toggle::isOn).field("graphic", &Toggle::graphic).event("onValueChanged", &Toggle::onValueChanged).operation("SetIsOn", &Toggle::setIsOn);
    }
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
    void setValueWithoutNotify(float v) { value_ = constrain(v); }
    float normalizedValue() const { return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue); }
    void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }
    float constrain(float v) const;

    void onPointerDown(PointerEvent& e) override;
    void onDrag(PointerEvent& e) override;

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

private:
    void setFromPointer(const PointerEvent& e);
    float value_ = 0;
};

// A clipped viewport whose content can be dragged.
class ScrollRect : public Component {
public:
    Handle<GameObject> content;
    Handle<GameObject> viewport;  // the clipping rectangle; this object when empty
    bool horizontal = true;
    bool vertical = false;

    bool wantsPointerEvents() const override { return true; }
    void onBeginDrag(PointerEvent& e) override;
    void onDrag(PointerEvent& e) override;

    static void describe(Describe<ScrollRect>& d) {
        d.field("content", &ScrollRect::content).field("viewport", &ScrollRect::viewport).field("horizontal", &ScrollRect::horizontal).field("vertical", &ScrollRect::vertical);
    }

private:
    Vec2 dragStartContent_;
    Vec2 dragStartPointer_;
};

// Forwards pointer events to scene bindings; game components derive from it
// and override the events they handle themselves.
class EventTrigger : public Component {
public:
    EventList pointerDown, pointerUp, pointerClick, beginDrag, drag, endDrag, move;

    bool wantsPointerEvents() const override { return true; }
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
