/*
 * Shared ground for the interface tests: a fixture that owns an engine and builds canvases,
 * elements and cameras in it, a recorder for pointer events, and comparisons with a tolerance. A
 * test usually sets the screen, makes a canvas, hangs elements below it and compares screen
 * rectangles. GoogleTest makes a new fixture for each test, so objects and settings do not carry
 * over.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input_queue.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/ui/aspect_fitter.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"

namespace uitest {

using namespace engine;

// Writes down every pointer event it gets, with the frame it came in.
class Recorder : public EventTrigger {
public:
    // Runs parallel to events: entry i of both describes the same call. An entry reads like
    // "down@3", the event's name and the frame count.
    std::vector<std::string> seen;
    std::vector<PointerEvent> events;
    void note(const char* what, PointerEvent& e) {
        seen.push_back(std::string(what) + "@" + std::to_string(engine().time().frameCount()));
        // Stores a copy, so later changes to the event by its sender do not alter the record.
        events.push_back(e);
    }
    void onPointerDown(PointerEvent& e) override { note("down", e); }
    void onPointerUp(PointerEvent& e) override { note("up", e); }
    void onPointerClick(PointerEvent& e) override { note("click", e); }
    void onBeginDrag(PointerEvent& e) override { note("begin", e); }
    void onDrag(PointerEvent& e) override { note("drag", e); }
    void onEndDrag(PointerEvent& e) override { note("end", e); }
    void onMove(PointerEvent& e) override { note("move", e); }
    // Recorded as "held", to keep it apart from the "drag" of onDrag.
    void onColliderDrag(PointerEvent& e) override { note("held", e); }
};

class UiTest : public ::testing::Test {
protected:
    Engine e;

    void screen(int w, int h) { e.services().screen->setResolution(w, h, false); }

    GameObject& canvas(const std::string& name = "Canvas", int32_t order = 0) {
        GameObject& o = e.createObject(name);
        // The rectangle has to be given explicitly; tests also use objects without one, as plain
        // containers.
        o.rect = RectTransform{};
        o.addComponent<Canvas>().sortingOrder = order;
        return o;
    }

    // A point-anchored element: size, anchored position, anchors at `anchor`.
    static GameObject& element(GameObject& parent, const std::string& name, Vec2 size, Vec2 pos = {}, Vec2 anchor = {0.5f, 0.5f},
                               Vec2 pivot = {0.5f, 0.5f}) {
        GameObject& o = parent.createChild(name);
        o.rect = RectTransform{anchor, anchor, pivot, size};
        // The offset from the anchor lives in the transform, not in the rectangle, so moving an
        // element later means changing localPosition.
        o.transform.localPosition = {pos.x, pos.y, 0};
        return o;
    }

    static Image& image(GameObject& parent, const std::string& name, Vec2 size, Vec2 pos = {}) {
        return element(parent, name, size, pos).addComponent<Image>();
    }

    Camera& mainCamera(Vec3 at = {}, float size = 5) {
        GameObject& o = e.createObject("Main Camera");
        // The tag marks it as the main camera, which world-space canvases are seen through.
        o.setTag("MainCamera");
        o.transform.localPosition = at;
        Camera& c = o.addComponent<Camera>();
        c.orthographicSize = size;
        return c;
    }
};

// Failures are reported at these lines rather than at the caller's, so loops over cases add a
// SCOPED_TRACE to tell which case failed.
inline void expectNear(Vec2 a, Vec2 b, float eps = 0.01f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

inline void expectRect(const Rect& r, const Rect& want, float eps = 0.01f) {
    EXPECT_NEAR(r.x, want.x, eps);
    EXPECT_NEAR(r.y, want.y, eps);
    EXPECT_NEAR(r.width, want.width, eps);
    EXPECT_NEAR(r.height, want.height, eps);
}

}  // namespace uitest
