#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/render/camera.h"

namespace engine {

class Camera;

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// How a screen canvas scales its reference resolution to the screen area.
// MatchWidthOrHeight blends the two ratios (matchWidthOrHeight); Expand takes
// the smaller, so the whole reference rectangle is always on screen and the
// root only grows past it on the longer side; Shrink takes the larger, so the
// reference rectangle always covers the screen.
enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

// The root of an interface tree. Children with rectangle transforms are laid
// out against referenceResolution (1920x1080 by default) and scaled to the screen.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int32_t sortingOrder = 0;
    Vec2 referenceResolution{1920, 1080};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height (MatchWidthOrHeight only)
    Handle<Camera> worldCamera;       // for ScreenSpaceCamera and WorldSpace
    float planeDistance = 100;

    static void describe(Describe<Canvas>& d) {
        d.field("renderMode", &Canvas::renderMode)
            .field("sortingOrder", &Canvas::sortingOrder)
            .field("referenceResolution", &Canvas::referenceResolution)
            .field("screenMatchMode", &Canvas::screenMatchMode)
            .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .field("worldCamera", &Canvas::worldCamera)
            .field("planeDistance", &Canvas::planeDistance);
    }
};

}  // namespace engine
