#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/render/camera.h"

namespace engine {

class Camera;

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// The root of an interface tree. Children with rectangle transforms are laid
// out against referenceResolution (1920x1080 by default) and scaled to the screen.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int32_t sortingOrder = 0;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
    Handle<Camera> worldCamera;       // for ScreenSpaceCamera and WorldSpace
    float planeDistance = 100;

    static void describe(Describe<Canvas>& d) {
        d.field("renderMode", &Canvas::renderMode)
            .field("sortingOrder", &Canvas::sortingOrder)
            .field("referenceResolution", &Canvas::referenceResolution)
            .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .field("worldCamera", &Canvas::worldCamera)
            .field("planeDistance", &Canvas::planeDistance);
    }
};

}  // namespace engine
