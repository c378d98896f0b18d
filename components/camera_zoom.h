#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace engine {
class Camera;
}

// Glides an orthographic camera to a close-up (position and size) and back;
// on arriving back where it started it removes itself.
class CameraZoom : public engine::Component {
public:
    engine::Vec3 toPosition;
    float value = 0;
    engine::Vec3 initialPos;
    float initialvalue = 0;
    bool doZoomIn = false;
    float t = 0;
    float pos_t = 0;
    engine::Handle<engine::Camera> cache_camera;
    float init_ortho = 0;
    engine::Vec3 lastPosition{0, 0, 0};

    void ZoomIn();
    void ZoomOut();

    static void describe(engine::Describe<CameraZoom>& d);

protected:
    void onStart() override;
    void onUpdate() override;
};
