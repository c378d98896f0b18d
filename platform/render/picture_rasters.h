#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/render/frame_aged_cache.h"
#include "platform/render/raster_size.h"

namespace engine {

// One picture's rasters, one per size in use, each stamped with the frame it
// was last drawn in (a back end's picture cache holds one of these a file).
class PictureRasters {
public:
    struct Raster {
        TextureRef ref;
        Vec2 scale{1, 1};  // of the picture's native size
    };

    // The raster within a pixel of width x height on both axes (the nearest), stamped; null when none.
    const TextureRef* withinAPixel(int width, int height, uint64_t frame) {
        return pick(frame, [&](const Raster& r, float& distance) {
            const int dx = std::abs(r.ref.width - width), dy = std::abs(r.ref.height - height);
            distance = float(dx + dy);
            return dx <= 1 && dy <= 1;
        });
    }
    // The raster nearest `scale` that still serves it on both axes (rasterServes), stamped; null when none.
    const TextureRef* nearestServing(Vec2 scale, uint64_t frame) {
        return pick(frame, [&](const Raster& r, float& distance) {
            distance = std::abs(std::log(r.scale.x / scale.x)) + std::abs(std::log(r.scale.y / scale.y));
            return rasterServes(r.scale.x, scale.x) && rasterServes(r.scale.y, scale.y);
        });
    }
    // The raster nearest `scale` however far, stamped; null when the picture has none. It
    // serves, stretched, while the size wanted is being made elsewhere.
    const TextureRef* nearest(Vec2 scale, uint64_t frame) {
        return pick(frame, [&](const Raster& r, float& distance) {
            distance = std::abs(std::log(r.scale.x / scale.x)) + std::abs(std::log(r.scale.y / scale.y));
            return true;
        });
    }
    const TextureRef& add(TextureRef ref, Vec2 scale, uint64_t frame) { return rasters_.insert(keyOf(ref), Raster{ref, scale}, frame).ref; }

    FrameAgedCache<uint64_t, Raster>& all() { return rasters_; }
    const FrameAgedCache<uint64_t, Raster>& all() const { return rasters_; }
    size_t size() const { return rasters_.size(); }
    static uint64_t keyOf(const TextureRef& ref) { return uint64_t(uint32_t(ref.width)) << 32 | uint32_t(ref.height); }

private:
    template <class Fits>
    const TextureRef* pick(uint64_t frame, Fits&& fits) {
        const Raster* best = nullptr;
        float bestDistance = 0;
        rasters_.forEach([&](uint64_t, const Raster& r, uint64_t) {
            float distance = 0;
            if (fits(r, distance) && (!best || distance < bestDistance)) best = &r, bestDistance = distance;
        });
        return best ? &rasters_.find(keyOf(best->ref), frame)->ref : nullptr;
    }

    FrameAgedCache<uint64_t, Raster> rasters_;
};

}  // namespace engine
