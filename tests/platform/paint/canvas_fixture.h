#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/game_setup.h"
#include "platform/core/engine.h"
#include "platform/input/input_queue.h"
#include "platform/input/input_system.h"
#include "platform/paint/paint_canvas.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "tests/support/log_lines.h"

namespace canvas_test {

using namespace engine;

// A 100 x 60 page: a vertical line at x = 50 splits it in two, and a circle
// of radius 15 around (25, 30) makes a third region inside the left half.
inline PageAssetRef testPage(const std::string& name = "test_page") {
    paint::PageConfig config;
    config.name = name;
    config.width = 100;
    config.height = 60;
    config.stroke = 2;
    config.shapes = {paint::LineShape{{50, -5}, {50, 65}}, paint::CircleShape{{25, 30}, 15}};
    return std::make_shared<PageAsset>("pages/" + name + ".json", std::move(config));
}

inline paint::Rgba ink(int i) { return paint::defaultPalette()[size_t(i)].colour; }
inline constexpr paint::Rgba kPaper{255, 255, 255, 255};
inline constexpr paint::Rgba kInk{0, 0, 0, 255};

// A 1920 x 1080 screen with every component type registered and pointer
// input through the real dispatch. The canvas object is 400 x 240 at the
// screen's centre, so page pixel (x, y) is 4 x 4 screen pixels.
class CanvasTest : public ::testing::Test {
protected:
    Engine e;
    InputQueue q;
    InputSystem input{e, q};
    GameObject* canvasRoot = nullptr;
    GameObject* pageObject = nullptr;
    PaintCanvas* canvas = nullptr;

    explicit CanvasTest(EngineConfig config = {}) : e(std::move(config)) {
        setUpGameEngine(e);
        e.services().screen->setResolution(1920, 1080, false);
    }
    ~CanvasTest() override { e.shutdown(); }

    GameObject& overlayCanvas(const std::string& name, int order = 0) {
        GameObject& o = e.createObject(name);
        o.rect = RectTransform{};
        o.addComponent<Canvas>().sortingOrder = order;
        return o;
    }
    static GameObject& element(GameObject& parent, const std::string& name, Vec2 size, Vec2 pos = {}) {
        GameObject& o = parent.createChild(name);
        o.rect = RectTransform{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size};
        o.transform.localPosition = {pos.x, pos.y, 0};
        return o;
    }
    PaintCanvas& makeCanvas(PageAssetRef page = testPage()) {
        canvasRoot = &overlayCanvas("PaintView");
        pageObject = &element(*canvasRoot, "Page", {400, 240});
        canvas = &pageObject->addComponent<PaintCanvas>();
        canvas->page = std::move(page);
        frame();
        return *canvas;
    }

    void frame() { e.frame(1.0 / 60); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The centre of page pixel (x, y) on the screen.
    static Vec2 screenOf(float x, float y) { return {760 + (x + 0.5f) * 4, 660 - (y + 0.5f) * 4}; }
    void tapPage(float x, float y) {
        q.tap(screenOf(x, y));
        frame();
    }
    // A press, a few moves a frame apart, and a release.
    void dragPage(Vec2 from, Vec2 to, int steps = 4) {
        q.pointerDown(screenOf(from.x, from.y));
        frame();
        for (int i = 1; i <= steps; ++i) {
            float t = float(i) / float(steps);
            q.pointerMove(screenOf(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
            frame();
        }
        q.pointerUp(screenOf(to.x, to.y));
        frame();
    }
    // What the player sees at a page pixel: the picture's pixels, not the page's.
    paint::Rgba shown(int x, int y) const {
        const uint8_t* p = canvas->pixels()->pixel(x, y);
        return {p[0], p[1], p[2], p[3]};
    }
    int logCount(const std::string& text) { return testing_support::logCount(e.log(), text); }
    int errorCount() { return testing_support::errorCount(e.log()); }
};

}  // namespace canvas_test

namespace engine::paint {
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace engine::paint
