/*
 * Tracks how far a drawer's texture has fallen behind pixels written on the CPU, and fits the
 * picture into its rectangle. Writes raise the version and grow one dirty rectangle;
 * changedSince() compares a texture's version with these to pick the smallest area it can vouch
 * for.
 */
#include "platform/ui/raw_image.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/ui/layout.h"

namespace engine {

void PixelBuffer::resize(int w, int h, uint32_t fillRgba) {
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
        throw std::invalid_argument("pixel buffer size " + std::to_string(w) + "x" + std::to_string(h) + " is not between 1 and " +
                                    std::to_string(kMaxSide));
    width = w;
    height = h;
    rgba.resize(size_t(w) * size_t(h) * 4);
    const uint8_t bytes[4] = {uint8_t(fillRgba >> 24), uint8_t(fillRgba >> 16), uint8_t(fillRgba >> 8), uint8_t(fillRgba)};
    for (size_t i = 0; i < rgba.size(); i += 4) std::copy(bytes, bytes + 4, rgba.begin() + std::ptrdiff_t(i));
    // A new size means a new texture: nothing of the old one carries over.
    ++version;
    dirty = {0, 0, w, h};
    dirtySince = 0;
}

void PixelBuffer::markDirty(const PixelRect& r) {
    // Clipping comes first, so a mark wholly outside the buffer leaves the version alone.
    PixelRect c = r.clippedTo(width, height);
    if (c.empty()) return;
    dirty = dirty.united(c);
    ++version;
}

PixelRect PixelBuffer::changedSince(uint64_t textureVersion) const {
    if (textureVersion == version) return {};
    // Cleared at version 5 and marked twice gives version 7: a texture at 5 takes dirty, one at 6
    // everything.
    if (textureVersion == dirtySince) return dirty.clippedTo(width, height);
    return {0, 0, width, height};
}

Rect RawImage::pictureRect(const Rect& rect) const {
    const PixelBuffer* b = buffer.get();
    if (!preserveAspect || !b) return rect;
    return fitPreservingAspect(rect, float(b->width), float(b->height), gameObject().rect ? gameObject().rect->pivot : Vec2{0.5f, 0.5f});
}

}  // namespace engine
