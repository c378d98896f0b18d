/*
 * Builds buttons, sliders, toggles and images under the fixture's canvas and drives them by direct
 * calls, while listeners count or record what each control reports. Tables of cases pair a
 * starting state with the expected value and whether listeners should hear of it. Where geometry
 * matters the screen is set to 1920 by 1080, so pointer positions and rectangles can be worked out
 * by hand, with y growing upward.
 */
#include <cmath>
#include <limits>

#include "tests/platform/ui/ui_fixture.h"

using namespace uitest;

// The three failing rows each switch off one condition and leave the other two on, so a click that
// ignored that condition would show up in its own row.
TEST_F(UiTest, ButtonClicksOnlyWhileInteractableAndLive) {
    struct Case {
        bool interactable, enabled, active;
        int clicks;
    };
    const Case cases[] = {{true, true, true, 1}, {false, true, true, 0}, {true, false, true, 0}, {true, true, false, 0}};
    GameObject& root = canvas();
    for (const Case& c : cases) {
        // A new object for each case keeps settings and listeners from carrying over. The listener
        // refers to this pass's local counter, so an earlier button must not be clicked later.
        GameObject& o = element(root, "b", {10, 10});
        Button& b = o.addComponent<Button>();
        int clicks = 0;
        b.onClick.addListener([&] { ++clicks; });
        b.interactable = c.interactable;
        b.setEnabled(c.enabled);
        o.setActive(c.active);
        b.click();
        EXPECT_EQ(clicks, c.clicks) << "interactable " << c.interactable << " enabled " << c.enabled << " active " << c.active;
    }
}

TEST_F(UiTest, SliderKeepsItsValueInRangeAndTellsOnlyOfChanges) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float min, max;
        bool whole;
        float start, set, want;
        bool told;
    };
    // With whole numbers on 0..10, 4.4 rounds to 4 and differs from the start of 3, so listeners
    // are told, while 3.4 rounds back to 3 and they are not. With limits 1 and 0, setting 2 gives
    // 1 and setting -2 gives 0. Infinity is clamped like any large number, but NaN leaves the
    // value alone.
    const Case cases[] = {
        {0, 1, false, 0.5f, 0.25f, 0.25f, true}, {0, 1, false, 0.5f, 0.5f, 0.5f, false},  // same value: quiet
        {0, 1, false, 0.5f, 3, 1, true},         {0, 1, false, 1, 3, 1, false},           // clamped onto the value it has
        {0, 1, false, 0.5f, -inf, 0, true},      {0, 10, true, 3, 4.4f, 4, true},
        {0, 10, true, 3, 3.4f, 3, false},                                                // rounds back to the same whole number
        {0, 10, true, 3, 9.6f, 10, true},        {0.5f, 3.5f, true, 1, 3.4f, 3, true},   // rounding would leave the range
        {1, 0, false, 0.5f, 2, 1, true},                                                 // limits either way round
        {1, 0, false, 0.5f, -2, 0, true},        {0, 1, false, 0.5f, nan, 0.5f, false},  // not a number changes nothing
    };
    GameObject& root = canvas();
    for (const Case& c : cases) {
        Slider& s = element(root, "s", {100, 10}).addComponent<Slider>();
        // The limits and rounding go in before the start value, so it is set under this case's
        // rules. The listener is added after that, so it records just the change under test.
        s.minValue = c.min;
        s.maxValue = c.max;
        s.wholeNumbers = c.whole;
        s.setValueWithoutNotify(c.start);
        std::vector<float> told;
        s.onValueChanged.addListener([&] { told.push_back(s.value()); });
        s.setValue(c.set);
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "] whole " << c.whole << ": " << c.start << " -> " << c.set);
        EXPECT_FLOAT_EQ(s.value(), c.want);
        EXPECT_EQ(told.size(), c.told ? 1u : 0u);
    }
}

