/*
 * Checks where canvas elements land on the screen, in pixels with the origin at the lower left.
 * Most cases build a small tree through the fixture, set the screen size, and compare screenRect
 * with numbers worked out by hand. The rest look at the corners, the hit test and the way back
 * from a pixel to local units. Results follow the current screen, transforms and canvas settings
 * at each call, so a test can change one of them and measure again at once; the aspect ratio
 * fitter alone is given a frame first.
 */
#include "tests/platform/ui/ui_fixture.h"

using namespace uitest;

// At 2560 x 1080 the width ratio is 1.333 and the height ratio 1. Halfway between them in log
// space is sqrt(1.333) = 1.155, where a plain average would give 1.167. A match of 7 acts as 1, so
// only the height counts, and a width of 0 gives scale 1 because it has no usable logarithm.
TEST(CanvasScale, FollowsWidthHeightOrBothInLogSpace) {
    struct Case {
        Vec2 screen;
        float match;
        float want;
    };
    const Case cases[] = {
        {{1920, 1080}, 0.5f, 1}, {{1280, 720}, 0.5f, 2.0f / 3},
        {{3840, 2160}, 0.0f, 2}, {{2560, 1080}, 0.0f, 2560.0f / 1920},
        {{2560, 1080}, 1.0f, 1}, {{2560, 1080}, 0.5f, std::sqrt(2560.0f / 1920)},  // geometric, not arithmetic, mean
        {{2560, 1080}, 7.0f, 1},                                                   // match kept in [0, 1]
        {{0, 1080}, 0.5f, 1},                                                      // a minimised window
    };
    for (const Case& c : cases)
        EXPECT_NEAR(scaleWithScreenSize(c.screen, {1920, 1080}, c.match), c.want, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST_F(UiTest, PointAnchorsAndPivotScaleWithTheScreen) {
    GameObject& root = canvas();
    // Lower-left pivot, 10,20 from the centre; a corner element 10 in from the upper right.
    GameObject& a = element(root, "a", {200, 100}, {10, 20}, {0.5f, 0.5f}, {0, 0});
    // Anchor and pivot both sit at the upper right, so the far edge is 10 units in and the near
    // edge 10 + 100 = 110. That is where 1810 = 1920 - 110 comes from, and the 110 * s below.
    GameObject& b = element(root, "b", {100, 100}, {-10, -10}, {1, 1}, {1, 1});

    screen(1920, 1080);
    expectRect(*screenRect(a), {970, 560, 200, 100});
    expectRect(*screenRect(b), {1810, 970, 100, 100});

    screen(1280, 720);
    // 1280 / 1920 and 720 / 1080 are both 2/3, so offsets and sizes shrink alike, while the anchor
    // points move to the new centre and corner.
    const float s = 2.0f / 3;
    expectRect(*screenRect(a), {640 + 10 * s, 360 + 20 * s, 200 * s, 100 * s});
    expectRect(*screenRect(b), {1280 - 110 * s, 720 - 110 * s, 100 * s, 100 * s});
}

// An element's size is its anchors' share of the parent plus sizeDelta. In the second case 400 -
// 40 = 360 wide, centred, which leaves 20 on either side. Where both anchors coincide on an axis
// the share is 0 and sizeDelta is the whole size, as with the 30 high bottom bar.
TEST_F(UiTest, StretchedAnchorsTakeTheParentsShareMinusSizeDelta) {
    screen(1920, 1080);
    GameObject& root = canvas();
    GameObject& panel = element(root, "panel", {400, 200});  // 760..1160 x 440..640
    struct Case {
        Vec2 anchorMin, anchorMax, sizeDelta, pivot, pos;
        Rect want;
    };
    const Case cases[] = {
        {{0, 0}, {1, 1}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {760, 440, 400, 200}},
        {{0, 0}, {1, 1}, {-40, -20}, {0.5f, 0.5f}, {0, 0}, {780, 450, 360, 180}},   // 20 / 10 margins
        {{0, 0}, {1, 0.5f}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {760, 440, 400, 100}},    // lower half
        {{0, 0}, {1, 0}, {0, 30}, {0.5f, 0}, {0, 5}, {760, 445, 400, 30}},          // bottom bar, 5 up
        {{0.25f, 0}, {0.25f, 1}, {50, 0}, {0, 0.5f}, {0, 0}, {860, 440, 50, 200}},  // left edge at a quarter
    };
    for (const Case& c : cases) {
        // The objects of earlier cases stay under the panel with the same name. Siblings don't
        // influence each other's rectangle, and the reference, not the name, picks the one to
        // measure.
        GameObject& o = panel.createChild("o");
        // RectTransform takes the pivot before sizeDelta, the other way round from Case.
        o.rect = RectTransform{c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta};
        // The offset from the anchors lives in the transform's position, not in the rectangle.
        o.transform.localPosition = {c.pos.x, c.pos.y, 0};
        SCOPED_TRACE(testing::Message() << "anchors " << c.anchorMin.x << "," << c.anchorMin.y << " " << c.anchorMax.x << ","
                                        << c.anchorMax.y);
        expectRect(*screenRect(o), c.want);
    }
}

TEST_F(UiTest, RotationTurnsCornersAboutThePivotAndHitsFollow) {
    screen(1920, 1080);
    GameObject& root = canvas();
    GameObject& bar = element(root, "bar", {100, 20});
    bar.transform.localRotation = 90;
    // Corners come in the order lower left, upper left, upper right, lower right of the unturned
    // rectangle, and keep that order when it turns. A quarter turn takes (x, y) to (-y, x), so
    // (-50, -10) becomes (10, -50), which is (970, 490) about the centre (960, 540).
    auto c = *screenCorners(bar);
    // Lower-left (-50, -10) turned a quarter to the left.
    expectNear(c[0], {970, 490});
    expectNear(c[1], {950, 490});
    expectNear(c[2], {950, 590});
    expectNear(c[3], {970, 590});
    expectRect(*screenRect(bar), {950, 490, 20, 100});

    auto place = *placementOf(bar);
    EXPECT_TRUE(place.contains({960, 580}));    // along the turned bar
    EXPECT_FALSE(place.contains({1000, 540}));  // where the unturned bar would be

    // A 45 degree turn: the axis-aligned box grows, the hit test does not.
    bar.transform.localRotation = 45;
    // Taken again, since the earlier placement was worked out for 90 degrees.
    place = *placementOf(bar);
    Rect box = place.screenRect();
    // The box is (100 + 20) * cos 45 = 84.9 wide. Its lower left corner is 60 from the centre
    // along the bar's axis and the point tested about 57, while the bar ends at 50.
    EXPECT_GT(box.width, 80);
    EXPECT_FALSE(place.contains({box.x + 2, box.y + 2}));
}

TEST_F(UiTest, ScaleAndContainersCarryDownTheTree) {
    screen(1920, 1080);
    GameObject& root = canvas();
    // A plain object (no rectangle) fills its parent and moves its children with it.
    GameObject& group = root.createChild("group");
    group.transform.localPosition = {100, 0, 0};
    group.transform.localScale = {2, 2, 1};
    GameObject& child = element(group, "child", {50, 50}, {10, 0});
    // The group's origin is at 960 + 100 = 1060. Its scale doubles the child's offset of 10 to 20
    // and its size of 50 to 100, and the centred pivot then takes off half, 50.
    expectRect(*screenRect(child), {960 + 100 + 20 - 50, 540 - 50, 100, 100});

    // Stretched under the container: the whole canvas, doubled about the group's origin.
    GameObject& fill = group.createChild("fill");
    fill.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}};
    // Doubling the 1920 x 1080 canvas puts its edges 1920 and 1080 from the group's origin, so the
    // rectangle runs well off the screen and isn't cut to it.
    expectRect(*screenRect(fill), {1060 - 1920, 540 - 1080, 3840, 2160});
}

