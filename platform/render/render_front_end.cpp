#include "platform/render/render_front_end.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/log/log.h"
#include "platform/render/raster_cache.h"
#include "platform/scene/assets.h"

namespace engine {

namespace {

constexpr int kMaxFontPixels = 512;

bool endsWithNoCase(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

// A safe font name: a file name among the fonts, nothing that walks out of their folder.
bool plainFontName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char ch : name)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_')) return false;
    return true;
}

}  // namespace

RenderFrontEnd::RenderFrontEnd(std::unique_ptr<RenderDriver> driver, Log* log) : driver_(std::move(driver)), log_(log) {
    rasterSideLimit_ = std::min(kMaxRasterSide, driver_->maxTextureSide());
    rastersAtDrawnSize_ = driver_->rastersAtDrawnSize();
    std::string why;
    textReady_ = driver_->canDrawText(why);
    if (!textReady_) warnOnce("ttf", "text cannot be drawn: " + why);
}

RenderFrontEnd::~RenderFrontEnd() {
    // No raster is stored into the disk cache once it is gone.
    driver_->setBackgroundRasters(false);
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].live) driver_->releaseTexture(TextureId(i + 1));
}

void RenderFrontEnd::warnOnce(const std::string& key, const std::string& message) {
    if (!warned_.insert(key).second) return;
    if (log_)
        log_->error(message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}

void RenderFrontEnd::setRasterSideLimit(int pixels) {
    rasterSideLimit_ = std::clamp(pixels, 1, std::min(kMaxRasterSide, driver_->maxTextureSide()));
}

void RenderFrontEnd::setRasterCache(std::unique_ptr<RasterDiskCache> cache) {
    finishBackgroundRasters();  // their jobs may store into the old one
    rasterCache_ = std::move(cache);
}

void RenderFrontEnd::setBackgroundRasters(bool on) {
    if (!on) finishBackgroundRasters();
    driver_->setBackgroundRasters(on);
}

void RenderFrontEnd::finishBackgroundRasters() { adoptBackgroundRasters(true); }

void RenderFrontEnd::adoptBackgroundRasters(bool wait) {
    if (!driver_->hasBackgroundRasters()) return;
    for (FinishedRaster& done : driver_->finishedPictures(wait)) {
        PictureEntry& entry = pictures_[done.path];
        entry.pending = 0;
        ++pictureLoads_;
        if (!done.made) {
            // As when it fails at once: not tried again.
            freeId(done.id);
            entry.failed = true;
            warnOnce("picture:" + done.path, "cannot draw picture " + done.path + ": " + done.why + " (a magenta placeholder is drawn)");
            continue;
        }
        Slot& slot = slots_[done.id - 1];
        slot.live = true;
        slot.info.width = done.width;
        slot.info.height = done.height;
        dropReplacedRasters(entry, entry.pendingScale);
        keepRaster(entry, {done.id, done.width, done.height}, entry.pendingNative, entry.pendingScale);
    }
}

// ---- ids -----------------------------------------------------------------

TextureId RenderFrontEnd::newId(TextureKind kind, int width, int height) {
    TextureId id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        slots_.push_back({});
        id = TextureId(slots_.size());
    }
    slots_[id - 1] = Slot{{id, width, height, kind, false}, true};
    return id;
}

void RenderFrontEnd::dropRaster(const PictureRasters::Raster& r) {
    pictureBytes_ -= size_t(r.ref.width) * size_t(r.ref.height) * 4;
    dropTexture(r.ref.id);
}

void RenderFrontEnd::freeId(TextureId id) {
    slots_[id - 1] = Slot{};
    freeIds_.push_back(id);
}

void RenderFrontEnd::dropTexture(TextureId id) {
    if (!live(id)) return;
    driver_->releaseTexture(id);
    freeId(id);
}

const TextureInfo* RenderFrontEnd::live(TextureId id) const {
    if (id == 0 || id > slots_.size() || !slots_[id - 1].live) return nullptr;
    return &slots_[id - 1].info;
}

// ---- frame ---------------------------------------------------------------

void RenderFrontEnd::beginFrame() {
    adoptBackgroundRasters(false);
    driver_->beginFrame();
}

void RenderFrontEnd::endFrame() {
    driver_->endFrame();
    ++frame_;
    if (frame_ % kEvictEvery == 0) evictUnused();
}

