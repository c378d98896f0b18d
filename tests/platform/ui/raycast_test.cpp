/*
 * Checks which graphic a screen point hits and in what order graphics are drawn. The draw list is
 * rebuilt from the engine's objects, sorted by canvas and then hierarchy, and raycast picks the
 * topmost graphic that accepts hits at the point.
 */
#include <nlohmann/json.hpp>

#include "platform/ui/draw_list.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace uitest;

namespace {

class RaycastTest : public UiTest {
protected:
    UiDrawList list;
    // Rebuilds the list for each query, so a change made just before it counts. Returns null when
    // nothing is hit.
    GameObject* hitAt(Vec2 p) {
        list.rebuild(e);
        Graphic* g = list.raycast(p);
        return g ? &g->gameObject() : nullptr;
    }
};

}  // namespace

TEST_F(RaycastTest, TopmostLiveTargetWins) {
    screen(1920, 1080);
    // Created first but sorted above: the overlay canvas.
    GameObject& top = canvas("Top", 5);
    GameObject& bottom = canvas("Bottom", 0);
    // The three squares share a centre and reach 200, 100 and 50 pixels from it, so the points at
    // 80 and 150 each leave one more of them behind.
    Image& under = image(bottom, "under", {400, 400});
    Image& over = image(bottom, "over", {200, 200});  // later sibling: on top within its canvas
    Image& popup = image(top, "popup", {100, 100});

    EXPECT_EQ(hitAt({960, 540}), &popup.gameObject());
    EXPECT_EQ(hitAt({960 + 80, 540}), &over.gameObject());
    EXPECT_EQ(hitAt({960 + 150, 540}), &under.gameObject());
    EXPECT_EQ(hitAt({100, 100}), nullptr);

    popup.raycastTarget = false;
    EXPECT_EQ(hitAt({960, 540}), &over.gameObject());
    over.gameObject().setActive(false);
    EXPECT_EQ(hitAt({960, 540}), &under.gameObject());
    over.gameObject().setActive(true);
    over.setEnabled(false);
    EXPECT_EQ(hitAt({960, 540}), &under.gameObject());
    bottom.getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(hitAt({960, 540}), nullptr);
}

TEST_F(RaycastTest, DrawOrderIsCanvasOrderThenHierarchy) {
    GameObject& a = canvas("A", 1);
    GameObject& b = canvas("B", 0);
    GameObject& c = canvas("C", 1);
    Image& ia = image(a, "ia", {10, 10});
    Image& parent = image(b, "parent", {10, 10});
    Image& child = image(parent.gameObject(), "child", {10, 10});
    Image& ic = image(c, "ic", {10, 10});
    list.rebuild(e);
    std::vector<Graphic*> order;
    for (auto& item : list.items()) order.push_back(item.graphic);
    // Canvas B's lower order draws first, parent before child; A and C tie at 1 and keep their
    // creation order.
    EXPECT_EQ(order, (std::vector<Graphic*>{&parent, &child, &ia, &ic}));
}

TEST_F(RaycastTest, ScrolledOutContentIsNotHitOutsideTheViewport) {
    screen(1920, 1080);
    GameObject& root = canvas();
    GameObject& view = element(root, "view", {400, 200});  // y 440..640
    view.addComponent<ScrollRect>();
    GameObject& content = element(view, "content", {400, 1000});
    Image& row = image(content, "row", {400, 400});  // y 340..740, sticks out both ways
    EXPECT_EQ(hitAt({960, 540}), &row.gameObject());
    // Inside the row, which reaches 740, but above the view's upper edge at 640.
    EXPECT_EQ(hitAt({960, 700}), nullptr);
}
