/*
 * Integer rectangle arithmetic on half-open boxes: right() and bottom() lie one past the last
 * pixel. Union and containment both treat an empty rectangle as covering nothing, wherever its x
 * and y are.
 */
#pragma once

#include <algorithm>

namespace engine::paint {

// Pixel rectangle on a page; w or h <= 0 means empty.
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    constexpr bool empty() const { return w <= 0 || h <= 0; }
    constexpr int right() const { return x + w; }
    constexpr int bottom() const { return y + h; }

    // Skipping empties keeps a default Rect at 0, 0 from stretching the union to the page's
    // corner.
    constexpr Rect united(const Rect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        const int nx = std::min(x, o.x);
        const int ny = std::min(y, o.y);
        return {nx, ny, std::max(right(), o.right()) - nx, std::max(bottom(), o.bottom()) - ny};
    }

    constexpr bool contains(const Rect& o) const {
        return o.empty() || (!empty() && o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom());
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine::paint
