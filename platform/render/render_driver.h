#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/render_backend.h"

namespace engine {

class RasterDiskCache;

// The font a text is drawn with when the driver has not the one it asks for.
inline constexpr const char* kDefaultFont = "DejaVuSans";

// What a texture is to the front end that handed out its id.
enum class TextureKind : uint8_t { Picture, Text, Pixels };

// What the front end knows of a texture, handed to the driver with each draw of it.
struct TextureInfo {
    TextureId id = 0;
    int width = 0, height = 0;
    TextureKind kind = TextureKind::Picture;
    // A picture raster smaller than it is drawn, cut to the raster side limit.
    bool capped = false;
};

// A picture raster to make: the file at width x height pixels.
struct PictureJob {
    std::string path;  // the picture file
    bool svg = false;
    Vec2 native;  // the picture's own size
    int width = 0, height = 0;
    int sideLimit = 0;  // the longest raster side the front end allows
    // The disk cache: a raster it holds under `key` serves as one made (where
    // the driver reads it: a background one); one made is kept there when
    // keepOnDisk (a size the picture holds). Null: neither.
    RasterDiskCache* cache = nullptr;
    uint64_t key = 0;
    bool keepOnDisk = true;
};

// A raster finished in the background.
struct FinishedRaster {
    TextureId id = 0;
    std::string path;
    bool made = false;  // false: it could not be made, and why
    int width = 0, height = 0;
    std::string why;
};

// How a text texture is laid out.
struct TextJob {
    std::string_view font;  // a font the driver has (hasFont)
    int pixelSize = 0, wrapWidth = 0;
    TextAlignX align = TextAlignX::Left;
    std::string_view utf8;
    int maxSide = 0;  // a text laid out larger is not made (its size is still told)
};

// What the caches hold and what drawing did, for tests and the benchmark.
struct RenderStats {
    size_t pictures = 0;        // cached picture textures
    size_t texts = 0;           // cached text textures
    uint64_t pictureLoads = 0;  // rasters made so far (decoded, rasterised or read from the raster cache)
    size_t pictureBytes = 0;    // pixels of the cached picture rasters
    uint64_t textRenders = 0;   // texts rasterised so far
    // The driver's: draws left out because later opaque ones covered them,
    // copies it had to stretch, textures made with a tint or flip applied,
    // on-screen parts made of pictures larger than a raster may be; the
    // pixels of those tinted or flipped textures and parts it holds now.
    uint64_t drawsHidden = 0, scaledCopies = 0, tintsMade = 0, viewsMade = 0;
    size_t bakedBytes = 0;
};

// A graphics device under the render front end (RenderFrontEnd): it makes,
// changes and lets go of textures under the ids the front end hands out,
// rasterises pictures and text into them, draws and reads pixels. The front
// end keeps every cache, id and rule above it (docs/rendering.md).
class RenderDriver {
public:
    virtual ~RenderDriver() = default;

    // What it can do.
    // The longest side of a texture it can make.
    virtual int maxTextureSide() const = 0;
    // Whether a picture should get a raster of each size it holds, drawn one
    // texel per pixel (a software blitter stretches slowly); otherwise any
    // raster within a quarter of the size serves, stretched.
    virtual bool rastersAtDrawnSize() const = 0;
    // Whether text can be drawn at all (why not, when not).
    virtual bool canDrawText(std::string& why) = 0;

    // The frame: starts it (no clip, everything black), and shows it.
    virtual void beginFrame() = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void endFrame() = 0;
    virtual bool readPixels(image::PngImage& out, std::string* error) = 0;

    // Textures of CPU pixels.
    virtual bool makeTexture(TextureId id, const PixelView& pixels, TextureFilter filter, std::string* error) = 0;
    // The area fits the texture (the front end checked).
    virtual bool updateTexture(TextureId id, int x, int y, const PixelView& pixels, std::string* error) = 0;
    // Any texture it made; drawn before it goes when a draw of it is waiting.
    virtual void releaseTexture(TextureId id) = 0;

    // Pictures: made at once (the size made in width and height, the texture's), or false and why.
    virtual bool rasterisePicture(TextureId id, const PictureJob& job, int& width, int& height, std::string& why) = 0;
    // Read from the disk cache at width x height; false when it holds none it can trust.
    virtual bool readCachedPicture(TextureId id, RasterDiskCache& cache, uint64_t key, int width, int height) { return false; }
    // Background rasters, on a driver that has a thread for them: started
    // (read from the job's disk cache there when it holds the size, else
    // made), and those finished taken (waiting for all first when asked).
    virtual bool hasBackgroundRasters() const { return false; }
    virtual void setBackgroundRasters(bool on) {}
    virtual void startPicture(TextureId id, const PictureJob& job) {}
    virtual std::vector<FinishedRaster> finishedPictures(bool wait) { return {}; }

    // Text: whether it has a font (why not, when not), where its fonts are
    // ("in /usr/share/fonts/", for messages), and a white text rasterised:
    // its size, which is told also when it is too big to make.
    virtual bool hasFont(const std::string& name, std::string& why) = 0;
    virtual std::string fontPlace() const = 0;
    virtual bool rasteriseText(TextureId id, const TextJob& job, int& width, int& height) = 0;

    // Drawing, between beginFrame and endFrame, as RenderBackend's calls say.
    virtual void clear(const Rect& area, Color color) = 0;
    virtual void drawSolidQuad(const Quad& corners, Color color) = 0;
    virtual void drawTexturedQuad(const TextureInfo& texture, const Quad& corners, const UvRect& uv, Color tint) = 0;
    // texture null: plain colour.
    virtual void drawTriangles(const TextureInfo* texture, std::span<const RenderVertex> vertices, Color tint) = 0;
    virtual void pushClip(const Rect& screen) = 0;
    virtual void popClip() = 0;

    // Adds its drawing counters.
    virtual void countDraws(RenderStats& stats) const {}
};

}  // namespace engine
