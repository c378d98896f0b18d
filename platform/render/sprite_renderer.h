#pragma once

#include <array>
#include <optional>
#include <vector>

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

    // The sprite's quad in world units, in the picture's own corner order
    // (its lower-left, upper-left, upper-right, lower-right), so a flip shows
    // as mirrored corners about the pivot. Empty without a sprite.
    std::optional<std::array<Vec2, 4>> worldCorners() const;

    static void describe(Describe<SpriteRenderer>& d) {
        d.field("sprite", &SpriteRenderer::sprite)
            .field("color", &SpriteRenderer::color)
            .field("sortingOrder", &SpriteRenderer::sortingOrder)
            .field("flipX", &SpriteRenderer::flipX)
            .field("flipY", &SpriteRenderer::flipY);
    }
};

// The live sprite renderers of the open scenes in drawing order (first drawn
// first). Fills `out` (cleared first) so a drawer can reuse it every frame.
void collectSprites(Engine& engine, std::vector<SpriteRenderer*>& out);

}  // namespace engine
