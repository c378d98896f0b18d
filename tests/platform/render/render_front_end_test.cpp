#include "platform/render/render_front_end.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/assets.h"

using namespace engine;

namespace {

// A driver that keeps what it was asked in memory: the textures it holds by id.
struct FakeDriver final : RenderDriver {
    bool exactRasters = false;
    std::set<std::string> fonts{"DejaVuSans"};
    std::set<std::string> unreadable;  // picture files it cannot rasterise
    int textWidth = 40;
    std::map<TextureId, std::string> textures;  // what each id holds
    std::vector<TextureId> drawn;

    int maxTextureSide() const override { return 8192; }
    bool rastersAtDrawnSize() const override { return exactRasters; }
    bool canDrawText(std::string&) override { return true; }
    void beginFrame() override {}
    int width() const override { return 200; }
    int height() const override { return 100; }
    void endFrame() override {}
    bool readPixels(image::PngImage&, std::string*) override { return false; }
    bool makeTexture(TextureId id, const PixelView&, TextureFilter, std::string*) override { return hold(id, "pixels"); }
    bool updateTexture(TextureId id, int, int, const PixelView&, std::string*) override { return textures.count(id) == 1; }
    void releaseTexture(TextureId id) override { EXPECT_EQ(textures.erase(id), 1u) << "released twice, or never made: " << id; }
    bool rasterisePicture(TextureId id, const PictureJob& job, int& w, int& h, std::string& why) override {
        if (unreadable.count(job.path)) {
            why = "not a picture";
            return false;
        }
        w = job.width, h = job.height;
        return hold(id, job.path + "@" + std::to_string(w) + "x" + std::to_string(h));
    }
    bool hasFont(const std::string& name, std::string& why) override {
        why = "no file";
        return fonts.count(name) == 1;
    }
    std::string fontPlace() const override { return "in the test"; }
    bool rasteriseText(TextureId id, const TextJob& job, int& w, int& h) override {
        w = textWidth, h = job.pixelSize;
        return hold(id, std::string(job.font) + ":" + std::string(job.utf8));
    }
    void clear(const Rect&, Color) override {}
    void drawSolidQuad(const Quad&, Color) override {}
    void drawTexturedQuad(const TextureInfo& t, const Quad&, const UvRect&, Color) override { drawn.push_back(t.id); }
    void drawTriangles(const TextureInfo*, std::span<const RenderVertex>, Color) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}

    bool hold(TextureId id, std::string what) {
        EXPECT_TRUE(textures.emplace(id, std::move(what)).second) << "id " << id << " handed out twice";
        return true;
    }
};

struct FrontEnd : ::testing::Test {
    Log log;
    FakeDriver* driver = new FakeDriver;
    RenderFrontEnd front{std::unique_ptr<RenderDriver>(driver), &log};

    Sprite picture(const std::string& file, int w = 100, int h = 50) {
        Sprite s;
        s.file = file;
        s.fullPath = "/data/" + file;
        s.width = w, s.height = h;
        return s;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const LogEntry& e : log.recent())
            if (e.level == LogEntry::Level::Error) out.push_back(e.text);
        return out;
    }
};

}  // namespace

// Where the driver stretches for nothing, a raster serves any size within a
// quarter of its own; where it wants rasters at the drawn size, a size that
// holds gets one of its own.
TEST_F(FrontEnd, PicturesGetARasterForEachSizeTheDriverWants) {
    struct Case {
        bool exact;
        float next;      // drawn width after 100
        int width;       // of the raster that serves it
        uint64_t loads;  // rasters made in all
    };
    const Case cases[] = {
        {false, 120, 100, 1}, {false, 126, 126, 2}, {false, 100.4f, 100, 1}, {true, 120, 120, 2}, {true, 100.4f, 100, 1},
    };
    for (const Case& c : cases) {
        FakeDriver* d = new FakeDriver;
        d->exactRasters = c.exact;
        RenderFrontEnd f(std::unique_ptr<RenderDriver>(d), &log);
        const Sprite s = picture("sprites/room.svg");
        EXPECT_EQ(f.picture(s, {100, 50}).width, 100);
        TextureRef ref = f.picture(s, {c.next, c.next / 2});
        EXPECT_EQ(ref.width, c.width) << c.exact << " " << c.next;
        EXPECT_EQ(f.stats().pictureLoads, c.loads) << c.exact << " " << c.next;
        EXPECT_EQ(f.stats().pictureBytes, size_t(c.loads == 1 ? 100 * 50 * 4 : (100 * 50 + c.width * c.width / 2) * 4));
    }
}

