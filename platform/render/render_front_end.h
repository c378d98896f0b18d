#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/render/frame_aged_cache.h"
#include "platform/render/picture_rasters.h"
#include "platform/render/render_backend.h"

namespace engine {

class Log;
class RasterDiskCache;

// Pictures are rasterised at the size they are drawn, in whole pixels (SVG
// art sharp at any size, one texel per pixel when drawn), and a raster serves
// draws within a pixel of its size, snapped onto it. While a picture's drawn
// size keeps changing (it was rasterised less than kRasterSettleFrames ago),
// the nearest raster within 25% of the size on both axes serves
// (rasterServes, raster_size.h), stretched, rather than one raster a frame;
// once the size holds, it gets its own.
constexpr uint64_t kRasterSettleFrames = 15;
// The rasters of pictures are let go, least recently drawn first, past this
// many bytes (those drawn in the current frame and the one before stay).
constexpr size_t kPictureBudgetBytes = size_t(64) << 20;
// The longest side of a picture raster, whatever the device takes.
constexpr int kMaxRasterSide = 4096;
// Whether a raster `raster` pixels long is drawn one texel per pixel for a
// draw `drawn` pixels long: within a pixel.
bool rasterFits(int raster, float drawn);

// What a driver is asked to make of a picture file.
struct PictureRequest {
    const Sprite& sprite;
    Vec2 nativeSize;          // the art's own size (the drawn size when it has none)
    int width = 0, height = 0;  // the raster's pixels
    bool keepOnDisk = false;  // a size the picture holds (not one of a passing zoom): worth the raster disk cache
    bool capped = false;      // drawn larger than a raster may be (the side limit): stretched on screen
};

// What every drawing back end keeps above its device, once (as SDL's own
// renderer keeps its bookkeeping above its drivers): the texture ids and
// what each is, the picture rasters by drawn size (the raster size policy
// above, the byte budget, the raster disk cache) and the text textures, both
// aged by frame and let go when not drawn, warnings given once, and the
// figures of stats(). A driver derives from it and fills in the device's
// part, the calls below: make, change and destroy a texture under an id the
// front end hands out, and RenderBackend's drawing calls and readPixels.
class RenderFrontEnd : public RenderBackend {
public:
    ~RenderFrontEnd() override;
    RenderFrontEnd(const RenderFrontEnd&) = delete;
    RenderFrontEnd& operator=(const RenderFrontEnd&) = delete;

    void beginFrame() final;
    void endFrame() final;
    TextureRef picture(const Sprite& sprite, Vec2 drawnSize) final;
    TextureRef text(const TextStyle& style, std::string_view utf8) final;
    TextureRef createTexture(const PixelView& pixels, TextureFilter filter, std::string* error = nullptr) final;
    bool updateTexture(TextureId texture, int x, int y, const PixelView& pixels, std::string* error = nullptr) final;
    void releaseTexture(TextureId texture) final;

    // Rasters found here are not rasterised again, and new ones a picture
    // holds are kept here (null: none, the default).
    void setRasterCache(std::unique_ptr<RasterDiskCache> cache);
    RasterDiskCache* rasterCache() const { return rasterCache_.get(); }
    // The bytes picture rasters may take (kPictureBudgetBytes unless told).
    void setPictureBudget(size_t bytes) { pictureBudget_ = bytes; }
    // The longest side of a picture raster (at most kMaxRasterSide and the
    // device's own limit); a picture drawn larger is drawn from a raster this size.
    void setRasterSideLimit(int pixels);
    int rasterSideLimit() const { return rasterSide_; }

    // What the caches hold and what the driver saved, for tests and the benchmarks.
    struct Stats {
        size_t pictures = 0;        // cached picture rasters
        size_t texts = 0;           // cached text textures
        uint64_t pictureLoads = 0;  // rasters made so far (decoded, rasterised or read from the raster cache)
        size_t pictureBytes = 0;    // pixels of the cached picture rasters
        uint64_t textRenders = 0;   // texts rasterised so far
        // The software drawer's (0 elsewhere):
        uint64_t drawsHidden = 0;   // draws left out because later opaque ones covered them
        uint64_t scaledCopies = 0;  // copies that had to stretch (pictures not drawn one texel per pixel)
        uint64_t tintsMade = 0;     // textures made with a tint or flip applied
        uint64_t viewsMade = 0;     // on-screen parts made of pictures larger than a raster may be
    };
    Stats stats() const;

protected:
    explicit RenderFrontEnd(Log* log) : log_(log) {}

