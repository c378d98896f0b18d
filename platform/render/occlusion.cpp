#include "platform/render/occlusion.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelRect pixelsAround(float x0, float y0, float x1, float y1) {
    auto lo = [](float v) { return int(std::clamp(std::floor(v) - 1.0f, -1e8f, 1e8f)); };
    auto hi = [](float v) { return int(std::clamp(std::ceil(v) + 1.0f, -1e8f, 1e8f)); };
    PixelRect r{lo(x0), lo(y0), 0, 0};
    r.w = hi(x1) - r.x;
    r.h = hi(y1) - r.y;
    return r;
}

Occlusion::Seen Occlusion::look(const PixelRect& bounds, bool exact, bool covers) {
    if (std::any_of(covers_.begin(), covers_.end(), [&](const PixelRect& r) { return contains(r, bounds); })) return Seen::Hidden;
    Seen seen = Seen::Whole;
    // Partly covered (the room around a panel): only the parts left over.
    if (exact && visibleParts(bounds)) {
        if (parts_.empty()) return Seen::Hidden;
        seen = Seen::InParts;
    }
    if (!covers) return seen;
    if (covers_.size() < kMaxCovers) {
        covers_.push_back(bounds);
    } else {
        auto smallest =
            std::min_element(covers_.begin(), covers_.end(), [](const PixelRect& a, const PixelRect& b) { return a.area() < b.area(); });
        if (smallest->area() < bounds.area()) *smallest = bounds;
    }
    return seen;
}

// Whether the covers hide enough of `bounds` to draw it in parts; the parts
// they leave are then in parts_ (none: all of it is covered).
bool Occlusion::visibleParts(const PixelRect& bounds) {
    parts_.assign(1, bounds);
    bool split = false;
    // The largest first: a panel inside a larger backdrop then cuts nothing more.
    coverOrder_.assign(covers_.begin(), covers_.end());
    std::sort(coverOrder_.begin(), coverOrder_.end(), [](const PixelRect& a, const PixelRect& b) { return a.area() > b.area(); });
    for (const PixelRect& cover : coverOrder_) {
        next_.clear();
        for (const PixelRect& r : parts_) {
            const PixelRect both = intersect(r, cover);
            if (both.empty()) {
                next_.push_back(r);
                continue;
            }
            split = true;
            // What is left of r: the bands above and below the cover, and the parts beside it.
            if (both.y > r.y) next_.push_back({r.x, r.y, r.w, both.y - r.y});
            if (both.y + both.h < r.y + r.h) next_.push_back({r.x, both.y + both.h, r.w, r.y + r.h - both.y - both.h});
            if (both.x > r.x) next_.push_back({r.x, both.y, both.x - r.x, both.h});
            if (both.x + both.w < r.x + r.w) next_.push_back({both.x + both.w, both.y, r.x + r.w - both.x - both.w, both.h});
        }
        if (next_.size() > kMaxParts) return false;  // not worth the calls
        parts_.swap(next_);
    }
    if (!split) return false;
    int64_t left = 0;
    for (const PixelRect& r : parts_) left += r.area();
    return bounds.area() - left >= kMinSavedPixels;
}

}  // namespace engine
