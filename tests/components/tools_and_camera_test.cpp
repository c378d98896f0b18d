/*
 * Runs pointer and camera behaviour through engine frames on the level fixture: clamping and
 * dragging an object, the spring that pulls a tool home, the flag that says a drag is still
 * moving, and a camera zoom in and back out. Tests place objects by hand and choose the frame
 * length where it matters, because the expected values follow from how much time or how many
 * physics steps a frame covers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "components/camera_zoom.h"
#include "components/extension_methods.h"
#include "components/on_drag_fade.h"
#include "components/tool_controller.h"
#include "components/ui_drag_object.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "tests/gameplay/level_fixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

struct Tools : level_test::LevelFixture {
    engine::Camera& camera(Vec3 at, float size) {
        auto& o = make("Main Camera");
        o.setTag("MainCamera");
        o.transform.localPosition = at;
        auto& c = add<engine::Camera>(o);
        c.orthographicSize = size;
        return c;
    }
    // The screen is 1280 x 720; a camera of size 5.4 shows 10.8 units in its height.
    static engine::PointerEvent pointerAt(engine::Vec2 screen) {
        engine::PointerEvent p;
        p.position = screen;
        return p;
    }
};

// One row of the clamp table: the settings, and where an object put at (5, 7, 3) must stand one
// frame later.
struct ClampCase {
    bool clamped;
    ClampType type;
    Vec3 expected;
};

TEST_F(Tools, DragObjectClampsTheAxesItIsToldTo) {
    // Clamping also sets the depth: the Y, X and XY rows expect z to go from 3 to 0. A clamp type
    // with no meaning of its own, here 7, leaves all three axes alone, just as a clamp that is
    // switched off does.
    const ClampCase cases[] = {
        {true, ClampType::Y, {5, 2, 0}}, {true, ClampType::X, {2, 7, 0}},   {true, ClampType::XY, {2, 2, 0}},
        {true, ClampType(7), {5, 7, 3}}, {false, ClampType::XY, {5, 7, 3}},
    };
    for (const auto& c : cases) {
        auto& o = make("tool");
        auto& drag = add<UIDragObject>(o);
        drag.isClamped = c.clamped;
        drag.clampType = c.type;
        drag.Min_X = drag.Min_Y = -2;
        drag.Max_X = drag.Max_Y = 2;
        o.transform.localPosition = {5, 7, 3};
        frames(1);
        EXPECT_EQ(o.transform.localPosition, c.expected) << "clamp type " << int(c.type) << (c.clamped ? "" : " (off)");
        o.destroy();
        frames(1);
    }
}

TEST_F(Tools, DragObjectFollowsTheFingerOnlyWhileItsColliderIsOn) {
    camera({0, 0, -10}, 5.4f);
    auto& o = make("tool");
    o.transform.localPosition = {0, 0, 4};
    auto& collider = add<engine::BoxCollider2D>(o);
    auto& drag = add<UIDragObject>(o);
    // 720 pixels cover 10.8 units, so one pixel is 0.015 units and 100 pixels make 1.5. The y of
    // 360 is the middle of the screen.
    auto finger = pointerAt({640 + 100, 360});  // 1.5 units right of the centre

    drag.onColliderDrag(finger);
    EXPECT_NEAR(o.transform.localPosition.x, 1.5f, 1e-4);
    EXPECT_FLOAT_EQ(o.transform.localPosition.z, 4) << "depth stays";

    drag.UseOffset = true;
    drag.offset = {0, 1};
    drag.onColliderDrag(finger);
    EXPECT_NEAR(o.transform.localPosition.y, 1, 1e-4) << "one unit above the finger";
    EXPECT_FLOAT_EQ(o.transform.localPosition.z, 4);

    collider.setEnabled(false);
    // Pixel (0, 0) lies 640 pixels, or 9.6 units, to the left of the centre, so a tool that still
    // followed the finger would clearly leave 1.5.
    auto corner = pointerAt({0, 0});
    drag.onColliderDrag(corner);
    EXPECT_NEAR(o.transform.localPosition.x, 1.5f, 1e-4) << "a tool with its collider off stays";
}

TEST_F(Tools, ReleasedToolClosesEightPercentOfItsWayHomeEachFrame) {
    auto& o = make("tool");
    auto& spring = add<ToolController>(o);
    frames(1);  // home is where it starts
    ASSERT_TRUE(spring.BounceBack);
    // Each of these frames keeps 92% of the distance: 100, 92, 84.64, and about 43.4 after ten.
    // The z of 5 is not pulled at all, so the spring must work on the plane only.
    o.transform.localPosition = {100, 0, 5};
    frames(1);
    EXPECT_NEAR(o.transform.localPosition.x, 92, 1e-3);
    frames(9);
    EXPECT_NEAR(o.transform.localPosition.x, 100 * std::pow(0.92, 10), 1e-2);
    EXPECT_FLOAT_EQ(o.transform.localPosition.z, 5);

    e.time().setTimeScale(0);
    frames(1);
    EXPECT_NEAR(o.transform.localPosition.x, 100 * std::pow(0.92, 11), 1e-2) << "it springs on frames, paused or not";
    e.time().setTimeScale(1);
}

TEST_F(Tools, DelayedHomeIsTakenWhereTheToolStandsWhenTheDelayRunsOut) {
    auto& o = make("tool");
    auto& spring = add<ToolController>(o);
    spring.Delayed_Position = true;
    spring.Delay_Timer = 1.5f;
    frames(1, 0.25);  // starts at 0.25 s
    // The tool is moved during the delay to tell the two possible homes apart: home must become
    // (10, 0, 0), where it stands at 1.5 s, and not the place where it started.
    o.transform.localPosition = {10, 0, 0};
    frames(5, 0.25);  // 1.25 s after the start
    EXPECT_FALSE(spring.BounceBack);
    EXPECT_FLOAT_EQ(o.transform.localPosition.x, 10) << "no spring during the delay";
    frames(1, 0.25);  // 1.5 s after the start
    EXPECT_TRUE(spring.BounceBack);
    EXPECT_EQ(spring.startPos, (Vec3{10, 0, 0}));
    // 0.92 to the power of 15 is about 0.286, so of the 10 units away from home about 2.86 are
    // left and x ends near 12.86.
    o.transform.localPosition = {20, 0, 0};
    frames(1, 0.25);
    EXPECT_NEAR(o.transform.localPosition.x, 10 + 10 * std::pow(0.92, 15), 1e-3) << "a quarter second: fifteen sixtieths of pull";
}

// Half a second home at 30, 60, 120 and 144 frames/s: the same way left, so a
// held tool trails the finger alike on every screen.
TEST_F(Tools, ReleasedToolSpringsHomeAtTheSamePaceAtAnyRefreshRate) {
    auto& o = make("tool");
    add<ToolController>(o);
    frames(1);
    for (int fps : {30, 60, 120, 144}) {
        o.transform.localPosition = {100, 0, 0};
        // Half of each rate is a whole number of frames (15, 30, 60 and 72), so each run lasts
        // exactly 0.5 s, or thirty sixtieths, and leaves about 8.2 of the 100 units. Home stays
        // where the first frame took it; only the tool is put back for each rate.
        frames(fps / 2, 1.0 / fps);
        EXPECT_NEAR(o.transform.localPosition.x, 100 * std::pow(0.92, 30), 1e-2) << fps << " frames/s";
    }
}

TEST_F(Tools, DragMotionLastsUntilTheSecondQuietPhysicsStep) {
    auto& o = make("tool");
    auto& fade = add<OnDragFade>(o);
    frames(1, 0.02);
    ASSERT_EQ(OnDragFade::instance.get(), &fade);
    engine::PointerEvent ev;

    fade.onDrag(ev);
    EXPECT_TRUE(fade.isMoving);
    EXPECT_TRUE(logged("OnDrag called."));
    frames(1, 0.02);
    EXPECT_TRUE(fade.isMoving) << "one quiet physics step";
    frames(1, 0.02);
    EXPECT_FALSE(fade.isMoving) << "two quiet physics steps";

    for (int i = 0; i < 10; ++i) {
        // Each drag event starts the count of quiet steps afresh, so the single step after it
        // never adds up to two.
        fade.onDrag(ev);
        frames(1, 0.02);
        EXPECT_TRUE(fade.isMoving) << "a drag event every frame keeps it moving";
    }
    // A slow screen: each frame owes two physics steps after its one drag event.
    for (int i = 0; i < 10; ++i) {
        fade.onDrag(ev);
        // Counting steps alone would end the motion here, since two of them run after one event.
        // The pair must count as quiet only when its frame had no event, as in the 0.04 s frame
        // after this loop.
        frames(1, 0.04);
        EXPECT_TRUE(fade.isMoving) << "a drag event every frame keeps it moving at 25 frames/s";
    }
    frames(1, 0.04);
    EXPECT_FALSE(fade.isMoving) << "the first quiet frame ends it, as the second quiet step does at 50 frames/s";
    fade.onEndDrag(ev);
    EXPECT_FALSE(fade.isMoving);
    EXPECT_TRUE(logged("OnEndDrag called."));
    fade.onMove(ev);
    EXPECT_TRUE(logged("OnMove called."));
}

TEST_F(Tools, CameraZoomGoesInAndBackOutThenRemovesItself) {
    auto& cam = camera({0, 0, -10}, 5);
    GameObject& o = cam.gameObject();
    ExtensionMethods::ZoomIn(cam, {3, 4, 0}, 2);
    ASSERT_NE(o.getComponent<CameraZoom>(), nullptr);
    // At this rate the whole way takes 40 frames. Twenty frames are half of it: (1.5, 2) between
    // (0, 0) and (3, 4), and size 3.5 between 5 and 2. The tolerance of 0.1 is one frame's step on
    // the longest axis, 0.025 x 4.
    const double dt = 1.0 / 32;  // 0.025 of the way per frame
    frames(20, dt);              // 0.625 s
    EXPECT_NEAR(o.transform.localPosition.x, 1.5f, 0.1f);
    EXPECT_NEAR(o.transform.localPosition.y, 2, 0.1f);
    EXPECT_NEAR(cam.orthographicSize, 3.5f, 0.1f);
    frames(22, dt);  // past 1.25 s: arrived
    // Arrived means within about 0.00001 of the target.
    EXPECT_NEAR(o.transform.localPosition.x, 3, 1e-4);
    EXPECT_NEAR(o.transform.localPosition.y, 4, 1e-4);
    EXPECT_FLOAT_EQ(o.transform.localPosition.z, -10);
    EXPECT_NEAR(cam.orthographicSize, 2, 1e-4);
    EXPECT_TRUE(logged("***********"));

    // The way back takes no target: it ends at (0, 0) and size 5, where the zoom in began. 45
    // frames leave five to spare after the 40 it needs, by which time the component must be gone.
    ExtensionMethods::ZoomOut(cam);
    frames(45, dt);
    EXPECT_NEAR(o.transform.localPosition.x, 0, 1e-4);
    EXPECT_NEAR(o.transform.localPosition.y, 0, 1e-4);
    EXPECT_NEAR(cam.orthographicSize, 5, 1e-4);
    EXPECT_EQ(o.getComponent<CameraZoom>(), nullptr) << "back at the start, the zoom removes itself";
}

TEST_F(Tools, FirstZoomStartsFromTheOriginNotFromTheCamera) {
    auto& cam = camera({1, 1, -10}, 5);
    ExtensionMethods::ZoomIn(cam, {3, 4, 0}, 2);
    frames(1);
    // The first frame puts the camera at the start of its way, so it jumps from (1, 1) to (0, 0)
    // before it moves towards (3, 4). Its depth of -10 is kept.
    EXPECT_EQ(cam.gameObject().transform.localPosition, (Vec3{0, 0, -10}));
}

}  // namespace
