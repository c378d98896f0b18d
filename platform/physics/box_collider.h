#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"

namespace engine {

// An axis-aligned box in world space: the object's position plus offset,
// size scaled by the object's world scale (rotation is not applied).
struct Box2 {
    Vec2 min, max;
    bool overlaps(const Box2& o) const { return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class BoxCollider2D : public Component {
public:
    Vec2 size{1, 1};
    Vec2 offset;
    bool isTrigger = true;

    Box2 worldBox() const;

    static void describe(Describe<BoxCollider2D>& d) {
        d.field("size", &BoxCollider2D::size).field("offset", &BoxCollider2D::offset).field("isTrigger", &BoxCollider2D::isTrigger);
    }

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
