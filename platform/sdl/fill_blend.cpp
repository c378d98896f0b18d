/*
 * Blends one colour over a rectangle of 32-bit pixels in place. With SSE2 it takes four pixels at
 * a time and leaves the last zero to three of a row to the plain loop; both round down alike, so
 * the seam doesn't show.
 */
#include "platform/sdl/fill_blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

void blendFill(uint32_t* pixels, size_t pitchBytes, int x, int y, int width, int height, FillColour colour, bool hasAlpha) {
    if (!pixels || width <= 0 || height <= 0) return;
    const unsigned a = colour.a, inva = 255 - a;
    // The colour's share is the same for each pixel, so it is worked out once. With r 255 and a
    // 128, sr is 128; an old red of 100 becomes 127 * 100 / 255 + 128 = 49 + 128 = 177.
    const unsigned sr = colour.r * a / 255, sg = colour.g * a / 255, sb = colour.b * a / 255, sa = hasAlpha ? a : 0;
    const uint32_t keep = hasAlpha ? 0xffffffffu : 0x00ffffffu;
#if defined(__SSE2__)
    // Each byte widened to 16 bits: v * inva fits, and for v * inva <= 255 * 255
    // (v + 1 + (v >> 8)) >> 8 is exactly the rounded-down v / 255.
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), scale = _mm_set1_epi16(short(inva));
    // Two pixels in memory order, blue first, to line up with the widened bytes.
    const __m128i add = _mm_setr_epi16(short(sb), short(sg), short(sr), short(sa), short(sb), short(sg), short(sr), short(sa));
    const __m128i mask = _mm_set1_epi32(int(keep));
    auto blend = [&](__m128i half) {
        half = _mm_mullo_epi16(half, scale);
        half = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(half, one), _mm_srli_epi16(half, 8)), 8);
        return _mm_add_epi16(half, add);
    };
#endif
    for (int row = y; row < y + height; ++row) {
        // The rectangle must lie inside the surface, since x and y are used unclipped. Rows are
        // stepped in bytes because the pitch may exceed the visible width.
        uint32_t* p = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + size_t(row) * pitchBytes) + x;
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= width; i += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i out = _mm_packus_epi16(blend(_mm_unpacklo_epi8(four, zero)), blend(_mm_unpackhi_epi8(four, zero)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_and_si128(out, mask));
        }
#endif
        for (; i < width; ++i) {
            const uint32_t v = p[i];
            const uint32_t r = inva * ((v >> 16) & 0xff) / 255 + sr, g = inva * ((v >> 8) & 0xff) / 255 + sg,
                           b = inva * (v & 0xff) / 255 + sb, al = inva * (v >> 24) / 255 + sa;
            p[i] = (al << 24 | r << 16 | g << 8 | b) & keep;
        }
    }
}

}  // namespace engine
