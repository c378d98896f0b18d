/*
 * Finds the main camera and converts between screen pixels and world units. Both conversions use
 * the same pixel rectangle and fitted half height, so they undo each other on the z = 0 plane
 * while the view has a size. The aspect behind that fit comes from the rectangle unless
 * overridden, and nothing is cached, so a changed screen or viewport counts from the next call.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace engine {

void FieldCodec<Rect>::read(const nlohmann::json& j, Rect& out, LoadContext& ctx, const std::string& where) {
    if (!j.is_array() || j.size() != 4) ctx.fail(where, "expected [x, y, width, height]");
    for (int i = 0; i < 4; ++i)
        if (!j[i].is_number()) ctx.fail(where + "[" + std::to_string(i) + "]", "expected a number");
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

// Depth first, parent before children. An inactive or dying object ends the search of its whole
// branch, while a tagged one without an enabled camera does not.
static Camera* findMainCamera(const GameObject& o) {
    if (o.destroyRequested() || !o.activeInHierarchy()) return nullptr;
    if (o.compareTag("MainCamera"))
        for (auto& c : o.components())
            if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->isActiveAndEnabled()) return cam;
    for (auto& child : o.children())
        if (Camera* cam = findMainCamera(*child)) return cam;
    return nullptr;
}

Camera* Camera::main(Engine& engine) {
    // A walk rather than a list kept by the cameras: it is cheap next to a
    // frame, and it cannot go stale when tags change.
    for (auto& root : engine.roots())
        if (Camera* cam = findMainCamera(*root)) return cam;
    return nullptr;
}

Rect Camera::pixelRect() const {
    ScreenInfo s = engine().services().screen->info();
    float w = float(std::max(s.width, 0)), h = float(std::max(s.height, 0));
    // The viewport is kept on the screen, as a camera cannot draw outside it.
    float x0 = clampf(viewport.x, 0, 1), y0 = clampf(viewport.y, 0, 1);
    float x1 = clampf(viewport.x + viewport.width, 0, 1), y1 = clampf(viewport.y + viewport.height, 0, 1);
    // A negative width or height gives an empty rectangle here, not an inverted one.
    if (x1 < x0) x1 = x0;
    if (y1 < y0) y1 = y0;
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::aspect() const {
    if (aspectOverride > 0) return aspectOverride;
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 0;
}

float Camera::viewHalfHeight() const {
    float a = aspect();
    if (!(a > 0)) return orthographicSize;
    // With size 5, minAspect 0.5 and an aspect of 0.4, the half height becomes 5 * 0.5 / 0.4 =
    // 6.25, which keeps the half width at 6.25 * 0.4 = 2.5.
    if (minAspect > 0 && a < minAspect) return orthographicSize * minAspect / a;
    if (maxAspect > 0 && a > maxAspect) return orthographicSize * maxAspect / a;
    return orthographicSize;
}

Vec3 Camera::screenToWorld(Vec2 screen) const {
    Rect r = pixelRect();
    Vec3 cam = gameObject().worldPosition();
    float half = viewHalfHeight();
    if (!(r.height > 0) || !(half > 0)) return {cam.x, cam.y, 0};
    // A half height of 5 over 1000 pixels gives 0.01 units a pixel, and x uses the same scale as
    // y.
    float unitsPerPixel = 2 * half / r.height;
    Vec2 c = r.center();
    return {cam.x + (screen.x - c.x) * unitsPerPixel, cam.y + (screen.y - c.y) * unitsPerPixel, 0};
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    Rect r = pixelRect();
    Vec2 c = r.center();
    float half = viewHalfHeight();
    if (!(r.height > 0) || !(half > 0)) return c;
    float pixelsPerUnit = r.height / (2 * half);
    Vec3 cam = gameObject().worldPosition();
    return {c.x + (world.x - cam.x) * pixelsPerUnit, c.y + (world.y - cam.y) * pixelsPerUnit};
}

}  // namespace engine
