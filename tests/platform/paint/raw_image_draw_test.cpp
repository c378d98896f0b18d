/*
 * Draws a small pixel buffer through an offscreen SDL renderer and reads the frame back, checking
 * both the colours shown and the bytes sent to the texture. One RawImageTextures serves all the
 * draws, so its byte and texture counts carry over from step to step and the steps depend on their
 * order. The code is built only when SDL is available.
 */
#ifdef TATTOO_HAVE_SDL

#include <gtest/gtest.h>

#include <memory>

#include "platform/log/log.h"
#include "platform/sdl/raw_image_draw.h"
#include "platform/sdl/sdl_renderer.h"

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& os, Rgb c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

Rgb readAt(const image::PngImage& img, int x, int yFromTop) {
    const uint8_t* p = img.rgba.data() + (size_t(yFromTop) * size_t(img.width) + size_t(x)) * 4;
    return {p[0], p[1], p[2]};
}

void paint(PixelBuffer& b, int x, int y, Rgb c) {
    uint8_t* p = b.pixel(x, y);
    p[0] = uint8_t(c.r);
    p[1] = uint8_t(c.g);
    p[2] = uint8_t(c.b);
    p[3] = 255;
    // The bytes are written straight into the buffer, so the changed rectangle has to be reported
    // separately for the next draw to send it.
    b.markDirty({x, y, 1, 1});
}

}  // namespace

// A 4 x 4 buffer stretched over a 64 x 64 target: each buffer pixel is 16 x 16 on the screen.
TEST(RawImageDraw, UploadsOnceThenOnlyWhatChangedAndDrawsTheRightWayUp) {
    Log log;
    auto renderer = SdlRenderer::createOffscreen(64, 64, &log);
    ASSERT_TRUE(renderer);
    auto buffer = std::make_shared<PixelBuffer>();
    // Colours are packed red first and alpha last: this is opaque red.
    buffer->resize(4, 4, 0xff0000ff);
    paint(*buffer, 0, 0, {0, 0, 255});  // the top-left pixel

    RawImageTextures textures;
    const Quad screen{Vec2{0, 0}, Vec2{0, 64}, Vec2{64, 64}, Vec2{64, 0}};
    auto drawAndRead = [&] {
        renderer->beginFrame();
        EXPECT_TRUE(textures.drawBuffer(*renderer, buffer, screen, Color{}, false)) << textures.lastError();
        image::PngImage out;
        EXPECT_TRUE(renderer->readPixels(out));
        renderer->endFrame();
        return out;
    };

    image::PngImage first = drawAndRead();
    EXPECT_EQ(readAt(first, 8, 8), (Rgb{0, 0, 255})) << "row 0 of the buffer is the top of the picture";
    EXPECT_EQ(readAt(first, 40, 40), (Rgb{255, 0, 0}));
    // The first draw sends the whole buffer, 4 x 4 pixels of 4 bytes, not just the painted one.
    EXPECT_EQ(textures.uploadedBytes(), 64u);

    paint(*buffer, 2, 3, {0, 255, 0});
    image::PngImage second = drawAndRead();
    // Buffer pixel (2, 3) covers x 32 .. 47 and y 48 .. 63 on the screen; this reads its middle.
    EXPECT_EQ(readAt(second, 40, 56), (Rgb{0, 255, 0}));
    EXPECT_EQ(textures.uploadedBytes(), 64u + 4u) << "only the changed pixel went again";

    drawAndRead();
    EXPECT_EQ(textures.uploadedBytes(), 68u) << "nothing changed, nothing sent";

    // A buffer that is gone lets its texture go at the next draw.
    auto other = std::make_shared<PixelBuffer>();
    other->resize(2, 2, 0xffffffff);
    buffer.reset();
    renderer->beginFrame();
    textures.drawBuffer(*renderer, other, screen, Color{}, false);
    renderer->endFrame();
    EXPECT_EQ(textures.textureCount(), 1u);
}

#endif
