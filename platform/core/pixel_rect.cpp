/*
 * Integer rectangle arithmetic on half-open spans: x + w and y + h are the first column and row
 * outside, so widths come from plain subtraction.
 */
#include "platform/core/pixel_rect.h"

#include <algorithm>

namespace engine {

PixelRect PixelRect::united(const PixelRect& o) const {
    // An empty rectangle adds nothing, wherever it lies; otherwise its position would stretch the
    // result.
    if (empty()) return o;
    if (o.empty()) return *this;
    int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::clippedTo(int width, int height) const {
    if (empty()) return {};
    // 64-bit sums: a rectangle near the int limits must not wrap round.
    int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    int64_t x1 = std::min<int64_t>(int64_t(x) + w, width), y1 = std::min<int64_t>(int64_t(y) + h, height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Clamping keeps sizes from going negative: {0, 0, 10, 10} and {20, 5, 4, 4} give {20, 5, 0,
    // 4}.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace engine
