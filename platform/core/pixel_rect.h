#pragma once

#include <cstdint>

namespace engine {

// A pixel rectangle in a buffer or on a target: x right, y down from the top
// row. Empty when w or h is not positive.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
    int64_t area() const { return int64_t(w) * h; }
    PixelRect united(const PixelRect& o) const;
    // The part inside a width x height buffer.
    PixelRect clippedTo(int width, int height) const;
    bool operator==(const PixelRect&) const = default;
};

// The pixels both hold (empty, at the overlap's corner, when none).
PixelRect intersect(const PixelRect& a, const PixelRect& b);
bool contains(const PixelRect& outer, const PixelRect& inner);

}  // namespace engine
