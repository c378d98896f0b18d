/*
 * Checks where a sprite's corners land in the world and in which order sprites are collected for
 * drawing. Each test builds its objects in a bare engine, with no scene file or drawing.
 */
#include "platform/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

using namespace engine;

TEST(SpriteRenderer, CornersFollowPivotScaleAndFlips) {
    Engine e;
    auto sprite = std::make_shared<Sprite>();
    sprite->width = 200;
    sprite->height = 100;
    sprite->pivot = {0, 0.5f};
    GameObject& o = e.createObject("needle");
    o.transform.localPosition = {1, 1, 0};
    o.transform.localScale = {2, 2, 1};
    SpriteRenderer& r = o.addComponent<SpriteRenderer>();
    EXPECT_FALSE(r.worldCorners().has_value());
    r.sprite = sprite;

    auto c = *r.worldCorners();  // 2 x 1 units, doubled, hanging right of its pivot
    // The 4 x 2 picture has its pivot at the left edge, half way up, placed at (1, 1): x runs from
    // 1 to 5, y from 0 to 2.
    EXPECT_FLOAT_EQ(c[0].x, 1);
    EXPECT_FLOAT_EQ(c[0].y, 0);
    EXPECT_FLOAT_EQ(c[2].x, 5);
    EXPECT_FLOAT_EQ(c[2].y, 2);
    r.flipX = true;
    c = *r.worldCorners();  // mirrored about the pivot: the picture's left edge stays at x = 1
    EXPECT_FLOAT_EQ(c[0].x, 1);
    // Flipped, the far edge lies at 1 - 4 = -3.
    EXPECT_FLOAT_EQ(c[2].x, -3);
}

TEST(SpriteRenderer, DrawOrderIsSortingOrderThenHierarchy) {
    Engine e;
    SpriteRenderer& back = e.createObject("back").addComponent<SpriteRenderer>();
    SpriteRenderer& top = e.createObject("top").addComponent<SpriteRenderer>();
    top.sortingOrder = 3;
    GameObject& chair = e.createObject("chair");
    SpriteRenderer& seat = chair.addComponent<SpriteRenderer>();
    SpriteRenderer& cushion = chair.createChild("cushion").addComponent<SpriteRenderer>();
    e.createObject("hidden").addComponent<SpriteRenderer>().gameObject().setActive(false);
    // The top sprite was created second but comes last for its order of 3; the inactive object's
    // sprite is left out.
    std::vector<SpriteRenderer*> order;
    collectSprites(e, order);
    EXPECT_EQ(order, (std::vector<SpriteRenderer*>{&back, &seat, &cushion, &top}));
}
