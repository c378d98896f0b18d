#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/object.h"
#include "platform/core/pixel_rect.h"
#include "platform/ui/graphic.h"

namespace engine {

// Pixels made on the CPU (a painted page, a sparkle overlay) that a drawer
// shows through a texture. Writers change rgba and say where with
// markDirty(); a drawer re-sends only what changed since the version its
// texture holds (changedSince), then calls clearDirty().
struct PixelBuffer {
    static constexpr int kMaxSide = 8192;

    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, width * 4 bytes each, straight alpha
    uint64_t version = 0;       // one more for every change
    PixelRect dirty;            // what changed since version dirtySince
    uint64_t dirtySince = 0;

    // New size, every pixel `fill` (r, g, b, a bytes). Throws
    // std::invalid_argument for a side outside 1..kMaxSide.
    void resize(int w, int h, uint32_t fillRgba = 0);
    void markDirty(const PixelRect& r);
    void markAllDirty() { markDirty({0, 0, width, height}); }
    // What a texture holding `textureVersion` must take again: nothing when it
    // is current, the dirty rectangle when it was current at the last
    // clearDirty(), else the whole buffer.
    PixelRect changedSince(uint64_t textureVersion) const;
    void clearDirty() {
        dirty = {};
        dirtySince = version;
    }
    uint8_t* pixel(int x, int y) { return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
    const uint8_t* pixel(int x, int y) const { return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
    size_t stride() const { return size_t(width) * 4; }
};

// An interface graphic showing a PixelBuffer, tinted by color. With
// preserveAspect the picture keeps the buffer's shape inside the rectangle
// and the pivot says where the spare room goes, as for Image.
class RawImage : public Graphic {
public:
    std::shared_ptr<PixelBuffer> buffer;
    bool preserveAspect = true;

    // Where the picture lands inside `rect` (the placement's own rectangle);
    // the whole rectangle without a buffer or preserveAspect.
    Rect pictureRect(const Rect& rect) const;

    static void describe(Describe<RawImage>& d) {
        describeGraphic(d);
        d.field("preserveAspect", &RawImage::preserveAspect);
    }
};

// A picture a camera lays over what it drew (a full-screen effect made on the
// CPU): the drawer stretches the overlay over the camera's pixel rectangle
// after the camera's sprites, with its alpha scaled by overlayMix().
class CameraOverlay : public Component {
public:
    virtual std::shared_ptr<PixelBuffer> overlay() const = 0;
    virtual float overlayMix() const = 0;
};

}  // namespace engine
