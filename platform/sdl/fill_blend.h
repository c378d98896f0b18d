#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// A plain colour blended over a rectangle of 32-bit pixels (0xAARRGGBB in a
// uint32, or 0x00RRGGBB without alpha), with the very arithmetic of SDL's
// software renderer: each channel c becomes c * (255 - a) / 255 + colour * a / 255,
// every division rounded down; alpha likewise when the pixels have it, else 0.
// Four pixels at a time where the processor has SSE2 (a full-screen dimming of
// the studio is then a fraction of a millisecond).
struct FillColour {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};
void blendFill(uint32_t* pixels, size_t pitchBytes, int x, int y, int width, int height, FillColour colour, bool hasAlpha);

}  // namespace engine
