#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/scene/assets.h"

namespace engine {

// A sprite in the world, drawn by every camera, in sortingOrder then hierarchy order.
class SpriteRenderer : public Component {
public:
    SpriteRef sprite;
    Color color;
    int32_t sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;

    static void describe(Describe<SpriteRenderer>& d) {
        d.field("sprite", &SpriteRenderer::sprite)
            .field("color", &SpriteRenderer::color)
            .field("sortingOrder", &SpriteRenderer::sortingOrder)
            .field("flipX", &SpriteRenderer::flipX)
            .field("flipY", &SpriteRenderer::flipY);
    }
};

}  // namespace engine
