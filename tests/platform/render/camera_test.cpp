#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/camera.h"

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