    enum class TextureKind : uint8_t { Picture, Text, Pixels };
    struct Slot {
        int width = 0, height = 0;
        TextureKind kind = TextureKind::Picture;
        bool live = false;
    };
    // The live texture of that id, or null.
    const Slot* slotOf(TextureId id) const {
        return id != 0 && id <= slots_.size() && slots_[id - 1].live ? &slots_[id - 1] : nullptr;
    }
    // f(id) for every live texture (a driver's destructor lets go of its own).
    template <class F>
    void forEachTexture(F&& f) const {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].live) f(TextureId(i + 1));
    }
    uint64_t frame() const { return frame_; }
    // The device's largest texture side; the raster side limit stays within it.
    void setDeviceTextureSide(int pixels);
    int deviceTextureSide() const { return deviceSide_; }
    // The log's error (standard error without a log), once per key.
    void warnOnce(const std::string& key, const std::string& message);
    Log* log() const { return log_; }

    // ---- the driver's part ----
    // beginFrame's and endFrame's device work: the target's size, no clip,
    // all black; then showing what was drawn.
    virtual void startFrame() = 0;
    virtual void finishFrame() = 0;
    // Makes texture `id` of a picture file at request.width x request.height;
    // false and why when it cannot be read.
    virtual bool makePicture(TextureId id, const PictureRequest& request, std::string& why) = 0;
    // Makes texture `id` of white text on a clear background (style's pixel
    // size and wrap width already in range) and says its size; false when
    // there is nothing to show (the driver warns once about a font).
    virtual bool makeText(TextureId id, const TextStyle& style, const std::string& utf8, int& width, int& height) = 0;
    // Textures of the caller's pixels, in range and within the device's side.
    virtual bool makePixels(TextureId id, const PixelView& pixels, TextureFilter filter, std::string& why) = 0;
    virtual bool updatePixels(TextureId id, int x, int y, const PixelView& pixels, std::string& why) = 0;
    // The device texture of `id` goes (one drawn earlier in the frame is drawn first).
    virtual void destroyTexture(TextureId id) = 0;
    // Every kEvictEvery frames, after the caches: the driver's own let go of what it no longer uses.
    virtual void letGoUnused() {}
    // The driver's own figures of stats().
    virtual void addDriverStats(Stats&) const {}

private:
    struct PictureEntry {
        PictureRasters rasters;
        bool failed = false;  // the file could not be read: not tried again
        bool made = false;    // a raster was made, in frame madeFrame
        uint64_t madeFrame = 0;
        // The raster sizes draws asked for in this frame and the one before
        // (a few: the same picture may be drawn at several sizes at once), and
        // the last frame that asked for a size the frame before had not.
        struct Asked {
            uint64_t frame = 0;
            int count = 0;
            std::array<std::pair<int, int>, 4> sizes{};
            bool has(int w, int h) const;
        };
        Asked askedBefore, askedNow;
        bool resized = false;
        uint64_t resizedFrame = 0;
    };

    TextureId newTexture(TextureKind kind, int width, int height);
    void freeId(TextureId id);
    void dropTexture(TextureId id);
    const Slot* pixelSlot(TextureId id, std::string* error) const;
    void evictUnused();
    void keepWithinBudget();

    Log* log_;
    uint64_t frame_ = 0;
    int deviceSide_ = kMaxRasterSide;
    int rasterSide_ = kMaxRasterSide;
    std::vector<Slot> slots_;  // TextureId - 1
    std::vector<TextureId> freeIds_;
    std::unordered_map<std::string, PictureEntry> pictures_;  // by full path
    FrameAgedCache<std::string, TextureRef> texts_;
    std::unordered_set<std::string> warned_;
    uint64_t pictureLoads_ = 0, textRenders_ = 0;
    size_t pictureBytes_ = 0;
    size_t pictureBudget_ = kPictureBudgetBytes;
    std::unique_ptr<RasterDiskCache> rasterCache_;
};

}  // namespace engine
