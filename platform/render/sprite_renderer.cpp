/*
 * Works out where a sprite's quad lies in the world and gathers the sprites to draw, in order. A
 * walk over the scene roots fills one list, which is then sorted; corners are computed afresh on
 * each call.
 */
#include "platform/render/sprite_renderer.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/layout.h"

namespace engine {

std::optional<std::array<Vec2, 4>> SpriteRenderer::worldCorners() const {
    if (!sprite) return std::nullopt;
    Vec2 size = sprite->worldSize();
    // Before the object's transform the pivot is the origin. Size 4 and pivot 0.25 give x from -1
    // to 3, and flipX turns that into 1 to -3.
    Vec2 lo{-sprite->pivot.x * size.x, -sprite->pivot.y * size.y};
    Vec2 hi{lo.x + size.x, lo.y + size.y};
    // A flip mirrors the picture about the pivot.
    if (flipX) {
        lo.x = -lo.x;
        hi.x = -hi.x;
    }
    if (flipY) {
        lo.y = -lo.y;
        hi.y = -hi.y;
    }
    Affine2 m = localToWorldMap(gameObject());
    return std::array<Vec2, 4>{m.apply(lo), m.apply({lo.x, hi.y}), m.apply(hi), m.apply({hi.x, lo.y})};
}

static void collect(const GameObject& o, std::vector<SpriteRenderer*>& out) {
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    for (auto& c : o.components())
        if (auto* s = dynamic_cast<SpriteRenderer*>(c.get()); s && s->isActiveAndEnabled()) out.push_back(s);
    for (auto& child : o.children()) collect(*child, out);
}

void collectSprites(Engine& engine, std::vector<SpriteRenderer*>& out) {
    out.clear();
    for (auto& r : engine.roots()) collect(*r, out);
    // Equal sortingOrder values must keep the hierarchy order of the walk, hence a stable sort.
    std::stable_sort(out.begin(), out.end(),
                     [](const SpriteRenderer* x, const SpriteRenderer* y) { return x->sortingOrder < y->sortingOrder; });
}

}  // namespace engine
