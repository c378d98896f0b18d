#pragma once

#include <SDL2/SDL_render.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/frame_aged_cache.h"
#include "platform/render/picture_rasters.h"
#include "platform/render/render_backend.h"
#include "platform/sdl/sdl_draw_queue.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Log;
class RasterDiskCache;
class RasterWorker;
struct PixelTraits;

// Pictures are rasterised at the size they are drawn, in whole pixels (SVG
// art sharp at any size; both kinds then blit one texel per pixel, the
// software renderer's fast path), and a raster serves draws within a pixel
// of its size, snapped onto it. While a picture's drawn size keeps changing
// (it was rasterised less than kRasterSettleFrames ago), the nearest raster
// within 25% of the size on both axes serves (rasterServes, raster_size.h),
// stretched, rather than one raster a frame; once the size holds, it gets its own.
constexpr uint64_t kRasterSettleFrames = 15;
// The rasters of pictures are let go, least recently drawn first, past this
// many bytes (those drawn in the current frame stay).
constexpr size_t kPictureBudgetBytes = size_t(40) << 20;
// A picture this many pixels or larger, drawn for the first time with background
// rasters, is first drawn from a quarter-size raster (a 16th of the pixels).
constexpr int kPreviewPixels = 512 * 512;
// Whether a raster `raster` pixels long is drawn one texel per pixel for a
// draw `drawn` pixels long: within a pixel of the whole-pixel size drawn.
bool rasterFits(int raster, float drawn);

// DejaVu fonts live here (fonts-dejavu-core).
inline constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

// The drawing back end on an SDL renderer: a window's, or a software one on
// a surface in memory (headless drawing and tests, no display needed).
class SdlRenderer final : public RenderBackend {
public:
    // Takes the renderer (and the surface it draws into, for offscreen targets).
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, Log* log);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // A software renderer on a width x height surface; null (and why) when it cannot be made.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height, Log* log, std::string* error = nullptr);

    void beginFrame() override;
    int width() const override { return width_; }
    int height() const override { return height_; }
    void clear(const Rect& area, Color color) override;
    void drawSolidQuad(const Quad& corners, Color color) override;
    void drawTexturedQuad(TextureId texture, const Quad& corners, const UvRect& uv, Color tint) override;
    void drawTriangles(TextureId texture, std::span<const RenderVertex> vertices, Color tint) override;
    void pushClip(const Rect& screen) override;
    void popClip() override;
    TextureRef picture(const Sprite& sprite, Vec2 drawnSize) override;
    TextureRef text(const TextStyle& style, std::string_view utf8) override;
    TextureRef createTexture(const PixelView& pixels, TextureFilter filter, std::string* error = nullptr) override;
    bool updateTexture(TextureId texture, int x, int y, const PixelView& pixels, std::string* error = nullptr) override;
    void releaseTexture(TextureId texture) override;
    bool readPixels(image::PngImage& out, std::string* error = nullptr) override;
    void endFrame() override;

    // Rasters found here are not rasterised again, and new ones are kept
    // here (null: none, the default).
    void setRasterCache(std::unique_ptr<RasterDiskCache> cache);
    RasterDiskCache* rasterCache() const { return rasterCache_.get(); }
    // The bytes picture rasters may take (kPictureBudgetBytes unless told).
    void setPictureBudget(size_t bytes) { pictureBudget_ = bytes; }
    // The longest side of a picture raster (at most 4096 and the renderer's
    // own limit); a picture drawn larger is drawn from a raster this size.
    void setRasterSideLimit(int pixels);
    // With background rasters (a window's renderer has them; offscreen ones,
    // which draw tests and screenshots, do not unless told), a picture that
    // needs a raster of a new size keeps being drawn from its nearest one,
    // stretched, while a thread of its own rasterises the new size, taken in
    // at the start of a later frame; a picture drawn for the first time at
    // kPreviewPixels or more is first drawn from a quarter-size raster made
    // at once. Rasters read from the disk cache are still read at once.
    void setBackgroundRasters(bool on);
    // Waits for the rasters being made in the background and takes them in.
    void finishBackgroundRasters();

    // For the stage (window size, output size); drawing goes through the calls above.
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    bool offscreen() const { return target_ != nullptr; }

    // What the caches hold, for tests and the benchmark.
    struct Stats {
        size_t pictures = 0;        // cached picture textures
        size_t texts = 0;           // cached text textures
        uint64_t pictureLoads = 0;  // rasters made so far (decoded, rasterised or read from the raster cache)
        size_t pictureBytes = 0;    // pixels of the cached picture rasters
        uint64_t textRenders = 0;   // texts rasterised so far
        uint64_t drawsHidden = 0;   // draws left out because later opaque ones covered them
        uint64_t scaledCopies = 0;  // copies SDL had to stretch (pictures not drawn one texel per pixel)
        uint64_t tintsMade = 0;     // textures made with a tint or flip applied (software renderer)
        uint64_t viewsMade = 0;     // on-screen parts made of pictures larger than a raster may be
    };
    Stats stats() const;

