#include "platform/render/render_front_end.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/log/log.h"
#include "platform/render/raster_cache.h"
#include "platform/scene/assets.h"

namespace engine {

namespace {

constexpr int kMaxFontPixels = 512;

bool usablePixels(const PixelView& p, int maxSide, std::string* error) {
    if (!p.rgba || p.width <= 0 || p.height <= 0 || p.stride < size_t(p.width) * 4 || p.stride > size_t(INT32_MAX)) {
        if (error) *error = "no pixels, or rows shorter than the width";
        return false;
    }
    if (p.width > maxSide || p.height > maxSide) {
        if (error)
            *error = std::to_string(p.width) + "x" + std::to_string(p.height) + " is larger than the device's textures (" +
                     std::to_string(maxSide) + ")";
        return false;
    }
    return true;
}

}  // namespace

bool rasterFits(int raster, float drawn) { return std::abs(float(raster) - std::abs(drawn)) <= 1.0f; }

RenderFrontEnd::~RenderFrontEnd() = default;

void RenderFrontEnd::setRasterCache(std::unique_ptr<RasterDiskCache> cache) { rasterCache_ = std::move(cache); }

void RenderFrontEnd::setDeviceTextureSide(int pixels) {
    deviceSide_ = std::max(1, pixels);
    rasterSide_ = std::min(deviceSide_, kMaxRasterSide);
}

void RenderFrontEnd::setRasterSideLimit(int pixels) { rasterSide_ = std::clamp(pixels, 1, std::min(deviceSide_, kMaxRasterSide)); }

void RenderFrontEnd::warnOnce(const std::string& key, const std::string& message) {
    if (!warned_.insert(key).second) return;
    if (log_)
        log_->error(message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}

// ---- texture ids ---------------------------------------------------------

TextureId RenderFrontEnd::newTexture(TextureKind kind, int width, int height) {
    TextureId id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        slots_.push_back({});
        id = TextureId(slots_.size());
    }
    slots_[id - 1] = Slot{width, height, kind, true};
    return id;
}

// An id the driver made nothing under.
void RenderFrontEnd::freeId(TextureId id) {
    slots_[id - 1] = Slot{};
    freeIds_.push_back(id);
}

void RenderFrontEnd::dropTexture(TextureId id) {
    if (!slotOf(id)) return;
    destroyTexture(id);
    freeId(id);
}

// ---- frame ---------------------------------------------------------------

void RenderFrontEnd::beginFrame() { startFrame(); }

void RenderFrontEnd::endFrame() {
    finishFrame();
    ++frame_;
    if (frame_ % kEvictEvery == 0) evictUnused();
}

void RenderFrontEnd::evictUnused() {
    texts_.evict(frame_, kTextKeepFrames, [&](TextureRef& ref) { dropTexture(ref.id); });
    // Rasters of sizes no longer drawn.
    for (auto& [file, entry] : pictures_)
        entry.rasters.all().evict(frame_, kPictureKeepFrames, [&](PictureRasters::Raster& r) {
            pictureBytes_ -= size_t(r.ref.width) * size_t(r.ref.height) * 4;
            dropTexture(r.ref.id);
        });
    letGoUnused();
}

void RenderFrontEnd::keepWithinBudget() {
    while (pictureBytes_ > pictureBudget_) {
        PictureEntry* oldestEntry = nullptr;
        uint64_t oldestKey = 0, oldestUse = 0;
        for (auto& file : pictures_) {
            PictureEntry& entry = file.second;  // a name of its own: clang 14 cannot capture a structured binding
            entry.rasters.all().forEach([&](uint64_t key, const PictureRasters::Raster&, uint64_t lastUsed) {
                if (lastUsed + 1 >= frame_) return;  // on screen now, or in the frame before
                if (!oldestEntry || lastUsed < oldestUse) oldestEntry = &entry, oldestKey = key, oldestUse = lastUsed;
            });
        }
        if (!oldestEntry) return;
        oldestEntry->rasters.all().eraseIf([&](uint64_t key, const PictureRasters::Raster&, uint64_t) { return key == oldestKey; },
                                           [&](PictureRasters::Raster& r) {
                                               pictureBytes_ -= size_t(r.ref.width) * size_t(r.ref.height) * 4;
                                               dropTexture(r.ref.id);
                                           });
    }
}

// ---- pictures ------------------------------------------------------------

bool RenderFrontEnd::PictureEntry::Asked::has(int w, int h) const {
    for (int i = 0; i < count; ++i)
        if (sizes[size_t(i)] == std::pair(w, h)) return true;
    return false;
}

TextureRef RenderFrontEnd::picture(const Sprite& sprite, Vec2 drawnSize) {
    PictureEntry& entry = pictures_[sprite.fullPath];
    if (entry.failed) return {};
    Vec2 native{float(sprite.width), float(sprite.height)};
    if (!(native.x > 0 && native.y > 0)) native = {std::max(1.0f, std::abs(drawnSize.x)), std::max(1.0f, std::abs(drawnSize.y))};
    const Vec2 scale = drawnScales(native, drawnSize);

    int rw = 0, rh = 0;
    rasterSize(native, scale, rasterSide_, rw, rh);
    // Moving: lately it was drawn at a size the frame before had not (the studio's zoom).
    if (entry.askedNow.frame != frame_) {
        entry.askedBefore = entry.askedNow.frame + 1 == frame_ ? entry.askedNow : PictureEntry::Asked{};
        entry.askedNow = PictureEntry::Asked{frame_};
    }
    if (entry.askedBefore.count > 0 && !entry.askedBefore.has(rw, rh)) {
        entry.resized = true;
        entry.resizedFrame = frame_;
    }
    if (entry.askedNow.count < int(entry.askedNow.sizes.size()) && !entry.askedNow.has(rw, rh))
        entry.askedNow.sizes[size_t(entry.askedNow.count++)] = {rw, rh};
    const bool moving = entry.resized && frame_ - entry.resizedFrame < kRasterSettleFrames;
    // A raster of this size, within a pixel: drawn one texel per pixel.
    if (const TextureRef* exact = entry.rasters.withinAPixel(rw, rh, frame_)) return *exact;
    // While the size keeps changing from frame to frame, the nearest raster
    // near enough on both axes, stretched. Two sizes in one frame are two
    // drawings of the picture: each gets its raster at once.
    const bool settling = entry.made && entry.madeFrame != frame_ && frame_ - entry.madeFrame < kRasterSettleFrames;
    if (settling || moving)
        if (const TextureRef* near = entry.rasters.nearestServing(scale, frame_)) return *near;

    // A raster made while the size keeps changing (the studio's zoom) is one of
    // a passing series: kept in memory, not written to the disk cache (a level
    // wrote some 900 MB there). The sizes a picture holds are kept there.
    PictureRequest request{sprite, native, rw, rh, !settling && !moving};
    // Drawn larger than a raster may be: a driver may stretch its on-screen part once.
    request.capped = std::max(double(native.x) * scale.x, double(native.y) * scale.y) > double(rasterSide_) + 1;
    const TextureId id = newTexture(TextureKind::Picture, rw, rh);
    ++pictureLoads_;
    std::string why;
    if (!makePicture(id, request, why)) {
        freeId(id);
        entry.failed = true;
        warnOnce("picture:" + sprite.fullPath, "cannot draw picture " + (sprite.file.empty() ? sprite.fullPath : sprite.file) + ": " + why +
                                                   " (a magenta placeholder is drawn)");
        return {};
    }
    entry.made = true;
    entry.madeFrame = frame_;
    pictureBytes_ += size_t(rw) * size_t(rh) * 4;
    const TextureRef ref = entry.rasters.add({id, rw, rh}, scale, frame_);
    keepWithinBudget();
    return ref;
}

// ---- text ----------------------------------------------------------------

TextureRef RenderFrontEnd::text(const TextStyle& style, std::string_view utf8) {
    if (utf8.empty()) return {};
    TextStyle inRange = style;
    inRange.pixelSize = std::clamp(style.pixelSize, 1, kMaxFontPixels);
    inRange.wrapWidth = std::max(0, style.wrapWidth);
    std::string key = textCacheKey(style.font, inRange.pixelSize, inRange.wrapWidth, style.align, utf8);
    if (const TextureRef* known = texts_.find(key, frame_)) return *known;
    const TextureId id = newTexture(TextureKind::Text, 0, 0);
    TextureRef ref;
    int w = 0, h = 0;
    ++textRenders_;
    if (makeText(id, inRange, std::string(utf8), w, h) && w > 0 && h > 0) {
        slots_[id - 1].width = w;
        slots_[id - 1].height = h;
        ref = {id, w, h};
    } else {
        freeId(id);
    }
    return texts_.insert(std::move(key), ref, frame_);
}

// ---- textures of CPU pixels ----------------------------------------------

TextureRef RenderFrontEnd::createTexture(const PixelView& pixels, TextureFilter filter, std::string* error) {
    if (!usablePixels(pixels, deviceSide_, error)) return {};
    const TextureId id = newTexture(TextureKind::Pixels, pixels.width, pixels.height);
    std::string why;
    if (!makePixels(id, pixels, filter, why)) {
        freeId(id);
        if (error) *error = why;
        return {};
    }
    return {id, pixels.width, pixels.height};
}

const RenderFrontEnd::Slot* RenderFrontEnd::pixelSlot(TextureId id, std::string* error) const {
    const Slot* s = slotOf(id);
    if (!s || s->kind != TextureKind::Pixels) {
        if (error) *error = "texture " + std::to_string(id) + " is not a pixel texture";
        return nullptr;
    }
    return s;
}

bool RenderFrontEnd::updateTexture(TextureId id, int x, int y, const PixelView& pixels, std::string* error) {
    const Slot* s = pixelSlot(id, error);
    if (!s || !usablePixels(pixels, deviceSide_, error)) return false;
    if (x < 0 || y < 0 || pixels.width > s->width - x || pixels.height > s->height - y) {
        if (error) *error = "the area does not fit the texture";
        return false;
    }
    std::string why;
    if (!updatePixels(id, x, y, pixels, why)) {
        if (error) *error = why;
        return false;
    }
    return true;
}

// Pictures and text are the caches' own.
void RenderFrontEnd::releaseTexture(TextureId id) {
    if (pixelSlot(id, nullptr)) dropTexture(id);
}

RenderFrontEnd::Stats RenderFrontEnd::stats() const {
    Stats s;
    for (auto& [file, entry] : pictures_) s.pictures += entry.rasters.size();
    s.texts = texts_.size();
    s.pictureLoads = pictureLoads_;
    s.pictureBytes = pictureBytes_;
    s.textRenders = textRenders_;
    addDriverStats(s);
    return s;
}

}  // namespace engine