void RenderFrontEnd::evictUnused() {
    texts_.evict(frame_, kTextKeepFrames, [&](TextureRef& ref) { dropTexture(ref.id); });
    // Rasters of sizes no longer drawn.
    for (auto& [file, entry] : pictures_)
        entry.rasters.all().evict(frame_, kPictureKeepFrames, [&](PictureRasters::Raster& r) { dropRaster(r); });
}

const RenderFrontEnd::PictureEntry::Asked& RenderFrontEnd::askedInFrameBefore(const PictureEntry& entry) const {
    static const PictureEntry::Asked none;
    if (entry.askedNow.frame + 1 == frame_) return entry.askedNow;
    return entry.askedNow.frame == frame_ ? entry.askedBefore : none;
}

void RenderFrontEnd::dropReplacedRasters(PictureEntry& entry, Vec2 scale) {
    // A zoom leaves a trail of sizes nobody draws again: the walk-in kept its
    // 2560 px storefront (15 MB) beside the 2662 px one that replaced it, and
    // each of the customer's and the door's frames at five or six sizes a few
    // pixels apart (some 19 MB), for as long as they fit the budget. A large
    // raster goes whatever its size (a stand-in of 10-18 MB), a small one when
    // the new raster would serve it (within a quarter: a size far off, such as
    // a button's, may be drawn again). Drawn at two sizes, each raster serves
    // a drawing: nothing goes.
    if (askedInFrameBefore(entry).count > 1) return;
    entry.rasters.all().eraseIf(
        [&](uint64_t, const PictureRasters::Raster& r, uint64_t lastUsed) {
            if (lastUsed >= frame_) return false;  // drawn in this frame: it serves a drawing
            const bool near = rasterServes(scale.x, r.scale.x) && rasterServes(scale.y, r.scale.y);
            return near || r.ref.width * r.ref.height >= kPreviewPixels;
        },
        [&](PictureRasters::Raster& r) { dropRaster(r); });
}

void RenderFrontEnd::keepWithinBudget(const PictureEntry* renewed, size_t incoming) {
    while (pictureBytes_ + incoming > pictureBudget_) {
        PictureEntry* oldestEntry = nullptr;
        uint64_t oldestKey = 0, oldestUse = 0;
        for (auto& file : pictures_) {
            PictureEntry& entry = file.second;  // a name of its own: clang 14 cannot capture a structured binding
            // A renewed picture drawn at one size in the frame before was drawn
            // from a stand-in the new raster replaces, which may go at once:
            // the zoom-out's storefront held its 18 MB raster of the walk-in
            // beside the new one, the level's peak. (Drawn at two sizes, each
            // raster serves a drawing: letting one go would have the other's
            // renewal make it again.)
            const bool replaced = &entry == renewed && askedInFrameBefore(entry).count <= 1;
            const uint64_t shown = replaced ? frame_ : frame_ - std::min<uint64_t>(frame_, 1);
            entry.rasters.all().forEach([&](uint64_t key, const PictureRasters::Raster&, uint64_t lastUsed) {
                if (lastUsed >= shown) return;  // on screen now, or in the frame before
                if (!oldestEntry || lastUsed < oldestUse) oldestEntry = &entry, oldestKey = key, oldestUse = lastUsed;
            });
        }
        if (!oldestEntry) return;
        oldestEntry->rasters.all().eraseIf([&](uint64_t key, const PictureRasters::Raster&, uint64_t) { return key == oldestKey; },
                                           [&](PictureRasters::Raster& r) { dropRaster(r); });
    }
}

// ---- drawing -------------------------------------------------------------

void RenderFrontEnd::drawTexturedQuad(TextureId id, const Quad& corners, const UvRect& uv, Color tint) {
    if (const TextureInfo* info = live(id)) driver_->drawTexturedQuad(*info, corners, uv, tint);
}

void RenderFrontEnd::drawTriangles(TextureId id, std::span<const RenderVertex> vertices, Color tint) {
    const TextureInfo* info = live(id);
    if (id != 0 && !info) return;
    driver_->drawTriangles(info, vertices, tint);
}

// ---- pictures ------------------------------------------------------------

TextureRef RenderFrontEnd::loadPicture(const PictureJob& job, std::string& why) {
    ++pictureLoads_;
    const TextureId id = newId(TextureKind::Picture, job.width, job.height);
    if (job.cache && driver_->readCachedPicture(id, *job.cache, job.key, job.width, job.height)) return {id, job.width, job.height};
    int width = 0, height = 0;
    if (!driver_->rasterisePicture(id, job, width, height, why)) {
        freeId(id);
        return {};
    }
    slots_[id - 1].info.width = width;
    slots_[id - 1].info.height = height;
    return {id, width, height};
}