// A picture that cannot be read is said once, not tried again, and draws as
// nothing; nor are its id or any other lost.
TEST_F(FrontEnd, AnUnreadablePictureIsToldOnceAndNotTriedAgain) {
    driver->unreadable.insert("/data/sprites/bad.png");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(front.picture(picture("sprites/bad.png"), {100, 50}));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "cannot draw picture sprites/bad.png: not a picture (a magenta placeholder is drawn)");
    EXPECT_EQ(front.stats().pictureLoads, 1u);
    EXPECT_EQ(front.picture(picture("sprites/good.png"), {100, 50}).id, 1u) << "the failed one's id is free again";
}

// Only textures of pixels are the caller's: it can change and let go of those,
// never of a cached picture or text, and not outside a texture's area.
TEST_F(FrontEnd, OnlyPixelTexturesAreTheCallers) {
    const uint8_t rgba[16 * 4] = {};
    TextureRef pixels = front.createTexture({rgba, 4, 4, 16}, TextureFilter::Nearest);
    TextureRef room = front.picture(picture("sprites/room.svg"), {100, 50});
    ASSERT_TRUE(pixels && room);
    std::string why;
    EXPECT_TRUE(front.updateTexture(pixels.id, 2, 2, {rgba, 2, 2, 8}, &why)) << why;
    EXPECT_FALSE(front.updateTexture(pixels.id, 3, 0, {rgba, 2, 2, 8}, &why)) << "off its right edge";
    EXPECT_FALSE(front.updateTexture(room.id, 0, 0, {rgba, 2, 2, 8}, &why));
    EXPECT_FALSE(front.createTexture({rgba, 4, 4, 8}, TextureFilter::Linear)) << "rows shorter than the width";
    front.releaseTexture(room.id);
    EXPECT_EQ(driver->textures.count(room.id), 1u) << "the picture cache's own";
    front.releaseTexture(pixels.id);
    EXPECT_EQ(driver->textures.count(pixels.id), 0u);
    front.drawTexturedQuad(pixels.id, Quad{}, UvRect{}, Color{});
    front.drawTexturedQuad(room.id, Quad{}, UvRect{}, Color{});
    EXPECT_EQ(driver->drawn, std::vector<TextureId>{room.id}) << "a released id is not drawn";
}

// Text in a font the driver lacks is drawn in the default one (said once);
// without the default one it is not drawn; text too big for a raster is not kept.
TEST_F(FrontEnd, TextFallsBackToTheDefaultFontAndTooBigTextIsRefused) {
    TextStyle fancy;
    fancy.font = "Fancy";
    TextureRef a = front.text(fancy, "Hi");
    EXPECT_EQ(driver->textures[a.id], "DejaVuSans:Hi");
    EXPECT_EQ(front.text(TextStyle{}, "Hi").id, a.id) << "the same text in the same font";
    front.text(fancy, "Ho");
    EXPECT_EQ(errors(), std::vector<std::string>{"font \"Fancy\" is not in the test; drawing with DejaVuSans"});

    driver->textWidth = 5000;
    EXPECT_FALSE(front.text(TextStyle{}, "a very long line"));
    EXPECT_EQ(errors().back(), "text \"a very long line\" is too big to draw (5000x36 pixels)");
    EXPECT_EQ(driver->textures.size(), 2u) << "nothing kept of it";

    FakeDriver* bare = new FakeDriver;
    bare->fonts.clear();
    RenderFrontEnd noFonts(std::unique_ptr<RenderDriver>(bare), &log);
    EXPECT_FALSE(noFonts.text(fancy, "Hi"));
    EXPECT_EQ(errors().back(), "no file; text is not drawn");
}

// Rasters and texts not drawn for a while are let go; those drawn stay.
TEST_F(FrontEnd, WhatIsNotDrawnForAWhileIsLetGo) {
    const Sprite kept = picture("sprites/kept.svg"), old = picture("sprites/old.svg");
    front.picture(old, {100, 50});
    front.text(TextStyle{}, "old");
    for (uint64_t f = 0; f <= kPictureKeepFrames + kEvictEvery; ++f) {
        front.beginFrame();
        front.picture(kept, {100, 50});
        front.endFrame();
    }
    EXPECT_EQ(front.stats().pictures, 1u);
    EXPECT_EQ(front.stats().texts, 0u);
    EXPECT_EQ(front.stats().pictureBytes, size_t(100 * 50 * 4));
    ASSERT_EQ(driver->textures.size(), 1u);
    EXPECT_EQ(driver->textures.begin()->second, "/data/sprites/kept.svg@100x50");
}