TEST_F(UiTest, ScreenPointMapsBackIntoTheRect) {
    screen(1280, 720);
    GameObject& root = canvas();
    // With this pivot the local rectangle runs from -60 to 240 across and from -70 to 30 up. The
    // points below are therefore the pivot, the upper left corner and the lower right corner.
    GameObject& o = element(root, "o", {300, 100}, {40, -30}, {0.5f, 0.5f}, {0.2f, 0.7f});
    o.transform.localRotation = 30;
    o.transform.localScale = {1.5f, 0.5f, 1};
    auto place = *placementOf(o);
    // A round trip: each local point goes out through toScreen and has to come back through
    // screenToLocal, with turn and uneven scale both undone in the right order. The wider
    // tolerance leaves room for float error.
    for (Vec2 local : {Vec2{0, 0}, Vec2{-60, 30}, Vec2{240, -70}}) expectNear(*screenToLocal(o, place.toScreen.apply(local)), local, 0.02f);

    o.transform.localScale = {0, 1, 1};  // squashed flat: nothing maps back, nothing is hit
    EXPECT_FALSE(screenToLocal(o, {640, 360}).has_value());
    // The flattened object still has a placement; only the way back from the screen is lost.
    EXPECT_FALSE(placementOf(o)->contains({640, 360}));
}

