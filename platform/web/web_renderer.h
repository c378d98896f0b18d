#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/frame_aged_cache.h"
#include "platform/render/picture_rasters.h"
#include "platform/render/render_backend.h"

namespace engine {

class Log;

// The drawing back end on the page's canvas. The page draws (studio.js: WebGL,
// or the 2D canvas with ?draw=2d); this side keeps what the drawer needs of a
// back end: texture ids, the picture rasters by drawn size and the text
// textures, with the same reuse and let-go rules as the SDL back end.
// Pictures were decoded by the browser before the first frame, so a picture
// is ready the first time it is asked for; the browser rasterises SVG art
// itself at the size drawn.
class WebRenderer final : public RenderBackend {
public:
    explicit WebRenderer(Log* log);
    ~WebRenderer() override;
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;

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

    struct Stats {
        size_t pictures = 0, texts = 0;
        uint64_t pictureLoads = 0, textRenders = 0;
    };
    Stats stats() const;

private:
    struct PictureEntry {
        PictureRasters rasters;
        bool failed = false;
    };
    struct Slot {
        int width = 0, height = 0;
        bool pixels = false;  // made by createTexture: the caller's
        bool live = false;
    };

    TextureId newId(int width, int height, bool pixels);
    void dropId(TextureId id);
    bool pixelTexture(TextureId id, std::string* error) const;
    void warnOnce(const std::string& key, const std::string& message);
    void evictUnused();

    Log* log_;
    int width_ = 1, height_ = 1;
    int maxTextureSide_ = 4096;
    uint64_t frame_ = 0;
    std::vector<Slot> slots_;  // TextureId - 1
    std::vector<TextureId> freeIds_;
    std::unordered_map<std::string, PictureEntry> pictures_;
    FrameAgedCache<std::string, TextureRef> texts_;
    std::unordered_map<std::string, bool> fonts_;
    std::unordered_set<std::string> warned_;
    uint64_t pictureLoads_ = 0, textRenders_ = 0;
};

}  // namespace engine
