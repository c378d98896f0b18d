/*
 * Turns canvases, anchors and transforms into placements: a rectangle in an object's own units
 * plus an affine map to screen pixels. layoutCanvas makes the root placement from the screen or a
 * camera, and placeChild derives a child's from its parent's. placementOf finds the outermost
 * canvas and repeats those steps down to one object; the corner, rectangle and point queries build
 * on it. Results are not cached here, so they describe the moment of the call. An empty optional
 * passes up when a canvas or map cannot be used.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

namespace engine {

// The inner offset goes through the outer linear part before the outer offset is added. Moving by
// (960, 540) after scaling by 2 takes (10, 0) to (980, 540); the opposite order would scale the
// offset as well.
Affine2 Affine2::operator*(const Affine2& in) const {
    return {a * in.a + c * in.b, b * in.a + d * in.b,        a * in.c + c * in.d,
            b * in.c + d * in.d, a * in.tx + c * in.ty + tx, b * in.tx + d * in.ty + ty};
}

std::optional<Affine2> Affine2::inverse() const {
    float det = a * d - b * c;
    // The determinant is the area scale, so a uniform scale below about one millionth counts as
    // squashed. The finite test also turns away NaN and infinity.
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return std::nullopt;
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The offset is the negated translation seen through the inverse linear part: for scale 2 and
    // tx 100 it is -50, so screen x 120 goes back to 60 - 50 = 10.
    return Affine2{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine2 Affine2::trs(Vec2 t, float degrees, Vec2 s) {
    float cs = 1, sn = 0;
    // An unrotated transform gets b and c of zero, which safePartOf tests for exactly. At 90
    // degrees with scale (2, 1), the point (1, 0) lands on (0, 2), apart from rounding.
    if (degrees != 0) {
        float r = degrees * 3.14159265358979f / 180.0f;
        cs = std::cos(r);
        sn = std::sin(r);
    }
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

std::array<Vec2, 4> UiPlacement::corners() const {
    return {toScreen.apply({rect.x, rect.y}), toScreen.apply({rect.x, rect.y + rect.height}),
            toScreen.apply({rect.x + rect.width, rect.y + rect.height}), toScreen.apply({rect.x + rect.width, rect.y})};
}

// All four corners are needed because rotation or a negative scale can make any of them the
// extreme one. A unit square turned 45 degrees gives a box about 1.41 wide.
Rect UiPlacement::screenRect() const {
    auto c = corners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<Vec2> UiPlacement::toLocal(Vec2 screen) const {
    auto inv = toScreen.inverse();
    if (!inv) return std::nullopt;
    return inv->apply(screen);
}

bool UiPlacement::contains(Vec2 screen) const {
    auto local = toLocal(screen);
    if (!local) return false;
    // A hair of tolerance so points on an edge survive the round trip through the inverse.
    const float eps = 1e-3f;
    // A negative sizeDelta larger than the anchors' box makes a negative size. Flipping it keeps
    // the range tests valid: x 10 with width -4 becomes x 6 with width 4.
    Rect r = rect;
    if (r.width < 0) r = {r.x + r.width, r.y, -r.width, r.height};
    if (r.height < 0) r = {r.x, r.y + r.height, r.width, -r.height};
    return local->x >= r.x - eps && local->x <= r.x + r.width + eps && local->y >= r.y - eps && local->y <= r.y + r.height + eps;
}

float scaleWithScreenSize(Vec2 size, Vec2 reference, float match) {
    if (!(size.x > 0 && size.y > 0 && reference.x > 0 && reference.y > 0)) return 1;
    if (!std::isfinite(match)) match = 0.5f;
    match = clampf(match, 0, 1);
    // Blending logarithms treats doubling and halving evenly. A 3840x1080 area against 1920x1080
    // gives logs 1 and 0, so match 0.5 yields 2^0.5, about 1.41, where a plain average would give
    // 1.5.
    float logW = std::log2(size.x / reference.x);
    float logH = std::log2(size.y / reference.y);
    return std::exp2(logW + (logH - logW) * match);
}

float canvasScaleFor(const Canvas& canvas, Vec2 size) {
    const Vec2 ref = canvas.referenceResolution;
    // Guards the divisions in the Expand and Shrink cases and keeps the result fit to divide by in
    // layoutCanvas. For 3840x1080 against 1920x1080, Expand gives 1 and Shrink gives 2.
    if (!(size.x > 0 && size.y > 0 && ref.x > 0 && ref.y > 0)) return 1;
    switch (canvas.screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(size.x / ref.x, size.y / ref.y);
        case ScreenMatchMode::Shrink: return std::max(size.x / ref.x, size.y / ref.y);
        default: return scaleWithScreenSize(size, ref, canvas.matchWidthOrHeight);
    }
}

// The walk goes on to the top and overwrites found, so the outermost canvas wins. Whether a canvas
// is enabled is not considered.
Canvas* rootCanvasOf(const GameObject& object) {
    Canvas* found = nullptr;
    for (const GameObject* o = &object; o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>()) found = c;
    return found;
}

Affine2 localToWorldMap(const GameObject& object) {
    Affine2 m;
    for (const GameObject* o = &object; o; o = o->parent()) {
        const Transform& t = o->transform;
        // Each ancestor is multiplied on the left, so it acts after the maps of the objects below
        // it.
        m = Affine2::trs(t.localPosition.xy(), t.localRotation, {t.localScale.x, t.localScale.y}) * m;
    }
    return m;
}

std::optional<Affine2> worldToScreenMap(const Camera& camera) {
    Rect px = camera.pixelRect();
    float half = camera.viewHalfHeight();
    if (!(px.height > 0) || !(half > 0)) return std::nullopt;
    float pixelsPerUnit = px.height / (2 * half);
    Vec3 cam = camera.gameObject().worldPosition();
    Vec2 centre = px.center();
    // The camera's position lands on the centre of its pixel rectangle. With 1080 pixels of height
    // and a half height of 5, a unit is 108 pixels; a camera at x 2 centred on pixel 960 shows
    // world x 3 at 1068.
    return Affine2{pixelsPerUnit, 0, 0, pixelsPerUnit, centre.x - cam.x * pixelsPerUnit, centre.y - cam.y * pixelsPerUnit};
}

static Rect screenAreaOf(Engine& engine) {
    ScreenInfo s = engine.services().screen->info();
    // A negative size becomes zero; canvasScaleFor then answers 1 and the canvas gets an empty
    // root instead of a division by zero.
    return {0, 0, float(std::max(s.width, 0)), float(std::max(s.height, 0))};
}

static const Camera* liveCamera(const Handle<Camera>& h) {
    const Camera* c = h.get();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

std::optional<CanvasLayout> layoutCanvas(const Canvas& canvas) {
    CanvasLayout out;
    out.canvas = &canvas;
    Engine& engine = canvas.engine();
    const GameObject& go = canvas.gameObject();

    if (canvas.renderMode == RenderMode::WorldSpace) {
        const Camera* cam = liveCamera(canvas.worldCamera);
        if (!cam) cam = Camera::main(engine);
        if (!cam) return std::nullopt;
        auto view = worldToScreenMap(*cam);
        if (!view) return std::nullopt;
        // A world canvas has no parent box to stretch in, so sizeDelta is its whole size and
        // anchors play no part.
        Vec2 size = go.rect ? go.rect->sizeDelta : canvas.referenceResolution;
        Vec2 pivot = go.rect ? go.rect->pivot : Vec2{0.5f, 0.5f};
        out.root.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        // The canvas object's own transform and its ancestors' count here; the screen modes below
        // ignore them and centre the root on the area.
        out.root.toScreen = *view * localToWorldMap(go);
        out.scaleFactor = 1;
        out.screenArea = cam->pixelRect();
        return out;
    }

    Rect area = screenAreaOf(engine);
    if (canvas.renderMode == RenderMode::ScreenSpaceCamera)
        if (const Camera* cam = liveCamera(canvas.worldCamera)) area = cam->pixelRect();
    float s = canvasScaleFor(canvas, {area.width, area.height});
    // Dividing by the scale gives the root size in reference units. A 3840x2160 area at scale 2
    // gives 1920x1080 about the origin, so local (960, 540) maps to the upper right corner, (3840,
    // 2160).
    Vec2 size{area.width / s, area.height / s};
    out.root.rect = {-size.x / 2, -size.y / 2, size.x, size.y};
    out.root.toScreen = Affine2::translation(area.center()) * Affine2::scaling({s, s});
    out.scaleFactor = s;
    out.screenArea = area;
    return out;
}

Rect safePartOf(const UiPlacement& placement, Rect safe) {
    const Affine2& m = placement.toScreen;
    // Only an unrotated placement maps a screen rectangle back onto a rectangle.
    if (m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d > 0)) return placement.rect;
    const Rect& r = placement.rect;
    // Each safe edge is mapped back along its axis and cut to the rectangle. With scale 2, tx 500
    // and a rectangle from -250 to 250, a safe span of 100 to 900 pixels becomes -200 to 200.
    float x0 = std::max(r.x, (safe.x - m.tx) / m.a), x1 = std::min(r.x + r.width, (safe.x + safe.width - m.tx) / m.a);
    float y0 = std::max(r.y, (safe.y - m.ty) / m.d), y1 = std::min(r.y + r.height, (safe.y + safe.height - m.ty) / m.d);
    if (!(x1 >= x0 && y1 >= y0)) return r;  // wholly outside the safe area: nothing better to anchor to
    return {x0, y0, x1 - x0, y1 - y0};
}

UiPlacement placeChild(const UiPlacement& parent, const GameObject& child) {
    const Transform& t = child.transform;
    Rect pr = parent.rect;
    UiPlacement out;
    Vec2 pivotPos;
    if (child.rect) {
        const RectTransform& r = *child.rect;
        // The safe part is still in the parent's units, so the parent's toScreen remains the right
        // map for the child.
        if (r.safeArea) pr = safePartOf(parent, safeAreaOf(child.engine().services().screen->info()));
        // sizeDelta is added to the anchors' box: a parent 400 wide, anchors 0.25 to 0.75 and a
        // sizeDelta of 20 give 220. Equal anchors leave sizeDelta as the full size.
        Vec2 size{pr.width * (r.anchorMax.x - r.anchorMin.x) + r.sizeDelta.x, pr.height * (r.anchorMax.y - r.anchorMin.y) + r.sizeDelta.y};
        // The anchor reference point: the anchors' box at the pivot's fraction.
        float ax = r.anchorMin.x + (r.anchorMax.x - r.anchorMin.x) * r.pivot.x;
        float ay = r.anchorMin.y + (r.anchorMax.y - r.anchorMin.y) * r.pivot.y;
        pivotPos = {pr.x + pr.width * ax + t.localPosition.x, pr.y + pr.height * ay + t.localPosition.y};
        // The pivot becomes the origin of the child's units, so its rotation and scale act about
        // the pivot.
        out.rect = {-r.pivot.x * size.x, -r.pivot.y * size.y, size.x, size.y};
    } else {
        pivotPos = t.localPosition.xy();
        out.rect = pr;
    }
    out.toScreen = parent.toScreen * Affine2::trs(pivotPos, t.localRotation, {t.localScale.x, t.localScale.y});
    return out;
}

// Recursion from the canvas down, so nothing is allocated.
static std::optional<UiPlacement> placeUnder(const GameObject& object, const GameObject& canvasObject, const Canvas& canvas) {
    if (&object == &canvasObject) {
        auto layout = layoutCanvas(canvas);
        if (!layout) return std::nullopt;
        return layout->root;
    }
    // The parent is dereferenced unchecked: canvasObject must be the object or one of its
    // ancestors, which placementOf ensures through rootCanvasOf.
    auto parent = placeUnder(*object.parent(), canvasObject, canvas);
    if (!parent) return std::nullopt;
    return placeChild(*parent, object);
}

std::optional<UiPlacement> placementOf(const GameObject& object) {
    const Canvas* canvas = rootCanvasOf(object);
    if (!canvas) return std::nullopt;
    return placeUnder(object, canvas->gameObject(), *canvas);
}

std::optional<std::array<Vec2, 4>> screenCorners(const GameObject& object) {
    auto p = placementOf(object);
    if (!p) return std::nullopt;
    return p->corners();
}

std::optional<Rect> screenRect(const GameObject& object) {
    auto p = placementOf(object);
    if (!p) return std::nullopt;
    return p->screenRect();
}

std::optional<Vec2> screenToLocal(const GameObject& object, Vec2 screen) {
    auto p = placementOf(object);
    if (!p) return std::nullopt;
    return p->toLocal(screen);
}

// Sizes that are not positive return the rectangle unchanged, which also avoids dividing by zero.
// A square picture in a 200x100 rectangle becomes 100 wide, and pivot x 0.5 moves it right by 50,
// half of the 100 left over.
Rect fitPreservingAspect(Rect r, float pictureWidth, float pictureHeight, Vec2 pivot) {
    if (!(pictureWidth > 0 && pictureHeight > 0 && r.width > 0 && r.height > 0)) return r;
    float pictureRatio = pictureWidth / pictureHeight;
    if (r.width / r.height > pictureRatio) {
        float old = r.width;
        r.width = r.height * pictureRatio;
        r.x += (old - r.width) * pivot.x;
    } else {
        float old = r.height;
        r.height = r.width / pictureRatio;
        r.y += (old - r.height) * pivot.y;
    }
    return r;
}

}  // namespace engine