TEST_F(UiTest, CameraCanvasFillsTheCameraRectangle) {
    screen(1920, 1080);
    Camera& cam = mainCamera();
    cam.viewport = {0.5f, 0, 0.5f, 1};  // right half: 960 x 1080
    GameObject& root = canvas();
    Canvas& c = *root.getComponent<Canvas>();
    c.renderMode = RenderMode::ScreenSpaceCamera;
    c.worldCamera = &cam;
    // Matching the height gives 1080 / 1080 = 1, so the dot stays 100 pixels wide. Matching the
    // width would halve it, as the camera's rectangle is only 960 of the 1920 reference units.
    c.matchWidthOrHeight = 1;
    GameObject& full = root.createChild("full");
    full.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}};
    expectRect(*screenRect(full), {960, 0, 960, 1080});
    GameObject& dot = element(root, "dot", {100, 100});
    // The canvas centre is the middle of the right half, 960 + 480 = 1440.
    expectRect(*screenRect(dot), {1440 - 50, 540 - 50, 100, 100});

    // Without a live camera it covers the screen, as an overlay would.
    cam.setEnabled(false);
    expectRect(*screenRect(full), {0, 0, 1920, 1080});
}

TEST_F(UiTest, WorldCanvasGoesThroughTheMainCamera) {
    screen(1920, 1080);
    GameObject& root = canvas();
    root.getComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    // A world canvas takes its size from its own rectangle, not from the screen: 200 x 100 units
    // at a scale of 0.01 make 2 x 1 world units.
    root.rect->sizeDelta = {200, 100};
    root.transform.localPosition = {1, 0, 0};
    root.transform.localScale = {0.01f, 0.01f, 1};
    GameObject& corner = element(root, "corner", {20, 20}, {0, 0}, {1, 1}, {1, 1});

    // Has to come before the camera is created below.
    EXPECT_FALSE(screenRect(root).has_value());  // no camera, nowhere on the screen

    // Half the view's height is 5 units, so 1080 pixels span 10. The canvas at x = 1 is centred on
    // 960 + 108 = 1068, and the 20 unit corner element measures 20 * 0.01 * 108 = 21.6 pixels.
    mainCamera({0, 0, -10}, 5);  // 108 pixels a unit
    expectRect(*screenRect(root), {1068 - 108, 540 - 54, 216, 108});
    expectRect(*screenRect(corner), {1068 + 108 - 21.6f, 540 + 54 - 21.6f, 21.6f, 21.6f});
}

// A rectangle alone is not enough: without a canvas above it, an object has neither a placement
// nor a local point, and both calls return empty.
TEST_F(UiTest, ObjectsOutsideCanvasesHaveNoPlacement) {
    GameObject& world = e.createObject("world");
    world.rect = RectTransform{};
    EXPECT_FALSE(placementOf(world).has_value());
    EXPECT_FALSE(screenToLocal(world, {0, 0}).has_value());
}

TEST_F(UiTest, ExpandKeepsTheReferenceOnScreenAndShrinkCoversIt) {
    GameObject& root = canvas();
    Canvas& c = *root.getComponent<Canvas>();
    GameObject& full = root.createChild("full");
    full.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}};
    // The pivot is the centre here, so the far edge lies 60 + 50 = 110 units in from the corner,
    // the 110 used in the loop.
    GameObject& corner = element(root, "corner", {100, 100}, {-60, -60}, {1, 1});
    struct Case {
        ScreenMatchMode mode;
        int w, h;
        float scale;  // reference units to pixels
    };
    // Expand takes the smaller of the two ratios and Shrink the larger. At 1024 x 768 they are
    // 0.533 and 0.711: Expand gives a root of 1920 x 1440 units, Shrink one of 1440 x 1080.
    const Case cases[] = {
        {ScreenMatchMode::Expand, 1280, 720, 2.0f / 3},  // the reference shape: every mode agrees
        {ScreenMatchMode::Shrink, 1280, 720, 2.0f / 3},
        {ScreenMatchMode::Expand, 1024, 768, 1024.0f / 1920},   // 4:3 follows the width: the root grows taller
        {ScreenMatchMode::Shrink, 1024, 768, 768.0f / 1080},    // and shrinking follows the height: the sides are cut
        {ScreenMatchMode::Expand, 2340, 1080, 1},               // 20:9 follows the height
        {ScreenMatchMode::Expand, 1080, 1920, 1080.0f / 1920},  // portrait: the width
        {ScreenMatchMode::MatchWidthOrHeight, 1024, 768, std::sqrt(1024.0f / 1920 * 768.0f / 1080)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << int(k.mode) << " at " << k.w << "x" << k.h);
        c.screenMatchMode = k.mode;
        screen(k.w, k.h);
        auto layout = layoutCanvas(c);
        // Ends the test here if there is no layout, as the lines below read through it.
        ASSERT_TRUE(layout.has_value());
        EXPECT_NEAR(layout->scaleFactor, k.scale, 1e-5f);
        expectRect(*screenRect(full), {0, 0, float(k.w), float(k.h)});
        // A corner control keeps its distance from the corner in reference units.
        expectRect(*screenRect(corner), {k.w - 110 * k.scale, k.h - 110 * k.scale, 100 * k.scale, 100 * k.scale});
        // The root's rectangle is in reference units, so under Expand it can't be smaller than
        // 1920 x 1080 on either axis, beyond rounding.
        if (k.mode == ScreenMatchMode::Expand) {
            EXPECT_GE(layout->root.rect.width, 1920 - 1e-2f);
            EXPECT_GE(layout->root.rect.height, 1080 - 1e-2f);
        }
    }
}

