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
#include "platform/render/render_driver.h"

namespace engine {

class Log;
class RasterDiskCache;

// The drawing back end the scene drawer sees, the same on every platform:
// it hands out texture ids, keeps each picture's rasters by drawn size and
// the text textures, lets go of what is not drawn for a while and of
// pictures past their budget, warns once of each failure, and passes the
// frame's draws to its driver (docs/rendering.md, "Drivers").
class RenderFrontEnd final : public RenderBackend {
public:
    RenderFrontEnd(std::unique_ptr<RenderDriver> driver, Log* log);
    ~RenderFrontEnd() override;
    RenderFrontEnd(const RenderFrontEnd&) = delete;
    RenderFrontEnd& operator=(const RenderFrontEnd&) = delete;

    void beginFrame() override;
    int width() const override { return driver_->width(); }
    int height() const override { return driver_->height(); }
    void clear(const Rect& area, Color color) override { driver_->clear(area, color); }
    void drawSolidQuad(const Quad& corners, Color color) override { driver_->drawSolidQuad(corners, color); }
    void drawTexturedQuad(TextureId texture, const Quad& corners, const UvRect& uv, Color tint) override;
    void drawTriangles(TextureId texture, std::span<const RenderVertex> vertices, Color tint) override;
    void pushClip(const Rect& screen) override { driver_->pushClip(screen); }
    void popClip() override { driver_->popClip(); }
    TextureRef picture(const Sprite& sprite, Vec2 drawnSize) override;
    TextureRef text(const TextStyle& style, std::string_view utf8) override;
    TextureRef createTexture(const PixelView& pixels, TextureFilter filter, std::string* error = nullptr) override;
    bool updateTexture(TextureId texture, int x, int y, const PixelView& pixels, std::string* error = nullptr) override;
    void releaseTexture(TextureId texture) override;
    bool readPixels(image::PngImage& out, std::string* error = nullptr) override { return driver_->readPixels(out, error); }
    void endFrame() override;

    RenderDriver& driver() { return *driver_; }

    // Rasters found here are not rasterised again, and new ones are kept
    // here (null: none, the default).
    void setRasterCache(std::unique_ptr<RasterDiskCache> cache);
    RasterDiskCache* rasterCache() const { return rasterCache_.get(); }
    // The bytes picture rasters may take (kPictureBudgetBytes unless told).
    void setPictureBudget(size_t bytes) { pictureBudget_ = bytes; }
    // The longest side of a picture raster (at most kMaxRasterSide and the
    // driver's own limit); a picture drawn larger is drawn from a raster this size.
    void setRasterSideLimit(int pixels);
    // With background rasters (where the driver has them: a window's SDL
    // renderer has them on; offscreen ones, which draw tests and screenshots,
    // do not unless told), a picture that needs a raster of a new size keeps
    // being drawn from its nearest one, stretched, while the driver's thread
    // rasterises the new size, taken in at the start of a later frame; a
    // picture drawn for the first time at kPreviewPixels or more is first
    // drawn from a quarter-size raster made at once. Rasters read from the
    // disk cache are still read at once.
    void setBackgroundRasters(bool on);
    // Waits for the rasters being made in the background and takes them in.
    void finishBackgroundRasters();

    using Stats = RenderStats;
    Stats stats() const;

private:
    struct Slot {
        TextureInfo info;
        bool live = false;
    };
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
        // A raster of it being made in the background: its texture, and what it is of.
        TextureId pending = 0;
        Vec2 pendingNative, pendingScale;
    };

    TextureId newId(TextureKind kind, int width, int height);
    void freeId(TextureId id);  // an id the driver has nothing under
    void dropTexture(TextureId id);
    // A picture's raster let go: its texture and its bytes of the budget.
    void dropRaster(const PictureRasters::Raster& raster);
    const TextureInfo* live(TextureId id) const;
    // A raster made now: from the disk cache when it has one, else rasterised (kept there when asked).
    TextureRef loadPicture(const PictureJob& job, std::string& why);
    // Books a new raster of a picture and keeps the rasters within the budget.
    const TextureRef& keepRaster(PictureEntry& entry, TextureRef ref, Vec2 native, Vec2 scale);
    void adoptBackgroundRasters(bool wait);
    const std::string& fontFor(const std::string& name);
    void warnOnce(const std::string& key, const std::string& message);
    void evictUnused();
    // Lets the least recently drawn rasters go while past the budget (with
    // `incoming` bytes more to come); those drawn in this frame or the one
    // before stay, except the older rasters of `renewed`, which is getting one
    // for the size it is drawn at.
    void keepWithinBudget(const PictureEntry* renewed = nullptr, size_t incoming = 0);
    // Lets go of the rasters a picture drawn at one size was drawn from, or
    // passed through, as its raster at `scale` comes (budget or not).
    void dropReplacedRasters(PictureEntry& entry, Vec2 scale);
    // The sizes a picture was drawn at in the frame before this one.
    const PictureEntry::Asked& askedInFrameBefore(const PictureEntry& entry) const;

    std::unique_ptr<RenderDriver> driver_;
    Log* log_ = nullptr;
    int rasterSideLimit_ = 0;
    bool rastersAtDrawnSize_ = false;
    bool textReady_ = false;
    uint64_t frame_ = 0;

    std::vector<Slot> slots_;  // TextureId - 1
    std::vector<TextureId> freeIds_;
    std::unordered_map<std::string, PictureEntry> pictures_;  // by full path
    FrameAgedCache<std::string, TextureRef> texts_;
    std::unordered_map<std::string, std::string> fonts_;  // asked for: drawn with (empty: none)
    std::unordered_set<std::string> warned_;
    uint64_t pictureLoads_ = 0, textRenders_ = 0;
    size_t pictureBytes_ = 0;
    size_t pictureBudget_ = kPictureBudgetBytes;
    std::unique_ptr<RasterDiskCache> rasterCache_;
};

}  // namespace engine
