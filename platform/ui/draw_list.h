#pragma once

#include <vector>

#include "platform/ui/layout.h"

namespace engine {

class Canvas;
class Engine;
class Graphic;

// A clipping rectangle: a scroll view's viewport, or a camera canvas's
// screen area. `parent` is the enclosing clip (-1 for none); a point must be
// inside the whole chain to be seen.
struct UiClip {
    UiPlacement placement;
    int parent = -1;
    const GameObject* object = nullptr;  // null for a canvas's screen area
};

struct UiDrawItem {
    Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;  // the root canvas
    UiPlacement placement;
    int clip = -1;  // innermost clip, index into clips()
};

// The live graphics of the active canvases in drawing order: canvases by
// sortingOrder (hierarchy order among equals), inside a canvas parents
// before children and later siblings over earlier ones. The drawer and the
// pointer raycast both use it, so what is hit is what is seen on top.
// Pointers stay valid until objects change; rebuild each frame. Rebuilding
// reuses the lists' storage.
class UiDrawList {
public:
    void rebuild(Engine& engine);
    const std::vector<UiDrawItem>& items() const { return items_; }
    const std::vector<UiClip>& clips() const { return clips_; }
    // Inside every clip of the chain starting at `clip`.
    bool visibleAt(int clip, Vec2 screen) const;
    // The topmost live graphic with raycastTarget whose rectangle (rotation
    // included) covers the point and is not clipped away there; null if none.
    Graphic* raycast(Vec2 screen) const;

private:
    struct ViewportLink;
    void visit(GameObject& o, const Canvas& canvas, const UiPlacement& place, int clip, const ViewportLink* viewports);
    std::vector<const Canvas*> canvases_;
    std::vector<UiDrawItem> items_;
    std::vector<UiClip> clips_;
};

}  // namespace engine
