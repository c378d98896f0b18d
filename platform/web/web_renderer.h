#pragma once

#include <string>

#include "platform/render/render_driver.h"

namespace engine {

// The driver on the page's canvas, under the render front end. The page
// draws (studio.js: WebGL, or the 2D canvas with ?draw=2d) and keeps the
// textures under the front end's ids. Pictures were decoded by the browser
// before the first frame, so a picture is ready the first time it is asked
// for; the browser rasterises SVG art itself at the size asked, and a GPU
// stretches for nothing, so a raster serves any size within a quarter of its own.
class WebRenderer final : public RenderDriver {
public:
    WebRenderer();

    int maxTextureSide() const override { return maxTextureSide_; }
    bool rastersAtDrawnSize() const override { return false; }
    bool canDrawText(std::string&) override { return true; }

    void beginFrame() override;
    int width() const override { return width_; }
    int height() const override { return height_; }
    void endFrame() override;
    bool readPixels(image::PngImage& out, std::string* error) override;

    bool makeTexture(TextureId id, const PixelView& pixels, TextureFilter filter, std::string* error) override;
    bool updateTexture(TextureId id, int x, int y, const PixelView& pixels, std::string* error) override;
    void releaseTexture(TextureId id) override;

    bool rasterisePicture(TextureId id, const PictureJob& job, int& width, int& height, std::string& why) override;

    bool hasFont(const std::string& name, std::string& why) override;
    std::string fontPlace() const override { return "among the page's web fonts"; }
    bool rasteriseText(TextureId id, const TextJob& job, int& width, int& height) override;

    void clear(const Rect& area, Color color) override;
    void drawSolidQuad(const Quad& corners, Color color) override;
    void drawTexturedQuad(const TextureInfo& texture, const Quad& corners, const UvRect& uv, Color tint) override;
    void drawTriangles(const TextureInfo* texture, std::span<const RenderVertex> vertices, Color tint) override;
    void pushClip(const Rect& screen) override;
    void popClip() override;

private:
    int width_ = 1, height_ = 1;
    int maxTextureSide_ = 4096;
};

}  // namespace engine
