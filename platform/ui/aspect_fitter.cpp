#include "platform/ui/aspect_fitter.h"

#include <cmath>

#include "platform/ui/layout.h"

namespace engine {

void AspectRatioFitter::fit() {
    GameObject& o = gameObject();
    if (aspectMode == AspectMode::None || !o.rect || !o.parent() || !(aspectRatio > 0) || !std::isfinite(aspectRatio)) return;
    auto parent = placementOf(*o.parent());
    if (!parent) return;
    RectTransform& r = *o.rect;
    // The anchors' box in the parent, which the rectangle fills when sizeDelta is zero.
    Vec2 box{parent->rect.width * (r.anchorMax.x - r.anchorMin.x), parent->rect.height * (r.anchorMax.y - r.anchorMin.y)};
    if (!(box.x > 0 && box.y > 0)) return;
    bool boxWider = box.x / box.y > aspectRatio;
    // Envelope: the box's wider side decides; fit: its narrower one.
    bool widthDecides = (aspectMode == AspectMode::EnvelopeParent) == boxWider;
    Vec2 size = widthDecides ? Vec2{box.x, box.x / aspectRatio} : Vec2{box.y * aspectRatio, box.y};
    r.sizeDelta = {size.x - box.x, size.y - box.y};
}

}  // namespace engine
