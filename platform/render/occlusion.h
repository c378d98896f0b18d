#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/pixel_rect.h"

namespace engine {

// The whole pixels a rectangle of float corners may touch, with a pixel to
// spare for a device's rounding.
PixelRect pixelsAround(float x0, float y0, float x1, float y1);

// Decides, walking a frame's draws from the last back, which of them later
// opaque draws hide: a draw all of whose pixels lie under one of them is left
// out, and a draw that may be drawn in parts ("exact": any part of it drawn
// alone gives the same pixels) and of which they cover a good part is drawn
// only in the parts left over. What is left, drawn in order, gives the pixels
// of drawing everything.
class Occlusion {
public:
    // Later opaque draws are remembered up to this many rectangles, the largest.
    static constexpr size_t kMaxCovers = 8;
    // A partly covered draw is drawn in at most this many parts, and only when
    // that leaves out this many pixels or more.
    static constexpr size_t kMaxParts = 16;
    static constexpr int64_t kMinSavedPixels = 4096;

    enum class Seen { Hidden, Whole, InParts };

    // Forgets the covers: a new walk begins.
    void reset() { covers_.clear(); }
    // The next draw back: `bounds` the pixels it may touch; `covers` whether
    // every one of them ends opaque and owes nothing to what was below. When
    // InParts, parts() holds them until the next call.
    Seen look(const PixelRect& bounds, bool exact, bool covers);
    const std::vector<PixelRect>& parts() const { return parts_; }

private:
    bool visibleParts(const PixelRect& bounds);

    std::vector<PixelRect> covers_;
    std::vector<PixelRect> coverOrder_;  // visibleParts': covers_, the largest first
    std::vector<PixelRect> parts_, next_;
};

}  // namespace engine
