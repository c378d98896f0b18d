#pragma once

#include <SDL2/SDL_render.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/frame_aged_cache.h"
#include "platform/render/render_driver.h"
#include "platform/render/render_front_end.h"
#include "platform/sdl/sdl_draw_queue.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Log;
class RasterDiskCache;
class RasterWorker;
struct PixelTraits;

// DejaVu fonts live here (fonts-dejavu-core).
inline constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

// The driver on an SDL renderer (a window's, or a software one on a surface
// in memory: headless drawing and tests, no display needed) under the render
// front end: SDL textures under the front end's ids, pictures rasterised with
// SDL_image (at once, or on a thread of its own: RasterWorker), text with
// SDL_ttf, the frame's draws kept in an SdlDrawQueue. On the software renderer
// it also bakes steady tints and the on-screen parts of pictures larger than
// a raster may be into textures of their own (docs/rendering.md).
class SdlRenderer final : public RenderDriver {
public:
    // Takes the renderer (and the surface it draws into, for offscreen targets).
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // A software renderer on a width x height surface; null (and why) when it cannot be made.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height, std::string* error = nullptr);

    int maxTextureSide() const override { return maxTextureSide_; }
    bool rastersAtDrawnSize() const override { return true; }
    bool canDrawText(std::string& why) override;

    void beginFrame() override;
    int width() const override { return width_; }
    int height() const override { return height_; }
    void endFrame() override;
    bool readPixels(image::PngImage& out, std::string* error) override;

    bool makeTexture(TextureId id, const PixelView& pixels, TextureFilter filter, std::string* error) override;
    bool updateTexture(TextureId id, int x, int y, const PixelView& pixels, std::string* error) override;
    void releaseTexture(TextureId id) override;

    bool rasterisePicture(TextureId id, const PictureJob& job, int& width, int& height, std::string& why) override;
    bool readCachedPicture(TextureId id, RasterDiskCache& cache, uint64_t key, int width, int height) override;
    // A window's renderer has them on (offscreen ones, which draw tests and
    // screenshots, do not unless told, so what they draw does not depend on a
    // thread's timing).
    bool hasBackgroundRasters() const override { return rasterWorker_ != nullptr; }
    void setBackgroundRasters(bool on) override;
    void startPicture(TextureId id, const PictureJob& job) override;
    std::vector<FinishedRaster> finishedPictures(bool wait) override;

    bool hasFont(const std::string& name, std::string& why) override;
    std::string fontPlace() const override { return std::string("in ") + kFontFolder; }
    bool rasteriseText(TextureId id, const TextJob& job, int& width, int& height) override;

    void clear(const Rect& area, Color color) override;
    void drawSolidQuad(const Quad& corners, Color color) override;
    void drawTexturedQuad(const TextureInfo& texture, const Quad& corners, const UvRect& uv, Color tint) override;
    void drawTriangles(const TextureInfo* texture, std::span<const RenderVertex> vertices, Color tint) override;
    void pushClip(const Rect& screen) override;
    void popClip() override;

    void countDraws(RenderStats& stats) const override;

    // For the stage (window size, output size); drawing goes through the calls above.
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    bool offscreen() const { return target_ != nullptr; }

private:
    // The SDL texture under a front end id.
    struct Slot {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool opaque = false;   // no see-through pixel: drawn without blending when untinted
        bool uniform = false;  // one colour throughout (a plain panel): drawn as a fill
        Color colour;          // that colour, when uniform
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

    // Keeps an SDL texture under a front end id.
    void keep(TextureId id, SDL_Texture* texture, int width, int height, const PixelTraits& traits);
    // A surface (freed here) into the texture under `id`; false when it cannot be made.
    bool keepSurface(TextureId id, SDL_Surface* surface, bool checkPixels);
    TTF_Font* font(const std::string& name, int pixelSize);
    void applyClip();
    PixelRect target() const;
    void queue(const Command& c);
    void queueQuad(TextureId id, SDL_Texture* texture, int blend, const SDL_FPoint p[4], SDL_Color c, const SDL_FPoint tc[4]);
    SDL_Texture* derivedCopy(SDL_Texture* from, int width, int height, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color mod, int flip);
    SDL_Texture* variant(TextureId id, SDL_Color c, int flip);
    const Derived* viewOf(TextureId id, const SDL_Rect& src, const PixelRect& dst, int flip);
    void dropDerived(TextureId id);
    void destroyDerived(Derived& derived);  // its texture, and its bytes of the budget
    void updateSize();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;
    bool ttfReady_ = false;
    std::string ttfError_;
    int width_ = 0, height_ = 0;
    int maxTextureSide_ = 16384;
    uint64_t frame_ = 0;

    std::vector<Slot> slots_;                    // TextureId - 1
    FrameAgedCache<uint64_t, Derived> derived_;  // by derivedKey: slot, flip or view, tint
    size_t derivedBytes_ = 0;
    size_t freedBytes_ = 0;  // of the textures let go since the heap was last trimmed
    static constexpr size_t kTrimAfterBytes = size_t(1) << 20;
    bool software_ = false;                // SDL's software renderer: blits on the CPU
    bool targets_ = false;                 // it can draw into textures
    std::unique_ptr<SdlDrawQueue> queue_;  // the frame's draws
    uint64_t scaledCopies_ = 0, tintsMade_ = 0, viewsMade_ = 0;
    std::unordered_map<std::string, TTF_Font*> fonts_;  // "name@size"; null when it cannot open
    std::vector<Rect> clips_;                           // SDL pixel rectangles (y down), each inside the one before
    bool clipEmpty_ = false;
    std::unique_ptr<RasterWorker> rasterWorker_;            // null: every raster is made at once
    std::unordered_map<std::string, TextureId> rastering_;  // the worker's pictures: the ids they go under
};

// The render front end on an offscreen SDL renderer (tests, screenshots, headless drawing).
std::unique_ptr<RenderFrontEnd> createOffscreenRenderer(int width, int height, Log* log, std::string* error = nullptr);

}  // namespace engine