const TextureRef& RenderFrontEnd::keepRaster(PictureEntry& entry, TextureRef ref, Vec2 native, Vec2 scale) {
    // Drawn larger than a raster may be: the driver may stretch its on-screen
    // part once rather than the whole of it every frame.
    slots_[ref.id - 1].info.capped = std::max(double(native.x) * scale.x, double(native.y) * scale.y) > double(rasterSideLimit_) + 1;
    entry.made = true;
    entry.madeFrame = frame_;
    pictureBytes_ += size_t(ref.width) * size_t(ref.height) * 4;
    const TextureRef& kept = entry.rasters.add(ref, scale, frame_);
    keepWithinBudget(&entry);
    return kept;
}

bool RenderFrontEnd::PictureEntry::Asked::has(int w, int h) const {
    for (int i = 0; i < count; ++i)
        if (sizes[size_t(i)] == std::pair(w, h)) return true;
    return false;
}

TextureRef RenderFrontEnd::picture(const Sprite& sprite, Vec2 drawnSize) {
    PictureEntry& entry = pictures_[sprite.fullPath];
    if (entry.failed) return {};
    const std::string& name = sprite.file.empty() ? sprite.fullPath : sprite.file;
    Vec2 native{float(sprite.width), float(sprite.height)};
    if (!(native.x > 0 && native.y > 0)) native = {std::max(1.0f, std::abs(drawnSize.x)), std::max(1.0f, std::abs(drawnSize.y))};
    const Vec2 scale = drawnScales(native, drawnSize);
    int rw = 0, rh = 0;
    rasterSize(native, scale, rasterSideLimit_, rw, rh);

    // A raster made while the size keeps changing (the studio's zoom) is one of
    // a passing series: kept in memory, not written to the disk cache (a level
    // wrote some 900 MB there). The sizes a picture holds are kept there.
    bool keepOnDisk = true;
    if (!rastersAtDrawnSize_) {
        if (const TextureRef* near = entry.rasters.nearestServing(scale, frame_)) return *near;
    } else {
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
        // While it moves, the nearest raster serves for as long as it is near
        // enough: the size it stops at gets its own, kept on disk.
        const bool settling = entry.made && entry.madeFrame != frame_ && frame_ - entry.madeFrame < kRasterSettleFrames;
        if (settling || moving)
            if (const TextureRef* near = entry.rasters.nearestServing(scale, frame_)) return *near;
        keepOnDisk = !settling && !moving;
    }

    // None of its rasters serves: one is made.
    PictureJob job{sprite.fullPath, endsWithNoCase(name, ".svg"), native, rw, rh, rasterSideLimit_};
    if (rasterCache_) {
        job.key = rasterCache_->fileKey(sprite.fullPath);
        job.cache = job.key ? rasterCache_.get() : nullptr;
    }
    job.keepOnDisk = keepOnDisk;
    std::string why;
    if (driver_->hasBackgroundRasters()) {
        // A large picture's first draw is from a quarter-size raster, read
        // from the disk cache or made at once (and kept there: a later start
        // reads a 16th of the bytes); a small one's is read or made at once, below.
        if (entry.rasters.size() == 0 && rw * rh >= kPreviewPixels) {
            const Vec2 quarter{scale.x / 4, scale.y / 4};
            PictureJob preview = job;
            preview.keepOnDisk = true;
            rasterSize(native, quarter, rasterSideLimit_, preview.width, preview.height);
            if (TextureRef made = loadPicture(preview, why)) keepRaster(entry, made, native, quarter);
        }
        // Any other size is read from the disk cache or made in the
        // background while the nearest raster stands in: the drawing thread
        // never waits on the disk for it.
        if (entry.rasters.size() > 0) {
            if (!entry.pending) {
                // Its id is booked now and drawn once the raster is taken in.
                entry.pending = newId(TextureKind::Picture, rw, rh);
                slots_[entry.pending - 1].live = false;
                entry.pendingNative = native;
                entry.pendingScale = scale;
                driver_->startPicture(entry.pending, job);
            }
            if (const TextureRef* standIn = entry.rasters.nearest(scale, frame_)) return *standIn;
        }
    }
    dropReplacedRasters(entry, scale);
    keepWithinBudget(&entry, size_t(rw) * size_t(rh) * 4);  // room first: the new raster may be made beside its surface
    TextureRef ref = loadPicture(job, why);
    if (!ref) {
        entry.failed = true;
        warnOnce("picture:" + sprite.fullPath, "cannot draw picture " + name + ": " + why + " (a magenta placeholder is drawn)");
        return {};
    }
    return keepRaster(entry, ref, native, scale);
}