TEST_F(UiTest, SliderFollowsThePointerAlongItsDirectionAndMovesItsFill) {
    screen(1920, 1080);
    GameObject& root = canvas();
    GameObject& o = element(root, "slider", {200, 40});  // x 860..1060, y 520..560
    Slider& s = o.addComponent<Slider>();
    GameObject& fill = o.createChild("fill");
    // The anchors span the parent and the size delta is zero, so the fill's rectangle comes from
    // its anchors alone. The slider can then show its value by moving them.
    fill.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}};
    s.fillRect = &fill;
    s.maxValue = 10;

    struct Case {
        SliderDirection dir;
        Vec2 at;
        float want;
    };
    // x 910 is 50 of 200 units from the left, or 0.25, giving 2.5 of 10; right to left it is 0.75,
    // giving 7.5. In the same way y 530 is 10 of 40 units from the bottom.
    const Case cases[] = {
        {SliderDirection::LeftToRight, {910, 540}, 2.5f}, {SliderDirection::RightToLeft, {910, 540}, 7.5f},
        {SliderDirection::LeftToRight, {2000, 540}, 10},  // past the end: kept at the end
        {SliderDirection::BottomToTop, {960, 530}, 2.5f}, {SliderDirection::TopToBottom, {960, 530}, 7.5f},
    };
    for (const Case& c : cases) {
        s.direction = c.dir;
        PointerEvent e;
        e.position = c.at;
        // The handler is called directly, with no hit test, so even the point at x 2000 reaches
        // the slider.
        s.onPointerDown(e);
        EXPECT_FLOAT_EQ(s.value(), c.want) << int(c.dir);
    }
    // Top to bottom at 7.5 of 10: the fill covers the top three quarters.
    EXPECT_FLOAT_EQ(fill.rect->anchorMin.y, 0.25f);
    EXPECT_FLOAT_EQ(fill.rect->anchorMax.y, 1);

    // The direction is still top to bottom and y 540 is halfway, so a drag that was obeyed would
    // give 5. Staying at 7.5 shows that it was ignored.
    s.interactable = false;
    PointerEvent e;
    e.position = {1060, 540};
    s.onDrag(e);
    EXPECT_FLOAT_EQ(s.value(), 7.5f);
}

TEST_F(UiTest, ToggleTellsOfChangesAndShowsItsMark) {
    GameObject& root = canvas();
    GameObject& o = element(root, "toggle", {40, 40});
    Toggle& t = o.addComponent<Toggle>();
    GameObject& markObject = element(o, "mark", {30, 30});
    t.graphic = &markObject.addComponent<Image>();
    std::vector<bool> told;
    t.onValueChanged.addListener([&] { told.push_back(t.isOn); });

    // A toggle starts on, so this changes nothing and must stay silent.
    t.setIsOn(true);  // already on
    EXPECT_TRUE(told.empty());
    t.setIsOn(false);
    t.setIsOn(false);
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_FALSE(markObject.activeSelf());
    // Skipping the listeners must not skip the mark, or it would show a state the toggle no longer
    // has.
    t.setIsOnWithoutNotify(true);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_TRUE(markObject.activeSelf());

    // A mark on the toggle's own object is switched off, not the toggle with it.
    Image& own = o.addComponent<Image>();
    t.graphic = &own;
    t.setIsOn(false);
    EXPECT_TRUE(o.activeSelf());
    EXPECT_FALSE(own.enabled());
}

TEST_F(UiTest, NativeSizeTakesTheSpritesPixelsAndKeepsThePivotInPlace) {
    screen(1920, 1080);
    GameObject& root = canvas();
    GameObject& o = root.createChild("picture");
    // With anchors at opposite corners, the size delta is added to the parent's size, so -100
    // means 100 units smaller each way.
    o.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -100}};  // stretched over the canvas
    Image& img = o.addComponent<Image>();

    img.setNativeSize();  // no sprite: nothing changes
    EXPECT_EQ(o.rect->sizeDelta, (Vec2{-100, -100}));

    auto sprite = std::make_shared<Sprite>();
    sprite->width = 64;
    sprite->height = 32;
    img.setSprite(sprite);
    img.setNativeSize();
    // A size delta equals the real size when the anchors meet in a point. Were they still
    // stretched, 64 would mean 64 wider than the canvas.
    EXPECT_EQ(o.rect->sizeDelta, (Vec2{64, 32}));
    // The centre pivot stays at (960, 540), so the corner lies half a sprite away, at (928, 524).
    expectRect(*screenRect(o), {960 - 32, 540 - 16, 64, 32});
}
