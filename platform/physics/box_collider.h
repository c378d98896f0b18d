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
    // A wider box for the pointer only: a press inside it takes this collider
    // as a press inside the box itself does, while contacts still use the box
    // (a tool held by its whole body that works with its tip). Size 0: none.
    Vec2 grabSize;
    Vec2 grabOffset;

    Box2 worldBox() const;
    Box2 grabBox() const;
    // What a pointer press hits: the box, and the grab box when there is one.
    bool takesPress(Vec2 worldPoint) const;

    static void describe(Describe<BoxCollider2D>& d) {
        d.field("size", &BoxCollider2D::size)
            .field("offset", &BoxCollider2D::offset)
            .field("isTrigger", &BoxCollider2D::isTrigger)
            .field("grabSize", &BoxCollider2D::grabSize)
            .field("grabOffset", &BoxCollider2D::grabOffset);
    }

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