private:
    struct Slot {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool opaque = false;   // no see-through pixel: drawn without blending when untinted
        bool uniform = false;  // one colour throughout (a plain panel): drawn as a fill
        Color colour;          // that colour, when uniform
        bool pixels = false;   // made by createTexture: the caller's, drawn where its corners say
        bool capped = false;   // a picture raster smaller than asked (the side limit): drawn through a view
        bool tintAsked = false;
        uint32_t lastTint = 0;  // the tint it was last drawn with (RGBA bytes)
        int lastFlip = 0;       // and the flip
    };
    // A texture made from a slot's texture once, on the software renderer,
    // so that each frame copies it one texel per pixel without modulation:
    // the slot tinted, or the on-screen part of a capped raster at its drawn size.
    struct Derived {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        SDL_Rect src{};       // views: the part of the raster
        PixelRect visible{};  // and where on the target it went
        SDL_FRect dst{};
        int flip = 0;
    };
    using Command = SdlDrawQueue::Command;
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
        bool pending = false;  // a raster of it is being made in the background
    };

    TextureId addTexture(SDL_Texture* texture, int width, int height);
    void dropTexture(TextureId id);
    SDL_Texture* textureOf(TextureId id) const;
    TextureRef textureFromSurface(SDL_Surface* surface, bool checkOpacity = false);
    TextureRef addPicture(SDL_Texture* texture, int width, int height, const PixelTraits& traits);
    TextureRef cachedPicture(uint64_t key, int width, int height);
    TextureRef loadPicture(const Sprite& sprite, bool svg, Vec2 nativeSize, int width, int height, bool keepOnDisk, std::string& why);
    // A rasterised picture into a texture (kept on disk first when asked); frees the surface.
    TextureRef pictureFromSurface(SDL_Surface* surface, const std::string& path, bool keepOnDisk, std::string& why);
    // Books a new raster of a picture and keeps the rasters within the budget.
    const TextureRef& keepRaster(PictureEntry& entry, TextureRef ref, Vec2 native, Vec2 scale);
    void adoptBackgroundRasters();
    // Hands a raster of the picture to the background thread: into a texture
    // locked for it on the software renderer, read from the disk cache there
    // when it holds it, else made (and kept on disk when keepOnDisk).
    void startBackgroundRaster(PictureEntry& entry, const Sprite& sprite, bool svg, Vec2 native, Vec2 scale, int width, int height,
                               bool keepOnDisk);
    TTF_Font* font(const std::string& name, int pixelSize);
    void warnOnce(const std::string& key, const std::string& message);
    void applyClip();
    PixelRect target() const;
    void queue(const Command& c);
    void queueQuad(TextureId id, SDL_Texture* texture, int blend, const SDL_FPoint p[4], SDL_Color c, const SDL_FPoint tc[4]);
    SDL_Texture* derivedCopy(SDL_Texture* from, int width, int height, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color mod, int flip);
    SDL_Texture* variant(TextureId id, SDL_Color c, int flip);
    const Derived* viewOf(TextureId id, const SDL_Rect& src, const PixelRect& dst, int flip);
    void dropDerived(TextureId id);
    void evictUnused();
    void keepWithinBudget();
    void updateSize();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;
    Log* log_ = nullptr;
    bool ttfReady_ = false;
    int width_ = 0, height_ = 0;
    int maxTextureSide_ = 4096;
    uint64_t frame_ = 0;

    std::vector<Slot> slots_;  // TextureId - 1
    std::vector<TextureId> freeIds_;
    std::unordered_map<std::string, PictureEntry> pictures_;  // by full path
    FrameAgedCache<std::string, TextureRef> texts_;
    FrameAgedCache<uint64_t, Derived> derived_;  // by derivedKey: slot, flip or view, tint
    size_t derivedBytes_ = 0;
    bool software_ = false;                // SDL's software renderer: blits on the CPU
    bool targets_ = false;                 // it can draw into textures
    std::unique_ptr<SdlDrawQueue> queue_;  // the frame's draws
    uint64_t scaledCopies_ = 0, tintsMade_ = 0, viewsMade_ = 0;
    std::unordered_map<std::string, TTF_Font*> fonts_;  // "name@size"; null when it cannot open
    std::unordered_set<std::string> warned_;
    std::vector<Rect> clips_;  // SDL pixel rectangles (y down), each inside the one before
    bool clipEmpty_ = false;
    uint64_t pictureLoads_ = 0;
    size_t pictureBytes_ = 0;
    size_t pictureBudget_ = kPictureBudgetBytes;
    std::unique_ptr<RasterWorker> rasterWorker_;  // null: every raster is made at once
    std::unique_ptr<RasterDiskCache> rasterCache_;
    uint64_t textRenders_ = 0;
};

}  // namespace engine