// ---- text ----------------------------------------------------------------

// The font a text asking for `name` is drawn with: the default one when the
// driver has no such font (said once); empty when there is none at all.
const std::string& RenderFrontEnd::fontFor(const std::string& name) {
    if (auto known = fonts_.find(name); known != fonts_.end()) return known->second;
    std::string why, use;
    if (plainFontName(name) && driver_->hasFont(name, why)) {
        use = name;
    } else if (name != kDefaultFont) {
        warnOnce("font:" + name, "font \"" + name + "\" is not " + driver_->fontPlace() + "; drawing with " + kDefaultFont);
        use = fontFor(kDefaultFont);
    } else {
        warnOnce("font:" + name, why + "; text is not drawn");
    }
    return fonts_[name] = use;
}

TextureRef RenderFrontEnd::text(const TextStyle& style, std::string_view utf8) {
    if (!textReady_ || utf8.empty()) return {};
    const int px = std::clamp(style.pixelSize, 1, kMaxFontPixels);
    const int wrap = std::max(0, style.wrapWidth);
    const std::string& font = fontFor(style.font);
    if (font.empty()) return {};
    std::string key = textCacheKey(font, px, wrap, style.align, utf8);
    if (const TextureRef* known = texts_.find(key, frame_)) return *known;
    TextureRef ref;
    const TextureId id = newId(TextureKind::Text, 0, 0);
    ++textRenders_;
    int width = 0, height = 0;
    const bool made = driver_->rasteriseText(id, {font, px, wrap, style.align, utf8, rasterSideLimit_}, width, height);
    const bool tooBig = width > rasterSideLimit_ || height > rasterSideLimit_;
    if (made && !tooBig) {
        slots_[id - 1].info.width = width;
        slots_[id - 1].info.height = height;
        ref = {id, width, height};
    } else {
        made ? dropTexture(id) : freeId(id);
        if (tooBig) {
            const std::string start(utf8.substr(0, 40));
            warnOnce("text-size:" + start,
                     "text \"" + start + "\" is too big to draw (" + std::to_string(width) + "x" + std::to_string(height) + " pixels)");
        }
    }
    return texts_.insert(std::move(key), ref, frame_);
}

// ---- textures of CPU pixels ----------------------------------------------

namespace {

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

TextureRef RenderFrontEnd::createTexture(const PixelView& pixels, TextureFilter filter, std::string* error) {
    if (!usablePixels(pixels, driver_->maxTextureSide(), error)) return {};
    const TextureId id = newId(TextureKind::Pixels, pixels.width, pixels.height);
    if (!driver_->makeTexture(id, pixels, filter, error)) {
        freeId(id);
        return {};
    }
    return {id, pixels.width, pixels.height};
}

bool RenderFrontEnd::updateTexture(TextureId id, int x, int y, const PixelView& pixels, std::string* error) {
    const TextureInfo* info = live(id);
    if (!info || info->kind != TextureKind::Pixels) {
        if (error) *error = "texture " + std::to_string(id) + " is not a texture of pixels";
        return false;
    }
    if (!usablePixels(pixels, driver_->maxTextureSide(), error)) return false;
    if (x < 0 || y < 0 || pixels.width > info->width - x || pixels.height > info->height - y) {
        if (error) *error = "the area does not fit inside the texture";
        return false;
    }
    return driver_->updateTexture(id, x, y, pixels, error);
}

void RenderFrontEnd::releaseTexture(TextureId id) {
    // Pictures and text are the caches' own.
    const TextureInfo* info = live(id);
    if (info && info->kind == TextureKind::Pixels) dropTexture(id);
}

RenderFrontEnd::Stats RenderFrontEnd::stats() const {
    Stats s;
    for (auto& [file, entry] : pictures_) s.pictures += entry.rasters.size();
    s.texts = texts_.size();
    s.pictureLoads = pictureLoads_;
    s.pictureBytes = pictureBytes_;
    s.textRenders = textRenders_;
    driver_->countDraws(s);
    return s;
}

}  // namespace engine
