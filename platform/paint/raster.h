#pragma once

#include <algorithm>
#include <cmath>

namespace engine::paint {

// Rasterises the set of pixels whose centre (i + 0.5, j + 0.5) lies within
// `radius` of the segment a-b: a brush dab dragged along the segment, or one
// piece of a round-capped outline. Calls fn(y, x0, x1) with x1 exclusive for
// every covered row, clipped to a width x height page. The shape is convex, so
// each row is one interval and is solved exactly instead of testing a box.
template <class Fn>
void forEachCapsuleSpan(double ax, double ay, double bx, double by, double radius, int width, int height, Fn&& fn) {
    if (!(std::isfinite(ax) && std::isfinite(ay) && std::isfinite(bx) && std::isfinite(by) && std::isfinite(radius)) || radius < 0.0 ||
        width <= 0 || height <= 0) {
        return;
    }
    const double r2 = radius * radius;
    const double dx = bx - ax;
    const double dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    const double len = std::sqrt(len2);

    const double top = std::min(ay, by) - radius - 0.5;
    const double bottom = std::max(ay, by) + radius - 0.5;
    const int y0 = static_cast<int>(std::clamp(std::ceil(top), 0.0, static_cast<double>(height)));
    const int y1 = static_cast<int>(std::clamp(std::floor(bottom), -1.0, height - 1.0));

    for (int y = y0; y <= y1; ++y) {
        const double py = y + 0.5;
        double lo = INFINITY;
        double hi = -INFINITY;
        auto addDisc = [&](double cx, double cy) {
            const double ey = py - cy;
            const double rest = r2 - ey * ey;
            if (rest < 0.0) return;
            const double h = std::sqrt(rest);
            lo = std::min(lo, cx - h);
            hi = std::max(hi, cx + h);
        };
        addDisc(ax, ay);
        addDisc(bx, by);
        if (len2 > 0.0) {
            // The band between the caps: projection onto the segment in [0, 1]
            // and perpendicular distance within radius, both linear in x.
            double bandLo = -INFINITY;
            double bandHi = INFINITY;
            auto clampLinear = [&](double k, double minV, double maxV) {
                if (k > 0.0) {
                    bandLo = std::max(bandLo, minV / k);
                    bandHi = std::min(bandHi, maxV / k);
                } else if (k < 0.0) {
                    bandLo = std::max(bandLo, maxV / k);
                    bandHi = std::min(bandHi, minV / k);
                } else if (minV > 0.0 || maxV < 0.0) {
                    bandLo = INFINITY;
                }
            };
            const double ey = py - ay;
            clampLinear(dx, -ey * dy, len2 - ey * dy);
            clampLinear(dy, ey * dx - radius * len, ey * dx + radius * len);
            if (bandLo <= bandHi) {
                lo = std::min(lo, ax + bandLo);
                hi = std::max(hi, ax + bandHi);
            }
        }
        if (!(lo <= hi)) continue;
        const double first = std::clamp(std::ceil(lo - 0.5), 0.0, static_cast<double>(width));
        const double last = std::clamp(std::floor(hi - 0.5), -1.0, width - 1.0);
        if (first > last) continue;
        fn(y, static_cast<int>(first), static_cast<int>(last) + 1);
    }
}

}  // namespace engine::paint
