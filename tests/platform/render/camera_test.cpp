#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

using namespace engine;

namespace {

Camera& cameraAt(Engine& e, const std::string& name, Vec3 at, bool tagged = true) {
    GameObject& o = e.createObject(name);
    if (tagged) o.setTag("MainCamera");
    o.transform.localPosition = at;
    return o.addComponent<Camera>();
}

}  // namespace

TEST(Camera, ScreenAndWorldRoundTripInAPartialViewport) {
    Engine e;
    e.services().screen->setResolution(1280, 720, false);
    Camera& cam = cameraAt(e, "cam", {3, -2, -10});
    cam.orthographicSize = 4;
    cam.viewport = {0.5f, 0.25f, 0.5f, 0.5f};  // 640 x 360 at (640, 180)
    Rect px = cam.pixelRect();
    EXPECT_FLOAT_EQ(px.x, 640);
    EXPECT_FLOAT_EQ(px.y, 180);
    EXPECT_FLOAT_EQ(cam.aspect(), 640.0f / 360);

    // The rectangle's centre is the camera; its height is 2 * size units.
    Vec3 centre = cam.screenToWorld({960, 360});
    EXPECT_FLOAT_EQ(centre.x, 3);
    EXPECT_FLOAT_EQ(centre.y, -2);
    Vec3 top = cam.screenToWorld({960, 540});
    EXPECT_FLOAT_EQ(top.y, 2);
    for (Vec3 w : {Vec3{0, 0, 0}, Vec3{7.5f, 1.25f, 0}, Vec3{-20, 40, 0}}) {
        Vec3 back = cam.screenToWorld(cam.worldToScreen(w));
        EXPECT_NEAR(back.x, w.x, 1e-3f);
        EXPECT_NEAR(back.y, w.y, 1e-3f);
    }

    // A viewport hanging off the screen is cut to it; one with no height maps everything to its centre.
    cam.viewport = {0.75f, 0, 0.5f, 1};
    EXPECT_FLOAT_EQ(cam.pixelRect().width, 320);
    cam.viewport = {0, 0.5f, 1, 0};
    EXPECT_FLOAT_EQ(cam.aspect(), 0);
    Vec3 flat = cam.screenToWorld({10, 10});
    EXPECT_FLOAT_EQ(flat.x, 3);
}

TEST(Camera, MainIsTheFirstLiveTaggedCamera) {
    Engine e;
    EXPECT_EQ(Camera::main(e), nullptr);
    cameraAt(e, "untagged", {}, false);
    Camera& first = cameraAt(e, "first", {});
    Camera& second = cameraAt(e, "second", {});
    EXPECT_EQ(Camera::main(e), &first);
    first.setEnabled(false);
    EXPECT_EQ(Camera::main(e), &second);
    second.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(e), nullptr);
}

// The studio is drawn for 3:2 to 16:9: squarer screens see more above and
// below, wider ones lose the top and bottom, and the view's width is what the
// limit's shape would show.
TEST(Camera, AspectLimitsKeepTheWidthTheRoomWasDrawnFor) {
    struct Case {
        int w, h;
        float visibleWidth, visibleHeight;
    };
    const Case cases[] = {
        {1280, 720, 19.2f, 10.8f},                 // in range: orthographicSize as it is
        {1280, 800, 17.28f, 10.8f},                // 16:10 is in range too
        {1024, 768, 16.2f, 12.15f},                // 4:3: the width seen at 3:2
        {2340, 1080, 19.2f, 19.2f * 1080 / 2340},  // 20:9: the width seen at 16:9
        {1080, 1920, 16.2f, 16.2f * 1920 / 1080},  // portrait: still the 3:2 width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Engine e;
        e.services().screen->setResolution(c.w, c.h, false);
        Camera& cam = cameraAt(e, "cam", {0, 0, -10});
        cam.orthographicSize = 5.4f;
        cam.minAspect = 1.5f;
        cam.maxAspect = 16.0f / 9;
        Vec3 lo = cam.screenToWorld({0, 0}), hi = cam.screenToWorld({float(c.w), float(c.h)});
        EXPECT_NEAR(hi.x - lo.x, c.visibleWidth, 1e-3f);
        EXPECT_NEAR(hi.y - lo.y, c.visibleHeight, 1e-3f);
        Vec2 corner = cam.worldToScreen(hi);
        EXPECT_NEAR(corner.x, c.w, 1e-2f);
        EXPECT_NEAR(corner.y, c.h, 1e-2f);
        cam.setEnabled(false);
    }
}
