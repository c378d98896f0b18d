#pragma once

#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/render/camera.h"

// A camera whose picture takes half of the screen's width.
class SplitScreenCameraAspectController : public engine::Component {
public:
    engine::Handle<engine::Camera> cam;

    static void describe(engine::Describe<SplitScreenCameraAspectController>&) {}

protected:
    void onStart() override { cam = getComponent<engine::Camera>(); }
    void onUpdate() override;
};
