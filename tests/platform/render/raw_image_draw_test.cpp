/*
 * Checks that drawing a shared pixel buffer sends the back end only the pixels it still lacks, and
 * that textures are let go once they no longer fit or their buffer is gone. Each test edits a
 * PixelBuffer, draws it over the whole screen into a recording and compares draw calls, uploads
 * and live textures with the buffer. Draw calls start afresh with each frame, while uploads add up
 * across frames, so the byte counts are running totals.
 */
#include "platform/render/raw_image_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/render/recording_backend.h"

using namespace engine;

namespace {

// Writes straight into the bytes, so the changed pixel has to be marked by hand for the next draw
// to send it.
void paint(PixelBuffer& b, int x, int y, uint8_t r, uint8_t g, uint8_t bl) {
    uint8_t* p = b.pixel(x, y);
    p[0] = r, p[1] = g, p[2] = bl, p[3] = 255;
    b.markDirty({x, y, 1, 1});
}

const Quad kScreen{Vec2{0, 0}, Vec2{0, 64}, Vec2{64, 64}, Vec2{64, 0}};

struct RawImageDraw : ::testing::Test {
    RecordingBackend backend{64, 64};
    // Declared after the back end it is built on, so it is destroyed first. A pointer, so that a
    // test can end it early and count what is left.
    std::unique_ptr<RawImageTextures> textures = std::make_unique<RawImageTextures>(backend);

    bool draw(const std::shared_ptr<PixelBuffer>& buffer, TextureFilter filter = TextureFilter::Nearest, Color tint = {}) {
        backend.beginFrame();
        bool ok = textures->drawBuffer(buffer, kScreen, tint, filter);
        backend.endFrame();
        return ok;
    }
    const RecordingBackend::Texture& drawnTexture() {
        EXPECT_EQ(backend.calls().size(), 1u);
        return *backend.texture(backend.calls().at(0).texture);
    }
};

TEST_F(RawImageDraw, UploadsOnceThenOnlyWhatChanged) {
    auto buffer = std::make_shared<PixelBuffer>();
    buffer->resize(4, 4, 0xff0000ff);
    paint(*buffer, 0, 0, 0, 0, 255);

    ASSERT_TRUE(draw(buffer)) << textures->lastError();
    EXPECT_EQ(drawnTexture().rgba, buffer->rgba);
    // 4 x 4 pixels of 4 bytes: a new texture takes the whole buffer, not just the pixel painted
    // above.
    EXPECT_EQ(textures->uploadedBytes(), 64u);
    ASSERT_EQ(backend.uploads().size(), 1u);

    paint(*buffer, 2, 3, 0, 255, 0);
    ASSERT_TRUE(draw(buffer));
    EXPECT_EQ(textures->uploadedBytes(), 64u + 4u) << "only the changed pixel went again";
    ASSERT_EQ(backend.uploads().size(), 2u);
    const auto& up = backend.uploads()[1];
    EXPECT_EQ((std::array{up.x, up.y, up.width, up.height}), (std::array{2, 3, 1, 1}));
    EXPECT_EQ(drawnTexture().rgba, buffer->rgba) << "the texture holds what the buffer holds";

    ASSERT_TRUE(draw(buffer));
    EXPECT_EQ(textures->uploadedBytes(), 68u) << "nothing changed, nothing sent";
    // Fully transparent: nothing drawn, but the texture keeps up.
    paint(*buffer, 1, 1, 9, 9, 9);
    ASSERT_TRUE(draw(buffer, TextureFilter::Nearest, Color{1, 1, 1, 0}));
    EXPECT_TRUE(backend.calls().empty());
    // 68 + 4: the pixel painted at 1,1 was sent although no quad was drawn.
    EXPECT_EQ(textures->uploadedBytes(), 72u);
}

TEST_F(RawImageDraw, NewSizesSamplingAndGoneBuffersGetTheirTexturesLetGo) {
    auto buffer = std::make_shared<PixelBuffer>();
    buffer->resize(4, 4, 0xffffffff);
    ASSERT_TRUE(draw(buffer));
    TextureId first = backend.calls().at(0).texture;

    buffer->resize(8, 2, 0x000000ff);
    ASSERT_TRUE(draw(buffer));
    EXPECT_NE(backend.calls().at(0).texture, first);
    // A released texture stays in the recording with a flag, so its id can still be looked up.
    EXPECT_TRUE(backend.texture(first)->released);
    EXPECT_EQ(drawnTexture().width, 8);

    // Drawn smoothly now (an overlay): a texture that samples that way.
    ASSERT_TRUE(draw(buffer, TextureFilter::Linear));
    EXPECT_EQ(drawnTexture().filter, TextureFilter::Linear);
    // The linear texture replaced the nearest one instead of joining it.
    EXPECT_EQ(backend.livePixelTextures(), 1u);

    // A buffer that is gone lets its texture go at the next draw; the last ones go with the drawer.
    auto other = std::make_shared<PixelBuffer>();
    other->resize(2, 2, 0xffffffff);
    // This was the last strong reference in the test; if the drawer held one too, the texture
    // would outlive the next draw.
    buffer.reset();
    ASSERT_TRUE(draw(other));
    EXPECT_EQ(textures->textureCount(), 1u);
    EXPECT_EQ(backend.livePixelTextures(), 1u);
    textures.reset();
    EXPECT_EQ(backend.livePixelTextures(), 0u);
}

TEST_F(RawImageDraw, BadBuffersAndCornersDrawNothing) {
    auto hollow = std::make_shared<PixelBuffer>();
    hollow->width = 4;
    hollow->height = 4;  // no pixels behind the size
    EXPECT_FALSE(draw(hollow));
    EXPECT_NE(textures->lastError().find("does not hold its pixels"), std::string::npos) << textures->lastError();
    EXPECT_FALSE(draw(nullptr));

    auto buffer = std::make_shared<PixelBuffer>();
    buffer->resize(2, 2, 0xffffffff);
    backend.beginFrame();
    EXPECT_FALSE(textures->drawBuffer(buffer, Quad{Vec2{0, 0}, Vec2{0, NAN}, Vec2{1, 1}, Vec2{1, 0}}, Color{}));
    backend.endFrame();
    EXPECT_TRUE(backend.calls().empty());
    // Neither the hollow buffer nor the NaN corner got as far as making a texture.
    EXPECT_EQ(backend.livePixelTextures(), 0u);
}

}  // namespace
