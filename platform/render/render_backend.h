#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/image/png.h"

namespace engine {

struct Sprite;

// A texture the back end made (a picture or a piece of text). 0 is "none".
using TextureId = uint32_t;

struct TextureRef {
    TextureId id = 0;
    int width = 0, height = 0;  // pixels of the texture
    explicit operator bool() const { return id != 0; }
};

// Texture coordinates: u to the right, v down (row 0 is the top of the picture).
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Four corners in screen pixels (origin lower left, y up), in the order
// lower-left, upper-left, upper-right, lower-right of what is drawn.
using Quad = std::array<Vec2, 4>;

// One corner of a triangle: screen pixels and texture coordinates.
struct RenderVertex {
    Vec2 position;
    Vec2 uv;
};

enum class TextAlignX { Left, Center, Right };

// How a texture of CPU pixels is sampled when it is drawn larger or smaller.
enum class TextureFilter { Linear, Nearest };

// CPU pixels handed to a texture: width x height 8-bit RGBA, straight alpha,
// rows top to bottom, `stride` bytes from the start of one row to the next.
struct PixelView {
    const uint8_t* rgba = nullptr;
    int width = 0, height = 0;
    size_t stride = 0;
};

struct TextStyle {
    std::string font = "DejaVuSans";  // a file name under the DejaVu font folder, without .ttf
    int pixelSize = 36;
    int wrapWidth = 0;  // pixels; 0 breaks lines only at '\n'
    TextAlignX align = TextAlignX::Left;
};

// What the drawer needs of a graphics device (docs/rendering.md says how to
// add one). Everything is values: sizes, colours, screen corners and texture
// ids the back end hands out; no device type shows through. Colours are
// straight alpha and blend over what is already drawn. Drawing calls come
// between beginFrame and endFrame; textures may be made and changed any time.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Starts a frame: no clip, everything black. The size in pixels.
    virtual void beginFrame() = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;

    // Replaces the pixels of an area (no blending): a camera's background.
    virtual void clear(const Rect& area, Color color) = 0;
    virtual void drawSolidQuad(const Quad& corners, Color color) = 0;
    virtual void drawTexturedQuad(TextureId texture, const Quad& corners, const UvRect& uv, Color tint) = 0;
    // A list of triangles, three vertices each (a radial fill). texture 0 draws plain colour.
    virtual void drawTriangles(TextureId texture, std::span<const RenderVertex> vertices, Color tint) = 0;

    // Drawing is limited to the intersection of every pushed rectangle.
    virtual void pushClip(const Rect& screen) = 0;
    virtual void popClip() = 0;

    // The picture's texture rasterised for about `drawnSize` pixels (SVG art is
    // drawn sharp at any size); empty when the file cannot be read (logged once).
    virtual TextureRef picture(const Sprite& sprite, Vec2 drawnSize) = 0;
    // White text on a clear background, to be tinted; empty for nothing to show.
    virtual TextureRef text(const TextStyle& style, std::string_view utf8) = 0;

    // Textures of CPU pixels (painted pages, camera overlays) that the caller
    // owns: made from the pixels, changed in place, let go by the caller.
    // Pictures and text stay the back end's own and are never released here.
    // Empty (and why, in `error`) when the texture cannot be made.
    virtual TextureRef createTexture(const PixelView& pixels, TextureFilter filter, std::string* error = nullptr) = 0;
    // Replaces the area of such a texture whose top-left pixel is (x, y) (y
    // down from the top row) with `pixels`, which must fit inside it.
    virtual bool updateTexture(TextureId texture, int x, int y, const PixelView& pixels, std::string* error = nullptr) = 0;
    virtual void releaseTexture(TextureId texture) = 0;

    // The pixels drawn so far this frame (before endFrame for a window, whose
    // back buffer is gone once shown; an offscreen target keeps them).
    virtual bool readPixels(image::PngImage& out, std::string* error = nullptr) = 0;
    // Shows the frame (a window) and lets go of what it no longer uses.
    virtual void endFrame() = 0;
};

}  // namespace engine
