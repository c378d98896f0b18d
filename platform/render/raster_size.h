#pragma once

#include "platform/core/math.h"

namespace engine {

// Pictures are rasterised at the size they are drawn (SVG art sharp at any
// size; both kinds then blit one texel per pixel, the software renderer's
// fast path), and a raster serves while the drawn size stays within 25% of
// it on both axes; past that a new one is made.
constexpr float kRasterTolerance = 1.25f;
// Drawn size over native size, per axis; an axis that cannot be told takes the other's (or 1).
Vec2 drawnScales(Vec2 nativeSize, Vec2 drawnSize);
// Whether a raster made at rasterScale still serves a picture drawn at drawn (one axis).
bool rasterServes(float rasterScale, float drawn);
// The raster size for scales, kept within [1, maxSide] per side (shrunk with its shape).
void rasterSize(Vec2 nativeSize, Vec2 scale, int maxSide, int& width, int& height);

}  // namespace engine
