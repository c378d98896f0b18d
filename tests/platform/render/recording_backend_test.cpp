/*
 * Exercises the recording back end directly, with no scene or drawer in between. A test makes its
 * own 100x100 recording, asks it for clips, texts or textures, and then reads back what was kept:
 * the calls of a frame, and textures by the id a request returned. Statements build on earlier
 * ones in the same test, so upload and request counts hold only in this order.
 */
#include "platform/render/recording_backend.h"

#include <gtest/gtest.h>

#include "platform/scene/assets.h"

using namespace engine;

namespace {

using Call = RecordingBackend::DrawCall;

TEST(RecordingBackend, ClipsIntersectAndLimitWhatACallCovers) {
    RecordingBackend b(100, 100);
    b.beginFrame();
    const Quad all{Vec2{0, 0}, Vec2{0, 100}, Vec2{100, 100}, Vec2{100, 0}};
    b.pushClip({10, 10, 50, 50});
    // The first clip spans 10..60 both ways and this one x 40..140, y -20..30; the overlap takes
    // the larger start and the smaller end on each axis.
    b.pushClip({40, -20, 100, 50});  // what is left: x 40..60, y 10..30
    b.drawSolidQuad(all, Color{1, 0, 0, 1});
    b.popClip();
    b.pushClip({200, 200, 10, 10});  // outside the first: nothing at all
    b.drawSolidQuad(all, Color{0, 1, 0, 1});
    b.popClip();
    b.popClip();
    b.endFrame();
    // A call under an empty clip is still recorded, so both quads count; that the second one shows
    // nowhere appears only through covers and topAt.
    ASSERT_EQ(b.calls().size(), 2u);
    const Call& red = b.calls()[0];
    ASSERT_TRUE(red.clip);
    EXPECT_EQ((std::array{red.clip->x, red.clip->y, red.clip->width, red.clip->height}), (std::array{40.0f, 10.0f, 20.0f, 20.0f}));
    EXPECT_TRUE(red.covers({50, 20}));
    // This point and the next lie inside the outer clip but outside the inner one, so they would
    // pass as covered if clips were not combined.
    EXPECT_FALSE(red.covers({50, 40}));
    EXPECT_FALSE(red.covers({30, 20}));
    EXPECT_FALSE(b.calls()[1].covers({50, 20}));
    EXPECT_EQ(b.topAt({50, 20}), &red);
    EXPECT_EQ(b.topAt({5, 5}), nullptr);
    EXPECT_EQ(b.clipsLeftOpen(), 0);

    b.beginFrame();
    b.pushClip({0, 0, 10, 10});
    b.endFrame();
    EXPECT_EQ(b.clipsLeftOpen(), 1) << "a drawer that forgets a pop shows";
    EXPECT_EQ(b.frames(), 2);
}

TEST(RecordingBackend, TextIsMeasuredWithAFixedAdvanceAndWrapsAtWords) {
    RecordingBackend b(100, 100);
    TextStyle style;
    style.pixelSize = 20;  // 10 pixels a character
    struct Case {
        const char* text;
        int wrap, width, height;
    };
    // Thirteen characters make 130 pixels. At 80, "one two" (70) fits and "three" goes to a second
    // line. At 30, "three" is 50 wide and stays whole, so the block is wider than its wrap. The
    // accented letter counts as one character, not as its UTF-8 bytes.
    for (Case c : {Case{"Hi", 0, 20, 20}, Case{"one two three", 0, 130, 20}, Case{"one two three", 80, 70, 40},
                   Case{"one two three", 30, 50, 60}, Case{"a\nlonger line", 0, 110, 40}, Case{"é", 0, 10, 20}}) {
        style.wrapWidth = c.wrap;
        TextureRef t = b.text(style, c.text);
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(t.width, c.width) << c.text << " wrapped at " << c.wrap;
        EXPECT_EQ(t.height, c.height) << c.text << " wrapped at " << c.wrap;
        EXPECT_EQ(b.texture(t.id)->name, c.text);
    }
    EXPECT_FALSE(b.text(style, ""));
    EXPECT_EQ(b.text(style, "Hi").id, b.text(style, "Hi").id) << "the same text is one texture";
}

TEST(RecordingBackend, PicturesAndPixelTextures) {
    RecordingBackend b(100, 100);
    Sprite sprite;
    sprite.file = "sprites/cup.png";
    // The size is rounded to whole pixels, 40.4 to 40 and 19.6 to 20, which is why the later
    // request for exactly 40x20 finds the same texture.
    TextureRef cup = b.picture(sprite, {40.4f, 19.6f});
    EXPECT_EQ(cup.width, 40);
    EXPECT_EQ(cup.height, 20);
    EXPECT_EQ(b.picture(sprite, {40, 20}).id, cup.id);
    b.missingPictures.insert("sprites/cup.png");
    EXPECT_FALSE(b.picture(sprite, {40, 20}));
    EXPECT_EQ(b.pictureRequests(), 3);
    b.releaseTexture(cup.id);
    EXPECT_FALSE(b.texture(cup.id)->released) << "pictures are the back end's own";

    std::vector<uint8_t> px(2 * 2 * 4, 7);
    std::string why;
    TextureRef t = b.createTexture({px.data(), 2, 2, 8}, TextureFilter::Nearest, &why);
    ASSERT_TRUE(t) << why;
    const uint8_t one[4] = {1, 2, 3, 4};
    ASSERT_TRUE(b.updateTexture(t.id, 1, 1, {one, 1, 1, 4}, &why)) << why;
    EXPECT_EQ(std::vector<uint8_t>(b.texture(t.id)->rgba.end() - 4, b.texture(t.id)->rgba.end()), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_FALSE(b.updateTexture(t.id, 2, 0, {one, 1, 1, 4}, &why)) << "outside the texture";
    EXPECT_FALSE(b.updateTexture(cup.id, 0, 0, {one, 1, 1, 4}, &why)) << "not a pixel texture";
    b.releaseTexture(t.id);
    EXPECT_FALSE(b.updateTexture(t.id, 0, 0, {one, 1, 1, 4}, &why)) << "released";
    // Two uploads: the creation and the one accepted update. Refused updates and pictures add
    // nothing.
    EXPECT_EQ(b.uploads().size(), 2u);
    image::PngImage out;
    EXPECT_FALSE(b.readPixels(out, &why));
    EXPECT_EQ(why, "a recording keeps no pixels");
}

}  // namespace
