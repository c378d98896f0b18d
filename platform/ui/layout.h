#pragma once

#include <array>
#include <optional>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {

class Camera;
class Canvas;

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 applyLinear(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // (*this)(inner(p)): inner runs first.
    Affine2 operator*(const Affine2& inner) const;
    // Empty when the map squashes the plane (a zero scale somewhere).
    std::optional<Affine2> inverse() const;

    static Affine2 translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Scale, then rotate (degrees about z), then move: a transform's local-to-parent map.
    static Affine2 trs(Vec2 t, float degrees, Vec2 s);
};

// Where an interface object is: its rectangle in its own units, relative to
// its pivot (as the transform sees it), and the map from those units to screen pixels.
struct UiPlacement {
    Rect rect;
    Affine2 toScreen;

    // Lower-left, upper-left, upper-right, lower-right, in screen pixels.
    std::array<Vec2, 4> corners() const;
    // The axis-aligned screen rectangle around the corners.
    Rect screenRect() const;
    // The screen point in own units (relative to the pivot); empty for a squashed object.
    std::optional<Vec2> toLocal(Vec2 screen) const;
    // Whether the (possibly rotated) rectangle covers the screen point, edges included.
    bool contains(Vec2 screen) const;
};

// A canvas's root: its placement, the scale factor used (reference units to
// pixels; 1 for world-space canvases) and the screen area it draws into.
struct CanvasLayout {
    const Canvas* canvas = nullptr;
    UiPlacement root;
    float scaleFactor = 1;
    Rect screenArea;
};

// Scale for a screen area of `size` pixels laid out at `reference` units:
// 2 ^ lerp(log2(w / refW), log2(h / refH), match). 1 when a size is not positive.
float scaleWithScreenSize(Vec2 size, Vec2 reference, float matchWidthOrHeight);
// A screen canvas's scale for an area of `size` pixels, by its screenMatchMode:
// the blend above, the smaller ratio (Expand) or the larger (Shrink).
float canvasScaleFor(const Canvas& canvas, Vec2 size);

// The outermost Canvas on the object or its ancestors (the one that lays the tree out), or null.
Canvas* rootCanvasOf(const GameObject& object);

// The root placement of a canvas for the current screen. ScreenSpaceOverlay
// fills the screen; ScreenSpaceCamera fills its camera's pixel rectangle (or
// the screen without a live camera); WorldSpace uses the canvas object's own
// rectangle in world units through its camera (worldCamera, else the main
// camera), and is empty without one.
std::optional<CanvasLayout> layoutCanvas(const Canvas& canvas);

// A child's placement inside its parent's. Objects without a rectangle fill
// their parent's rectangle, their origin moved by localPosition. A rectangle
// with `safeArea` takes its anchors in the part of the parent inside the
// screen's safe area (ScreenInfo::safeArea).
UiPlacement placeChild(const UiPlacement& parent, const GameObject& child);
// The part of a placed rectangle (in its own units) that lies inside the
// screen rectangle `safe`; the whole rectangle when it lies wholly inside,
// and when it cannot be mapped back (a squashed or rotated placement).
Rect safePartOf(const UiPlacement& placement, Rect safe);

// An object's placement under its canvas (the object itself may be the
// canvas); empty when it is under no canvas or the canvas cannot be placed.
// Walks up to the canvas; a drawer going down the tree should use placeChild.
std::optional<UiPlacement> placementOf(const GameObject& object);

std::optional<std::array<Vec2, 4>> screenCorners(const GameObject& object);
std::optional<Rect> screenRect(const GameObject& object);
// The part of `rect` a picture of that shape fills when it keeps its aspect:
// one side shrinks, and the pivot says where the rest of the space goes.
Rect fitPreservingAspect(Rect rect, float pictureWidth, float pictureHeight, Vec2 pivot);
// Screen point to a point in the object's rectangle units, relative to its pivot.
std::optional<Vec2> screenToLocal(const GameObject& object, Vec2 screen);

// A transform chain's local-to-world map in x and y.
Affine2 localToWorldMap(const GameObject& object);
// An orthographic camera's world-to-screen map (empty for a camera with no pixels).
std::optional<Affine2> worldToScreenMap(const Camera& camera);

}  // namespace engine
