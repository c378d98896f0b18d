/*
 * Measures a rectangle in screen pixels on each update and passes its distances from the four
 * screen edges to the painting camera. GetScreenRect finds the corners, either from the canvas or
 * through UICamera, and throws when it cannot; onUpdate catches that and leaves the camera's
 * offsets as they were.
 */
#include "components/rect_to_canvas_position.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/ui/layout.h"

namespace {

// Whole pixels, cut towards zero; kept within what an int holds.
int wholePixels(float v) { return int(std::trunc(engine::clampf(v, -1e7f, 1e7f))); }

}  // namespace

std::array<engine::Vec3, 4> RectToCanvasPosition::GetScreenRect(const engine::GameObject& o) const {
    std::array<engine::Vec3, 4> out;
    if (engine::rootCanvasOf(o)) {
        auto corners = engine::screenCorners(o);
        if (!corners) throw std::runtime_error("the rectangle's canvas is not on the screen");
        for (int i = 0; i < 4; ++i) out[size_t(i)] = {(*corners)[size_t(i)].x, (*corners)[size_t(i)].y, 0};
        return out;
    }
    const engine::Camera* cam = UICamera.get();
    if (!cam) throw std::runtime_error("the rectangle is under no canvas and UICamera is not set");
    // An object without a rectangle counts as a single point at its origin.
    engine::Vec2 size = o.rect ? o.rect->sizeDelta : engine::Vec2{0, 0};
    engine::Vec2 pivot = o.rect ? o.rect->pivot : engine::Vec2{0.5f, 0.5f};
    // The pivot is the local origin: a size of 100 by 40 with the pivot at 0.5, 0.5 runs from -50,
    // -20 to 50, 20.
    engine::Rect r{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    // The order must match the canvas branch, since onUpdate takes corner 0 as lower left and
    // corner 2 as upper right.
    const engine::Vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    engine::Affine2 toWorld = engine::localToWorldMap(o);
    for (int i = 0; i < 4; ++i) {
        engine::Vec2 w = toWorld.apply(local[i]);
        engine::Vec2 s = cam->worldToScreen({w.x, w.y, 0});
        out[size_t(i)] = {s.x, s.y, 0};
    }
    return out;
}

void RectToCanvasPosition::onUpdate() {
    engine::GameObject* target = rt.get();
    engine::PaintScreenCamera* controller = ScreenCameraController.get();
    if (!target || !controller) return;
    std::array<engine::Vec3, 4> corners;
    try {
        corners = GetScreenRect(*target);
    } catch (const std::exception& e) {
        if (!reported_) engine().log().error("\"" + gameObject().path() + "\": RectToCanvasPosition: " + e.what());
        reported_ = true;
        return;
    }
    // A success arms the message again, so a later failure is logged once more.
    reported_ = false;
    engine::ScreenInfo s = engine().services().screen->info();
    engine::PaintScreenCamera::Offsets o;
    o.left = wholePixels(corners[0].x);
    o.bottom = wholePixels(corners[0].y);
    // Right and top are measured inwards from the far edges: on a screen 1920 wide, a corner at
    // 1800 gives 120.
    o.right = wholePixels(float(s.width) - corners[2].x);
    o.top = wholePixels(float(s.height) - corners[2].y);
    // Also re-initialises the size handler with the controller's camera and canvas.
    controller->setViewportOffsets(o);
}
