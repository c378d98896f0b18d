/*
 * Moves a raw factor between 0 and 1 by frame time and hands its eased value to the subclass,
 * which writes position, scale or alpha. The factor is stored before easing, so the curve shapes
 * what is shown and not the rate of progress. The sign of direction_ decides which way a step goes
 * and which end counts as the finish.
 */
#include "platform/anim/tween.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/graphic.h"

namespace engine {

namespace {

float bounceOut(float t) {
    // Four arcs of falling height, each a parabola, ending on the floor at t = 1.
    constexpr float n = 7.5625f, d = 2.75f;
    // n equals d squared, so this arc reaches exactly 1 at t = 1/d. The next is centred on 1.5/d,
    // where it dips to 0.75, and is back at 1 at 2/d.
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float eased(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::EaseIn: return t * t;
        case Ease::EaseOut: return 1 - (1 - t) * (1 - t);
        case Ease::EaseInOut: return t * t * (3 - 2 * t);
        case Ease::BounceIn: return 1 - bounceOut(1 - t);
        case Ease::BounceOut: return bounceOut(t);
    }
    return t;
}

Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

}  // namespace

// Keeps the factor and the delay state, so a call halfway through a reverse play turns round where
// it stands.
void Tween::playForward() {
    direction_ = 1;
    setEnabled(true);
}

void Tween::playReverse() {
    direction_ = -1;
    setEnabled(true);
}

void Tween::resetToBeginning() {
    // The start of the direction it plays in; the delay counts again.
    factor_ = direction_ > 0 ? 0.f : 1.f;
    started_ = false;
    sample(factor_);
}

void Tween::sample(float t) {
    factor_ = clampf(t, 0, 1);
    apply(eased(ease, factor_));
}

void Tween::onEnable() {
    // A tween enabled again after it finished picks up where it stands.
}

void Tween::onUpdate() {
    const GameTime& clock = engine().time();
    double dt = ignoreTimeScale ? clock.unscaledDeltaTime() : clock.deltaTime();
    if (!started_) {
        started_ = true;
        delayLeft_ = delay;
    }
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // The part of the frame beyond the delay still counts: 0.1 s left and a 0.16 s frame move
        // the tween by 0.06 s.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    float step = duration > 0 ? float(dt / duration) : 1.f;
    float f = factor_ + step * float(direction_);
    bool finished = false;
    switch (style) {
        case TweenStyle::Once:
            if (f >= 1 || f <= 0) {
                f = clampf(f, 0, 1);
                // A zero-length frame at the starting end also gets here; only the end that
                // direction_ heads for finishes the tween.
                finished = (direction_ > 0) == (f >= 1);
            }
            break;
        case TweenStyle::Loop:
            // Keeps the overshoot: 1.25 goes on from 0.25.
            if (f > 1) f -= std::floor(f);
            if (f < 0) f += std::ceil(-f);
            break;
        case TweenStyle::PingPong:
            if (f > 1) {
                // Reflects the overshoot, 1.2 becoming 0.8; the clamp below catches a step too
                // long for one reflection.
                f = 2 - f;
                direction_ = -1;
            } else if (f < 0) {
                f = -f;
                direction_ = 1;
            }
            f = clampf(f, 0, 1);
            break;
    }
    sample(f);
    if (finished) {
        // Direction is read and the tween disabled before the events, so a handler can start it
        // again without that being undone or changing whether onReversed fires.
        const bool reversed = direction_ < 0;
        setEnabled(false);
        onFinished.invoke();
        if (reversed) onReversed.invoke();
    }
}

void TweenPosition::apply(float t) { gameObject().transform.localPosition = lerp(from, to, t); }

void TweenScale::apply(float t) { gameObject().transform.localScale = lerp(from, to, t); }

static void setAlpha(GameObject& o, float a, bool children) {
    for (auto& c : o.components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get())) g->color.a = a;
        if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) s->color.a = a;
    }
    if (children)
        for (auto& ch : o.children()) setAlpha(*ch, a, true);
}

void TweenAlpha::apply(float t) { setAlpha(gameObject(), from + (to - from) * t, includeChildren); }

}  // namespace engine
