#pragma once

#include <cstddef>
#include <cstdint>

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

// Where a driver wants a raster of each size a picture holds
// (RenderDriver::rastersAtDrawnSize), a raster serves draws within a pixel of
// its size, snapped onto it. While a picture's drawn size keeps changing (it
// was rasterised less than kRasterSettleFrames ago), the nearest raster
// within 25% of the size on both axes serves (rasterServes), stretched,
// rather than one raster a frame; once the size holds, it gets its own.
constexpr uint64_t kRasterSettleFrames = 15;
// Whether a raster `raster` pixels long is drawn one texel per pixel for a
// draw `drawn` pixels long: within a pixel of the whole-pixel size drawn.
bool rasterFits(int raster, float drawn);
// The rasters of pictures are let go, least recently drawn first, past this
// many bytes (those drawn in the current frame and the one before stay).
constexpr size_t kPictureBudgetBytes = size_t(40) << 20;
// A picture this many pixels or larger, drawn for the first time with background
// rasters, is first drawn from a quarter-size raster (a 16th of the pixels).
constexpr int kPreviewPixels = 512 * 512;
// The longest side of a picture raster; one drawn larger is drawn from a raster this size.
constexpr int kMaxRasterSide = 4096;

}  // namespace engine