TEST_F(UiTest, SafeAreaRectanglesAnchorInsideWhatTheScreenReports) {
    screen(2000, 1000);
    GameObject& root = canvas();
    root.getComponent<Canvas>()->referenceResolution = {2000, 1000};  // one unit a pixel
    GameObject& hud = root.createChild("hud");
    // The last value turns on safeArea, the flag cornerBox gets by assignment below.
    hud.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, true};
    // Has no flag of its own and follows the safe area only through its parent. Its top is 10
    // below the parent's, so its lower edge is 110 below it.
    GameObject& pause = element(hud, "pause", {100, 100}, {10, -10}, {0, 1}, {0, 1});
    GameObject& bare = element(root, "bare", {100, 100}, {10, -10}, {0, 1}, {0, 1});
    GameObject& cornerBox = element(root, "cornerBox", {100, 100}, {-10, 10}, {1, 0}, {1, 0});
    cornerBox.rect->safeArea = true;
    struct Case {
        const char* what;
        Rect reported;
        Rect hud;
    };
    // A report is cut to the screen before use: from -50 to 2950 across becomes 0 to 2000, and
    // from 20 up leaves 980 of the height. A report with nothing usable left falls back to the
    // whole screen.
    const Case cases[] = {
        {"nothing reported: the whole screen", {0, 0, 0, 0}, {0, 0, 2000, 1000}},
        {"a notch on the left, a home bar below", {120, 40, 1880, 960}, {120, 40, 1880, 960}},
        {"reaching past the screen: kept on it", {-50, 20, 3000, 5000}, {0, 20, 2000, 980}},
        {"wholly off the screen: the whole screen", {3000, 0, 100, 100}, {0, 0, 2000, 1000}},
        {"not a number: the whole screen", {NAN, 0, 100, 100}, {0, 0, 2000, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e.services().screen->setSafeArea(c.reported);
        expectRect(*screenRect(hud), c.hud);
        expectRect(*screenRect(pause), {c.hud.x + 10, c.hud.y + c.hud.height - 110, 100, 100});
        expectRect(*screenRect(cornerBox), {c.hud.x + c.hud.width - 110, c.hud.y + 10, 100, 100});
        expectRect(*screenRect(bare), {10, 890, 100, 100});  // without the flag the screen's edge counts
    }
}

TEST_F(UiTest, AspectRatioFitterEnvelopesOrFitsItsParent) {
    GameObject& root = canvas();
    root.getComponent<Canvas>()->screenMatchMode = ScreenMatchMode::Expand;
    GameObject& back = root.createChild("back");
    back.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}};
    auto& fitter = back.addComponent<AspectRatioFitter>();
    struct Case {
        AspectMode mode;
        int w, h;
        Rect want;
    };
    // Order matters: None expects the rectangle that FitInParent left on the same screen size. For
    // 16:9 on 1024 x 768, enveloping keeps the height and needs 1365.3 across, so x is -170.7;
    // fitting keeps the width and needs 576 up, so y is 96.
    const Case cases[] = {
        {AspectMode::EnvelopeParent, 1280, 720, {0, 0, 1280, 720}},
        {AspectMode::EnvelopeParent, 2340, 1080, {0, (1080 - 2340 * 9.0f / 16) / 2, 2340, 2340 * 9.0f / 16}},  // cut top and bottom
        {AspectMode::EnvelopeParent, 1024, 768, {(1024 - 768 * 16.0f / 9) / 2, 0, 768 * 16.0f / 9, 768}},      // cut at the sides
        {AspectMode::FitInParent, 1024, 768, {0, (768 - 1024 * 9.0f / 16) / 2, 1024, 1024 * 9.0f / 16}},
        {AspectMode::None, 1024, 768, {0, (768 - 1024 * 9.0f / 16) / 2, 1024, 1024 * 9.0f / 16}},  // left as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " at " << c.w << "x" << c.h);
        fitter.aspectMode = c.mode;
        screen(c.w, c.h);
        // The frame lets the fitter adapt the rectangle to the new mode and screen before it is
        // measured.
        e.frame(1.0 / 60);
        expectRect(*screenRect(back), c.want, 0.05f);
    }
}
