#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/render_backend.h"

namespace engine {

// A back end that draws nothing and writes down what it was asked to draw,
// so the scene drawer is tested without a graphics device. It plays a fixed
// size screen; pictures always load (but the files named in missingPictures)
// at the drawn size; text is measured with a fixed advance: every character
// half the pixel size wide, every line the pixel size tall, words wrapped at
// the wrap width.
class RecordingBackend final : public RenderBackend {
public:
    RecordingBackend(int width, int height) : width_(width), height_(height) {}

    // One call the drawer made, with the clip in force when it was made.
    struct DrawCall {
        enum class Kind { Clear, SolidQuad, TexturedQuad, Triangles };
        Kind kind = Kind::SolidQuad;
        Quad corners{};                      // quads; a clear's rectangle as its four corners
        std::vector<RenderVertex> vertices;  // triangles
        TextureId texture = 0;               // 0: plain colour
        UvRect uv;
        Color color;               // the fill, or the texture's tint
        std::optional<Rect> clip;  // the intersection of the pushed clips; none without any
        // Whether the point (screen pixels) is inside what this call covers, clip included.
        bool covers(Vec2 p) const;
    };

    // What a texture was made from.
    struct Texture {
        enum class Source { Picture, Text, Pixels };
        Source source = Source::Picture;
        std::string name;                              // the picture's file, or the text
        TextStyle style;                               // text
        TextureFilter filter = TextureFilter::Linear;  // pixels
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;  // pixels: what the texture holds now
        bool released = false;
    };

    // One change of a pixel texture: its area and the bytes sent.
    struct Upload {
        TextureId texture = 0;
        int x = 0, y = 0, width = 0, height = 0;
        size_t bytes() const { return size_t(width) * size_t(height) * 4; }
    };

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
    // A recording has no pixels: false, and says so.
    bool readPixels(image::PngImage& out, std::string* error = nullptr) override;
    void endFrame() override;

    // The calls of the frame being drawn (or, after endFrame, the last one), in order.
    const std::vector<DrawCall>& calls() const { return calls_; }
    // The last call covering the point: what is on top there. Null for nothing drawn.
    const DrawCall* topAt(Vec2 p) const;
    // The texture behind an id (any id handed out, released ones too), or null.
    const Texture* texture(TextureId id) const;
    // Every pixel texture made or changed so far, in order.
    const std::vector<Upload>& uploads() const { return uploads_; }
    // Pixel textures made and not yet released.
    size_t livePixelTextures() const;
    int frames() const { return frames_; }
    // Clips pushed and not popped when the last frame ended: the drawer must leave none.
    int clipsLeftOpen() const { return clipsLeftOpen_; }
    // Pictures asked for so far (one texture is made per file and drawn size in whole pixels).
    int pictureRequests() const { return pictureRequests_; }

    // Files (Sprite::file, else its full path) whose pictures cannot be read.
    std::set<std::string> missingPictures;

private:
    TextureId add(Texture t);
    const Texture* pixelTexture(TextureId id, std::string* error) const;

    int width_, height_;
    int frames_ = 0;
    int clipsLeftOpen_ = 0;
    int pictureRequests_ = 0;
    std::vector<DrawCall> calls_;
    std::vector<Rect> clips_;        // each the intersection with the one before
    std::vector<Texture> textures_;  // TextureId - 1
    std::map<std::tuple<std::string, int, int>, TextureId> pictures_;
    std::map<std::string, TextureId> texts_;
    std::vector<Upload> uploads_;
};

}  // namespace engine
