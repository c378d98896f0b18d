#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/event.h"

namespace engine {

enum class TweenStyle : int32_t { Once = 0, Loop = 1, PingPong = 2 };
enum class Ease : int32_t { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, BounceIn = 4, BounceOut = 5 };

// A prepared tween: runs while enabled, from `from` to `to` over duration
// after delay. PlayForward / PlayReverse enable it in a direction;
// ResetToBeginning puts it at its start. A Once tween disables itself at its end.
class Tween : public Component {
public:
    float duration = 1;
    float delay = 0;
    TweenStyle style = TweenStyle::Once;
    Ease ease = Ease::Linear;
    bool ignoreTimeScale = false;
    EventList onFinished;
    // Raised after onFinished when a reverse play has reached `from`: a tool
    // that glides out can leave the screen for good.
    EventList onReversed;

    void playForward();
    void playReverse();
    void resetToBeginning();
    // 0 at from, 1 at to.
    float factor() const { return factor_; }
    bool forward() const { return direction_ > 0; }
    // Shows the tween at factor t (0..1) at once.
    void sample(float t);

protected:
    template <class T>
    static void describeTween(Describe<T>& d) {
        d.field("duration", &Tween::duration)
            .field("delay", &Tween::delay)
            .field("style", &Tween::style)
            .field("ease", &Tween::ease)
            .field("ignoreTimeScale", &Tween::ignoreTimeScale)
            .event("onFinished", &Tween::onFinished)
            .event("onReversed", &Tween::onReversed)
            .operation("PlayForward", &Tween::playForward)
            .operation("PlayReverse", &Tween::playReverse)
            .operation("ResetToBeginning", &Tween::resetToBeginning);
    }
    virtual void apply(float easedFactor) = 0;
    void onEnable() override;
    void onUpdate() override;

    float factor_ = 0;
    int direction_ = 1;
    double delayLeft_ = 0;
    bool started_ = false;
};

class TweenPosition : public Tween {
public:
    Vec3 from, to;
    static void describe(Describe<TweenPosition>& d) {
        describeTween(d);
        d.field("from", &TweenPosition::from).field("to", &TweenPosition::to);
    }

protected:
    void apply(float t) override;
};

class TweenScale : public Tween {
public:
    Vec3 from{1, 1, 1}, to{1, 1, 1};
    static void describe(Describe<TweenScale>& d) {
        describeTween(d);
        d.field("from", &TweenScale::from).field("to", &TweenScale::to);
    }

protected:
    void apply(float t) override;
};

// Alpha of every image, sprite renderer and text on the object (and its children when includeChildren).
class TweenAlpha : public Tween {
public:
    float from = 1, to = 1;
    bool includeChildren = false;
    static void describe(Describe<TweenAlpha>& d) {
        describeTween(d);
        d.field("from", &TweenAlpha::from).field("to", &TweenAlpha::to).field("includeChildren", &TweenAlpha::includeChildren);
    }

protected:
    void apply(float t) override;
};

}  // namespace engine
