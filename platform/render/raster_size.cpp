#include "platform/render/raster_size.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec2 drawnScales(Vec2 native, Vec2 drawn) {
    auto usable = [](float v) { return std::isfinite(v) && v > 0; };
    float sx = native.x > 0 ? std::abs(drawn.x) / native.x : 0;
    float sy = native.y > 0 ? std::abs(drawn.y) / native.y : 0;
    if (!usable(sx)) sx = usable(sy) ? sy : 1;
    if (!usable(sy)) sy = sx;
    return {sx, sy};
}

bool rasterServes(float rasterScale, float drawn) {
    // The small allowance keeps an exact 25% change on the serving side despite rounding.
    float ratio = drawn / rasterScale;
    // Both directions count: a raster made at 1 serves drawn scales from 0.8 (0.8 * 1.25 = 1) up
    // to 1.25.
    return ratio <= kRasterTolerance * 1.0001f && ratio * kRasterTolerance * 1.0001f >= 1;
}

void rasterSize(Vec2 native, Vec2 scale, int maxSide, int& width, int& height) {
    double w = std::max(1.0, double(native.x) * scale.x), h = std::max(1.0, double(native.y) * scale.y);
    double big = std::max(w, h);
    // One factor shrinks both sides: 4000x1000 with maxSide 2000 becomes 2000x500.
    if (big > maxSide) {
        w *= maxSide / big;
        h *= maxSide / big;
    }
    width = std::clamp(int(std::lround(w)), 1, maxSide);
    height = std::clamp(int(std::lround(h)), 1, maxSide);
}

// The same rule the raster pick follows (PictureRasters::withinAPixel of the
// whole-pixel size asked for): a draw a raster was picked for is never stretched.
bool rasterFits(int raster, float drawn) { return std::abs(raster - int(std::lround(std::abs(drawn)))) <= 1; }

}  // namespace engine
