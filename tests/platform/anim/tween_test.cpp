/*
 * Drives position, scale and alpha tweens either by stepping an engine through fixed frames or by
 * calling sample directly, then checks the values written to the object's transform or image
 * colour. The fixture registers the engine's components before a test creates its objects. Most
 * position checks rest on one slide from x 0 to 10 over one second, so a default frame of 0.25 s
 * moves it by 2.5.
 */
#include "platform/anim/tween.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/register_engine.h"
#include "platform/ui/graphic.h"

using engine::Engine;
using engine::GameObject;
using engine::TweenPosition;

namespace {

struct Tweens : ::testing::Test {
    Engine e;
    Tweens() { engine::registerEngineComponents(e.registry()); }
    // A quarter second has an exact binary form, so sums of the default step carry no rounding and
    // land right on the ends of a one-second tween.
    void frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) e.frame(dt);
    }
    TweenPosition& slide(GameObject& o, float delay) {
        auto& t = o.addComponent<TweenPosition>();
        t.from = {0, 0, 0};
        t.to = {10, 0, 0};
        t.duration = 1;
        t.delay = delay;
        return t;
    }
};

TEST_F(Tweens, PlaysAfterItsDelayThenStopsAndFinishesOnce) {
    auto& o = e.createObject("o");
    auto& t = slide(o, 0.5f);
    int finished = 0;
    t.onFinished.addListener([&] { ++finished; });
    // Two frames use up the 0.5 s delay exactly, so x is still 0; the next two bring the factor to
    // 0.5 and x to 5, and two more reach 10.
    frames(2);
    EXPECT_FLOAT_EQ(o.transform.localPosition.x, 0) << "still waiting out the delay";
    frames(2);
    EXPECT_FLOAT_EQ(o.transform.localPosition.x, 5);
    frames(2);
    EXPECT_FLOAT_EQ(o.transform.localPosition.x, 10);
    EXPECT_FALSE(t.enabled()) << "a Once tween switches itself off at its end";
    frames(4);
    EXPECT_EQ(finished, 1);
}

TEST_F(Tweens, ReverseReturnsFromWhereItStandsAndResetGoesToTheStart) {
    auto& o = e.createObject("o");
    auto& t = slide(o, 0);
    int reversed = 0;
    t.onReversed.addListener([&] { ++reversed; });
    // Four frames finish the play; the fifth shows that the finished tween holds its end value.
    frames(5);
    ASSERT_FLOAT_EQ(o.transform.localPosition.x, 10);
    EXPECT_EQ(reversed, 0) << "a forward play's end is no return";
    // The forward play has switched the tween off by now, so playReverse has to set it going again
    // without a separate setEnabled call.
    t.playReverse();
    frames(2);
    EXPECT_FLOAT_EQ(o.transform.localPosition.x, 5);
    frames(3);
    EXPECT_FLOAT_EQ(o.transform.localPosition.x, 0);
    EXPECT_FALSE(t.enabled());
    EXPECT_EQ(reversed, 1);

    t.playForward();
    frames(2);
    EXPECT_FLOAT_EQ(o.transform.localPosition.x, 5);
    t.resetToBeginning();
    EXPECT_FLOAT_EQ(o.transform.localPosition.x, 0) << "reset shows the start at once";
    EXPECT_FLOAT_EQ(t.factor(), 0);
}

TEST_F(Tweens, DisabledTweenDoesNotMove) {
    auto& o = e.createObject("o");
    auto& t = slide(o, 0);
    t.setEnabled(false);
    frames(4);
    EXPECT_FLOAT_EQ(o.transform.localPosition.x, 0);
}

TEST_F(Tweens, GameTimeScaleHoldsItUnlessItIgnoresTheScale) {
    auto& held = e.createObject("held");
    slide(held, 0);
    auto& free = e.createObject("free");
    slide(free, 0).ignoreTimeScale = true;
    e.time().setTimeScale(0);
    frames(2);
    EXPECT_FLOAT_EQ(held.transform.localPosition.x, 0);
    EXPECT_FLOAT_EQ(free.transform.localPosition.x, 5);
    e.time().setTimeScale(1);
}

TEST_F(Tweens, ScaleAndAlphaFollowTheFactor) {
    auto& o = e.createObject("o");
    auto& s = o.addComponent<engine::TweenScale>();
    s.from = {0, 0, 0};
    s.to = {2, 2, 2};
    auto& img = o.addComponent<engine::Image>();
    auto& childImg = o.createChild("c").addComponent<engine::Image>();
    auto& a = o.addComponent<engine::TweenAlpha>();
    a.from = 0;
    a.to = 1;
    a.setEnabled(false);
    // sample writes the value at once, with no frame run and even on a disabled tween: halfway
    // from 0 to 2 gives a scale of 1.
    s.sample(0.5f);
    EXPECT_FLOAT_EQ(o.transform.localScale.x, 1);
    a.sample(0.25f);
    EXPECT_FLOAT_EQ(img.color.a, 0.25f);
    EXPECT_FLOAT_EQ(childImg.color.a, 1) << "children only with includeChildren";
    a.includeChildren = true;
    a.sample(0.75f);
    EXPECT_FLOAT_EQ(childImg.color.a, 0.75f);
}

TEST_F(Tweens, EveryEaseStartsAtFromAndEndsAtTo) {
    auto& o = e.createObject("o");
    auto& t = slide(o, 0);
    t.setEnabled(false);
    for (auto ease : {engine::Ease::Linear, engine::Ease::EaseIn, engine::Ease::EaseOut, engine::Ease::EaseInOut, engine::Ease::BounceIn,
                      engine::Ease::BounceOut}) {
        t.ease = ease;
        t.sample(0);
        EXPECT_NEAR(o.transform.localPosition.x, 0, 1e-4) << int(ease);
        t.sample(1);
        EXPECT_NEAR(o.transform.localPosition.x, 10, 1e-4) << int(ease);
        // The midpoint is only required to lie strictly between the ends, so the exact shape of a
        // curve can change without breaking this test.
        t.sample(0.5f);
        EXPECT_GT(o.transform.localPosition.x, 0) << int(ease);
        EXPECT_LT(o.transform.localPosition.x, 10) << int(ease);
    }
}

TEST_F(Tweens, PingPongTurnsAtTheEndsAndLoopStartsOver) {
    auto& o = e.createObject("o");
    auto& t = slide(o, 0);
    t.style = engine::TweenStyle::PingPong;
    frames(6);
    EXPECT_FLOAT_EQ(o.transform.localPosition.x, 5) << "up to 10 and half way back";
    EXPECT_TRUE(t.enabled());
    t.style = engine::TweenStyle::Loop;
    // The tween is on its way back at this point, so the direction is turned forward before the
    // reset; five frames then make 1.25 s, which wraps to 0.25 and gives 2.5.
    t.playForward();
    t.resetToBeginning();
    frames(5);
    EXPECT_FLOAT_EQ(o.transform.localPosition.x, 2.5f);
}

}  // namespace
