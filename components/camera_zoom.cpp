/*
 * Moves the camera each frame between the place and size recorded in onStart and the close-up held
 * in toPosition and value. ZoomIn and ZoomOut only pick the direction and rewind the size clock;
 * onUpdate does the moving. onStart must have run first, since it caches the camera and the values
 * to return to.
 */
#include "components/camera_zoom.h"

#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/render/camera.h"

void CameraZoom::describe(engine::Describe<CameraZoom>& d) {
    d.field("toPosition", &CameraZoom::toPosition)
        .field("value", &CameraZoom::value)
        .operation("ZoomIn", &CameraZoom::ZoomIn)
        .operation("ZoomOut", &CameraZoom::ZoomOut);
}

void CameraZoom::onStart() {
    cache_camera = getComponent<engine::Camera>();
    if (!cache_camera) throw std::runtime_error("CameraZoom needs a Camera on its object");
    initialvalue = cache_camera->orthographicSize;
    initialPos = gameObject().worldPosition();
    init_ortho = initialvalue;
}

void CameraZoom::ZoomIn() {
    t = 0;
    doZoomIn = true;
}

void CameraZoom::ZoomOut() {
    t = 0;
    doZoomIn = false;
}

void CameraZoom::onUpdate() {
    engine::Camera* cam = cache_camera.get();
    if (!cam) throw std::runtime_error("CameraZoom has lost its Camera");
    engine::GameObject& o = gameObject();
    engine::Vec3 target = doZoomIn ? toPosition : initialPos;
    float targetSize = doZoomIn ? value : initialvalue;
    engine::Vec3 here = o.worldPosition();
    // Both lerps run from a fixed start, so the glide is linear: progress grows by 0.8 per second
    // and reaches 1 after 1.25 seconds.
    if (!engine::approximatelyEqual(here, target)) {
        o.setWorldPosition(
            {engine::lerpClamped(lastPosition.x, target.x, pos_t), engine::lerpClamped(lastPosition.y, target.y, pos_t), -10});
        cam->orthographicSize = engine::lerpClamped(init_ortho, targetSize, t);
        float step = engine().time().deltaTime() * 0.04f * 20;
        t += step;
        pos_t += step;
        engine().log().write("++++++++++");
    } else {
        engine().log().write("***********");
        // Arrival makes the present place and size the start of the next glide.
        lastPosition = {here.x, here.y, -10};
        init_ortho = cam->orthographicSize;
        t = 0;
        pos_t = 0;
        if (!doZoomIn) engine().requestDestroy(*this);
    }
}
