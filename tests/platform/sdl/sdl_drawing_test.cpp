// The SDL back end puts what the drawer asks on the right pixels: blending,
// edges, pictures, text, clips and pixel textures, read back from SDL's
// software renderer. What the drawer asks is tested without SDL in
// tests/platform/render/scene_drawer_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/render/raster_cache.h"
#include "platform/render/scene_drawer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "platform/ui/raw_image.h"
#include "tests/platform/sdl/sdl_test_support.h"

using namespace sdl_test;
using engine::FillMethod;
using engine::Image;
using engine::ImageType;
using engine::TextAlign;

namespace {

struct SdlDrawing : OffscreenScene {
    uint64_t stretchedBefore() { return stage->renderer().stats().scaledCopies; }
};

TEST_F(SdlDrawing, ImageColourAndAlphaBlendOverTheCameraBackground) {
    load({camera(), canvas("Canvas", {box("Opaque", 10, 10, 40, 40, {image("#ff0000")}), box("Half", 60, 10, 40, 40, {image("#ff000080")}),
                                      box("Clear", 110, 10, 40, 40, {image("#00ff0000")})})});
    render();
    EXPECT_PRED2(near, at(30, 30), kRed);
    EXPECT_PRED2(near, at(80, 30), (Rgba{128, 0, 127}));
    EXPECT_PRED2(near, at(130, 30), kBlue);
    EXPECT_PRED2(near, at(180, 80), kBlue);
    // Edges land on the rectangle's pixels.
    EXPECT_PRED2(near, at(10, 10), kRed);
    EXPECT_PRED2(near, at(49, 49), kRed);
    EXPECT_PRED2(near, at(50, 30), kBlue);
}

// See-through fills are blended on the target's pixels by the renderer itself:
// the very pixels SDL's own blended fill makes, overlapping and clipped alike.
TEST_F(SdlDrawing, SeeThroughFillsMatchSdlsOwnBlend) {
    const char* colours[] = {"#ff000080", "#20c0ff40", "#ffffff01", "#000000fe", "#7f3f1fb3"};
    std::vector<json> boxes;
    for (int i = 0; i < 5; ++i) {
        boxes.push_back(box("A" + std::to_string(i), 10 + 36 * i, 10, 30, 30, {image(colours[i])}));
        boxes.push_back(box("B" + std::to_string(i), 20 + 36 * i, 20, 30, 30, {image(colours[(i + 2) % 5])}));
    }
    load({camera(), canvas("Canvas", boxes)});
    render();
    auto sdlBlend = [](Uint32 under, const char* hex) {
        SDL_Surface* one = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        *static_cast<Uint32*>(one->pixels) = under;
        unsigned v = unsigned(std::stoul(std::string(hex + 1), nullptr, 16));
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(one);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, Uint8(v >> 24), Uint8(v >> 16), Uint8(v >> 8), Uint8(v));
        SDL_RenderFillRect(sdl, nullptr);
        SDL_RenderFlush(sdl);
        SDL_DestroyRenderer(sdl);
        Uint32 out = *static_cast<Uint32*>(one->pixels);
        SDL_FreeSurface(one);
        return out;
    };
    auto packed = [](Rgba c) { return Uint32(c.r) << 16 | Uint32(c.g) << 8 | Uint32(c.b); };
    const Uint32 blue = packed(kBlue) | 0xff000000u;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(colours[i]);
        const Uint32 alone = sdlBlend(blue, colours[i]);
        EXPECT_EQ(packed(at(12 + 36 * i, 12)), alone & 0xffffff);
        EXPECT_EQ(packed(at(25 + 36 * i, 25)), sdlBlend(alone, colours[(i + 2) % 5]) & 0xffffff) << "one over the other";
    }
}

// A picture half red (left), half green: a fill shows the part of the
// picture it covers, not the whole picture squeezed.
TEST_F(SdlDrawing, FillShowsThePartOfThePictureItCovers) {
    writePng("sprites/halves.png", 8, 8, [](int x, int) { return x < 4 ? kRed : kGreen; });
    load({canvas("Canvas", {box("Fill", 0, 0, 200, 100, {image("#ffffff", {{"fillAmount", 0.5}, {"sprite", "sprites/halves.png"}})})})});
    object("Canvas/Fill").getComponent<Image>()->type = ImageType::Filled;
    render();
    EXPECT_PRED2(near, at(20, 50), kRed);
    EXPECT_PRED2(near, at(80, 50), kRed);
    EXPECT_PRED2(near, at(150, 50), kBlack);
    object("Canvas/Fill").getComponent<Image>()->fillOrigin = 1;
    render();
    EXPECT_PRED2(near, at(120, 50), kGreen);
    EXPECT_PRED2(near, at(180, 50), kGreen);
    EXPECT_PRED2(near, at(50, 50), kBlack);
}

TEST_F(SdlDrawing, RotatedNeedleTurnsAboutItsPivot) {
    json needle = {{"name", "Needle"},
                   {"position", {100, 50}},
                   {"rect", {{"anchor", {0, 0}}, {"pivot", {0.5, 0}}, {"size", {6, 40}}}},
                   {"components", json::array({image("#ffffff")})}};
    load({canvas("Canvas", {needle})});
    engine::GameObject& n = object("Canvas/Needle");
    const float pi = 3.14159265f;
    for (float degrees : {0.0f, -90.0f, -45.0f, 60.0f, 180.0f}) {
        n.transform.localRotation = degrees;
        render();
        // Up, turned counter-clockwise by the angle (a negative angle turns clockwise).
        float r = (90 + degrees) * pi / 180;
        for (float d : {8.0f, 20.0f, 34.0f})
            EXPECT_PRED2(near, at(int(std::lround(100 + d * std::cos(r))), int(std::lround(50 + d * std::sin(r)))), kWhite)
                << degrees << " degrees, at " << d;
        // Nothing on the far side of the pivot, nor at right angles to the needle.
        EXPECT_PRED2(near, at(int(std::lround(100 - 20 * std::cos(r))), int(std::lround(50 - 20 * std::sin(r)))), kBlack) << degrees;
        EXPECT_PRED2(near, at(int(std::lround(100 + 20 * std::sin(r))), int(std::lround(50 - 20 * std::cos(r)))), kBlack) << degrees;
    }
}

struct Ink {
    int count = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    float cx() const { return (x0 + x1) / 2.0f; }
    float cy() const { return (y0 + y1) / 2.0f; }
};

Ink inkOf(const OffscreenScene& s) {
    Ink ink;
    for (int y = 0; y < s.H; ++y)
        for (int x = 0; x < s.W; ++x)
            if (Rgba c = s.at(x, y); c.r > 60 || c.g > 60 || c.b > 60) {
                ++ink.count;
                ink.x0 = std::min(ink.x0, x), ink.x1 = std::max(ink.x1, x);
                ink.y0 = std::min(ink.y0, y), ink.y1 = std::max(ink.y1, y);
            }
    return ink;
}

TEST_F(SdlDrawing, TextIsDrawnInItsRectangleByAlignment) {
    load({canvas("Canvas", {box("Label", 0, 0, 200, 100, {{{"type", "Text"}, {"text", "Hi"}, {"fontSize", 30}, {"color", "#ffffff"}}})})});
    engine::Text& label = *object("Canvas/Label").getComponent<engine::Text>();
    struct Case {
        TextAlign align;
        int column, row;  // thirds of the screen: 0 left / lower, 2 right / upper
    };
    for (Case c : {Case{TextAlign::UpperLeft, 0, 2}, Case{TextAlign::MiddleCenter, 1, 1}, Case{TextAlign::LowerRight, 2, 0},
                   Case{TextAlign::MiddleLeft, 0, 1}}) {
        label.alignment = c.align;
        render();
        Ink ink = inkOf(*this);
        ASSERT_GT(ink.count, 30) << "alignment " << int(c.align);
        EXPECT_EQ(int(ink.cx() * 3 / W), c.column) << "alignment " << int(c.align);
        EXPECT_EQ(int(ink.cy() * 3 / H), c.row) << "alignment " << int(c.align);
    }
    // The font size follows the canvas scale: a canvas laid out at twice the screen draws it half as tall.
    label.alignment = TextAlign::MiddleCenter;
    render();
    int fullHeight = inkOf(*this).y1 - inkOf(*this).y0;
    object("Canvas").getComponent<engine::Canvas>()->referenceResolution = {400, 200};
    render();
    Ink half = inkOf(*this);
    EXPECT_NEAR(half.y1 - half.y0, fullHeight / 2.0, 3);
}

TEST_F(SdlDrawing, TextWrapsAtTheRectangle) {
    const std::string words = "one two three four five six";
    load(
        {canvas("Canvas", {box("Label", 50, 0, 100, 100, {{{"type", "Text"}, {"text", words}, {"fontSize", 16}, {"color", "#ffffff"}}})})});
    engine::Text& label = *object("Canvas/Label").getComponent<engine::Text>();
    render();
    Ink wrapped = inkOf(*this);
    EXPECT_GE(wrapped.x0, 50);
    EXPECT_LE(wrapped.x1, 150);
    label.wrap = false;
    render();
    Ink oneLine = inkOf(*this);
    EXPECT_GT(wrapped.y1 - wrapped.y0, 2 * (oneLine.y1 - oneLine.y0));
    EXPECT_GT(oneLine.x1 - oneLine.x0, 100);
}

TEST_F(SdlDrawing, SpritesThroughACameraWithHalfTheScreen) {
    loadSpriteScene(*this);
    render();
    // The camera's part of the screen is x 100..200; its centre shows world (0, 0).
    EXPECT_PRED2(near, at(147, 50), kRed);
    EXPECT_PRED2(near, at(152, 50), kGreen);
    EXPECT_PRED2(near, at(177, 50), kGreen);
    EXPECT_PRED2(near, at(182, 50), kRed);
    EXPECT_PRED2(near, at(150, 70), kBlue);
    EXPECT_PRED2(near, at(120, 80), kRed);  // the higher sorting order wins over hierarchy order
    // Outside the viewport: neither cleared nor drawn into.
    EXPECT_PRED2(near, at(50, 50), kBlack);
    EXPECT_PRED2(near, at(97, 50), kBlack);
    EXPECT_PRED2(near, at(102, 50), kWhite);  // the part of Straddling inside the viewport
}

// A flipped sprite drawn frame after frame is flipped once into a texture of
// its own (the software renderer's flipped copy makes a surface each time),
// and looks the same.
TEST_F(SdlDrawing, ASteadyFlipLooksAsItDidFlippedEachFrame) {
    loadSpriteScene(*this);
    render();
    const engine::image::PngImage first = pixels;
    const uint64_t before = stage->renderer().stats().tintsMade;
    render();
    render();
    EXPECT_GT(stage->renderer().stats().tintsMade, before);
    EXPECT_PRED2(near, at(177, 50), kGreen);
    EXPECT_PRED2(near, at(182, 50), kRed);
    EXPECT_EQ(pixels.rgba, first.rgba);
}

TEST_F(SdlDrawing, ScrollViewClipsItsContent) {
    json list = box("List", 40, 25, 120, 50, {{{"type", "ScrollRect"}, {"content", "Canvas/List/Content"}}},
                    {box("Content", -40, -25, 200, 100, {image("#ff0000")})});
    load({canvas("Canvas", {list})});
    render();
    EXPECT_PRED2(near, at(100, 50), kRed);
    EXPECT_PRED2(near, at(45, 30), kRed);
    EXPECT_PRED2(near, at(20, 50), kBlack);
    EXPECT_PRED2(near, at(180, 50), kBlack);
    EXPECT_PRED2(near, at(100, 90), kBlack);

    // A folded-up viewport shows nothing of its content, pixel buffers included.
    auto& page = object("Canvas/List/Content").addComponent<engine::RawImage>();
    page.preserveAspect = false;
    page.buffer = std::make_shared<engine::PixelBuffer>();
    page.buffer->resize(2, 2, 0x00ff00ff);
    object("Canvas/List").rect->sizeDelta = {0, 50};
    render();
    for (int x : {20, 40, 45, 100, 180}) EXPECT_PRED2(near, at(x, 50), kBlack) << x;
}

TEST_F(SdlDrawing, RawImagesAndCameraOverlaysAreDrawn) {
    loadRawImageScene(*this);
    render();
    EXPECT_PRED2(near, at(150, 50), kGreen);
    EXPECT_PRED2(near, at(175, 50), kRed);                  // a later sibling over the raw image
    EXPECT_PRED2(near, at(50, 50), (Rgba{128, 128, 128}));  // the sprite under the overlay
    EXPECT_PRED2(near, at(20, 20), (Rgba{0, 0, 128}));      // the background under it
    EXPECT_PRED2(near, at(110, 50), kBlack);                // outside the camera: no overlay
    EXPECT_EQ(stage->drawer().counts().rawImages, 1);
}

TEST_F(SdlDrawing, MissingPictureDrawsMagentaAndLogsOnce) {
    writePng("sprites/gone.png", 4, 4, [](int, int) { return kGreen; });
    load({canvas("Canvas", {box("Gone", 0, 0, 100, 100, {image("#ffffff", {{"sprite", "sprites/gone.png"}})})})});
    std::filesystem::remove(dir / "sprites/gone.png");
    auto errors = [&] {
        int n = 0;
        for (auto& entry : e.log().recent())
            if (entry.level == engine::LogEntry::Level::Error && entry.text.find("sprites/gone.png") != std::string::npos) ++n;
        return n;
    };
    render();
    render();
    EXPECT_PRED2(near, at(50, 50), kMagenta);
    EXPECT_PRED2(near, at(150, 50), kBlack);
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(stage->drawer().counts().placeholders, 1);
}

TEST_F(SdlDrawing, PicturesAreRasterisedAtTheDrawnSizeOncePerSize) {
    writeText(
        "sprites/dot.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>");
    load({canvas("Canvas", {box("Dot", 0, 0, 20, 20, {image("#ffffff", {{"sprite", "sprites/dot.svg"}})}),
                            box("Twin", 100, 0, 20, 20, {image("#ffffff", {{"sprite", "sprites/dot.svg"}})})})});
    auto loads = [&] { return stage->renderer().stats().pictureLoads; };
    const engine::Sprite& sprite = *object("Canvas/Dot").getComponent<Image>()->sprite;
    render();
    render();
    EXPECT_PRED2(near, at(10, 10), kRed);
    EXPECT_EQ(loads(), 1u);  // two images, two frames, one raster
    EXPECT_EQ(stage->renderer().picture(sprite, {20, 20}).width, 20);

    engine::GameObject& dot = object("Canvas/Dot");
    dot.rect->sizeDelta = {24, 24};  // within a quarter: the same raster serves
    render();
    EXPECT_EQ(loads(), 1u);
    dot.rect->sizeDelta = {80, 80};
    render();
    EXPECT_EQ(loads(), 2u);
    EXPECT_PRED2(near, at(70, 70), kRed);
    EXPECT_EQ(stage->renderer().picture(sprite, {80, 80}).width, 80);
    dot.rect->sizeDelta = {20, 20};  // back to a size already made
    render();
    EXPECT_EQ(loads(), 2u);
    // Stretched art gets a raster of its drawn shape.
    engine::TextureRef wide = stage->renderer().picture(sprite, {60, 20});
    EXPECT_EQ(wide.width, 60);
    EXPECT_EQ(wide.height, 20);

    // A size that holds gets a raster of its own once it has held for a while;
    // within a pixel of a raster, that raster serves, drawn unscaled.
    dot.rect->sizeDelta = {24, 24};
    for (uint64_t f = 0; f <= engine::kRasterSettleFrames + 1; ++f) render();  // held that long since it last changed
    const uint64_t settled = loads();
    EXPECT_EQ(settled, 4u);
    EXPECT_EQ(stage->renderer().picture(sprite, {24, 24}).width, 24);
    EXPECT_EQ(stage->renderer().picture(sprite, {24.9f, 23.2f}).width, 24);
    EXPECT_EQ(loads(), settled);
    // Every draw a raster serves is drawn one texel per pixel: 25.4 asks for a
    // 25-pixel raster, which the 24 serves, so it is snapped onto it, not stretched.
    EXPECT_EQ(stage->renderer().picture(sprite, {25.4f, 24}).width, 24);
    EXPECT_EQ(loads(), settled);
    for (auto [raster, drawn, fits] :
         {std::tuple{24, 24.9f, true}, {24, -23.0f, true}, {24, 25.4f, true}, {24, 22.6f, true}, {24, 25.6f, false}, {24, 22.4f, false}})
        EXPECT_EQ(engine::rasterFits(raster, drawn), fits) << raster << " for " << drawn;
}

// A window's renderer makes new raster sizes on a thread of its own: until one
// is taken in, the nearest raster stands in, and a large picture's first draw
// is a quarter-size raster made at once.
TEST_F(SdlDrawing, BackgroundRastersStandInUntilTheSizeIsMade) {
    writeText(
        "sprites/dot.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>");
    writeText("sprites/big.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"600\"><rect width=\"1000\" height=\"600\" "
              "fill=\"#ff0000\"/></svg>");
    load({canvas("Canvas", {box("Big", 0, 0, 800, 480, {image("#ffffff", {{"sprite", "sprites/big.svg"}})}),
                            box("Dot", 0, 0, 20, 20, {image("#ffffff", {{"sprite", "sprites/dot.svg"}})})})});
    engine::RenderFrontEnd& r = stage->renderer();
    r.setBackgroundRasters(true);
    const engine::Sprite& dot = *object("Canvas/Dot").getComponent<Image>()->sprite;
    const engine::Sprite& big = *object("Canvas/Big").getComponent<Image>()->sprite;

    EXPECT_EQ(r.picture(dot, {20, 20}).width, 20) << "a small first draw is made at once";
    EXPECT_EQ(r.picture(dot, {80, 80}).width, 20) << "the nearest stands in";
    EXPECT_EQ(r.picture(dot, {90, 90}).width, 20) << "one raster of a picture is made at a time";
    r.finishBackgroundRasters();
    EXPECT_EQ(r.picture(dot, {80, 80}).width, 80);

    EXPECT_EQ(r.picture(big, {800, 480}).width, 200) << "a quarter-size raster first";
    render();
    EXPECT_PRED2(near, at(150, 50), kRed) << "drawn from it, stretched";
    r.finishBackgroundRasters();
    EXPECT_EQ(r.picture(big, {800, 480}).width, 800);
    r.setBackgroundRasters(false);
}

// A size the disk cache holds is read on the background thread, straight into
// the texture it is drawn from, not on the drawing thread: the nearest raster
// stands in until then. The cache's raster here is blue, the file red.
TEST_F(SdlDrawing, BackgroundRastersReadTheDiskCacheOffTheDrawingThread) {
    writeText(
        "sprites/dot.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>");
    load({canvas("Canvas", {box("Dot", 0, 0, 20, 20, {image("#ffffff", {{"sprite", "sprites/dot.svg"}})})})});
    engine::RenderFrontEnd& r = stage->renderer();
    r.setRasterCache(std::make_unique<engine::RasterDiskCache>((dir / "rasters").string()));
    r.setBackgroundRasters(true);
    engine::RasterDiskCache& cache = *r.rasterCache();
    const std::vector<uint32_t> blue(80 * 80, 0xff0000ffu);
    ASSERT_TRUE(cache.store(cache.fileKey(object("Canvas/Dot").getComponent<Image>()->sprite->fullPath), 80, 80, blue.data(), 80 * 4));
    render();
    object("Canvas/Dot").rect->sizeDelta = {80, 80};
    render();
    EXPECT_PRED2(near, at(40, 40), kRed) << "the 20-pixel raster stands in";
    r.finishBackgroundRasters();
    EXPECT_EQ(cache.stats().hits, 1u);
    render();
    EXPECT_PRED2(near, at(40, 40), kBlue) << "the cache's raster";
    EXPECT_PRED2(near, at(79, 79), kBlue);
    r.setBackgroundRasters(false);
}

// The studio's zoom draws a picture at a new size every frame: the rasters made
// on the way are not written to the disk cache, the sizes it starts and ends at are.
TEST_F(SdlDrawing, OnlySettledSizesAreKeptInTheDiskCache) {
    writeText(
        "sprites/dot.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>");
    load({canvas("Canvas", {box("Dot", 0, 0, 20, 20, {image("#ffffff", {{"sprite", "sprites/dot.svg"}})})})});
    stage->renderer().setRasterCache(std::make_unique<engine::RasterDiskCache>((dir / "rasters").string()));
    auto stored = [&] { return stage->renderer().rasterCache()->stats().stored; };
    auto loads = [&] { return stage->renderer().stats().pictureLoads; };
    render();
    EXPECT_EQ(stored(), 1u) << "the first size is kept";
    engine::GameObject& dot = object("Canvas/Dot");
    float side = 20;
    for (; side < 90; side *= 1.1f) {  // a zoom: past a quarter of the last raster every few frames
        dot.rect->sizeDelta = {side, side};
        render();
    }
    const uint64_t madeOnTheWay = loads() - 1;
    EXPECT_GE(madeOnTheWay, 3u);
    EXPECT_EQ(stored(), 1u) << "none of the zoom's " << madeOnTheWay << " rasters";
    dot.rect->sizeDelta = {side + 3, side + 3};  // where it stops, between two of them
    for (uint64_t f = 0; f <= engine::kRasterSettleFrames; ++f) render();
    EXPECT_EQ(stored(), 2u) << "the size it holds";
    EXPECT_PRED2(near, at(int(side), int(side)), kRed);
}

TEST_F(SdlDrawing, PictureRastersStayWithinTheirByteBudget) {
    for (const char* name : {"a", "b", "c"})
        writeText(std::string("sprites/") + name + ".svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\" "
                  "fill=\"#00ff00\"/></svg>");
    load({canvas("Canvas", {box("A", 0, 0, 100, 100, {image("#ffffff", {{"sprite", "sprites/a.svg"}})}),
                            box("B", 0, 0, 100, 100, {image("#ffffff", {{"sprite", "sprites/b.svg"}})}),
                            box("C", 0, 0, 100, 100, {image("#ffffff", {{"sprite", "sprites/c.svg"}})})})});
    size_t oneRaster = 0;
    for (const char* shown : {"A", "B", "C"}) {
        for (const char* name : {"A", "B", "C"}) object(std::string("Canvas/") + name).setActive(std::string(name) == shown);
        render();
        if (!oneRaster) {
            oneRaster = stage->renderer().stats().pictureBytes;
            ASSERT_GT(oneRaster, 0u);
            stage->renderer().setPictureBudget(2 * oneRaster);
        }
        EXPECT_LE(stage->renderer().stats().pictureBytes, 2 * oneRaster) << shown;
    }
    EXPECT_EQ(stage->renderer().stats().pictures, 2u) << "A's raster, drawn longest ago, went";
    EXPECT_PRED2(near, at(50, 50), kGreen);
}

// A picture drawn at a new size (the zoom-out's storefront) has its old raster
// let go before the new one is made when both would not fit the budget, though
// the old one was on screen in the frame before.
TEST_F(SdlDrawing, ANewRasterTakesItsStandInsPlaceWhenPastTheBudget) {
    writeText("sprites/a.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\" "
              "fill=\"#00ff00\"/></svg>");
    load({canvas("Canvas", {box("A", 0, 0, 100, 100, {image("#ffffff", {{"sprite", "sprites/a.svg"}})})})});
    for (uint64_t f = 0; f <= engine::kRasterSettleFrames; ++f) render();
    const size_t large = 100 * 100 * 4, small = 50 * 50 * 4;
    ASSERT_EQ(stage->renderer().stats().pictureBytes, large);
    stage->renderer().setPictureBudget(large + small - 1);
    object("Canvas/A").rect->sizeDelta = {50, 50};
    render();
    EXPECT_EQ(stage->renderer().stats().pictureBytes, small);
    EXPECT_EQ(stage->renderer().stats().pictures, 1u);
    EXPECT_PRED2(near, at(25, 25), kGreen);
    EXPECT_PRED2(near, at(75, 75), kBlack);

    // Drawn at two sizes at once, each raster serves a drawing: a new one for
    // the second drawing does not push out the first's (which would then be
    // made again, and push out the second's, frame after frame).
    stage->renderer().setBackgroundRasters(true);
    load({canvas("Canvas", {box("A", 0, 0, 100, 100, {image("#ffffff", {{"sprite", "sprites/a.svg"}})}),
                            box("B", 100, 0, 50, 50, {image("#ffffff", {{"sprite", "sprites/a.svg"}})})})});
    object("Canvas/B").setActive(false);
    for (uint64_t f = 0; f <= engine::kRasterSettleFrames; ++f) render();
    object("Canvas/B").setActive(true);
    uint64_t loads = 0;
    for (int f = 0; f < 10; ++f) {
        render();
        stage->renderer().finishBackgroundRasters();
        if (f == 4) loads = stage->renderer().stats().pictureLoads;
    }
    EXPECT_EQ(stage->renderer().stats().pictureLoads, loads) << "no raster made again";
    EXPECT_EQ(stage->renderer().stats().pictures, 2u);
    EXPECT_PRED2(near, at(125, 25), kGreen);
    stage->renderer().setBackgroundRasters(false);
}

// A picture drawn at one size that then holds another (a slow zoom: the
// walk-in's customer and door at six sizes a few pixels apart) lets go of the
// raster it passed, and a large one of any other size; a small one far off (a
// size it may be drawn at again) stays for the budget to weigh.
TEST_F(SdlDrawing, ARasterAZoomHasPassedGoesAsTheNextComes) {
    int picture = 0;
    for (auto [from, to, kept] : {std::tuple{100.0f, 110.0f, 1u}, {40.0f, 100.0f, 2u}, {600.0f, 100.0f, 1u}}) {
        const std::string sprite = std::string("sprites/halves") + std::to_string(picture++) + ".svg";  // a cache of its own each
        writeText(sprite,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"5\" height=\"10\" "
                  "fill=\"#ff0000\"/><rect x=\"5\" width=\"5\" height=\"10\" fill=\"#00ff00\"/></svg>");
        load({canvas("Canvas", {box("Art", 0, 0, from, from, {image("#ffffff", {{"sprite", sprite}})})})});
        const size_t before = stage->renderer().stats().pictureBytes;
        const size_t pictures = stage->renderer().stats().pictures;
        for (uint64_t f = 0; f <= engine::kRasterSettleFrames; ++f) render();
        object("Canvas/Art").rect->sizeDelta = {to, to};
        for (uint64_t f = 0; f <= engine::kRasterSettleFrames + 1; ++f) render();
        const engine::RenderStats s = stage->renderer().stats();
        EXPECT_EQ(s.pictures - pictures, kept) << from << " to " << to;
        EXPECT_EQ(s.pictureBytes - before, kept == 1 ? size_t(to * to * 4) : size_t((from * from + to * to) * 4)) << from << " to " << to;
        EXPECT_PRED2(near, at(int(to / 4), 5), kRed);
        EXPECT_PRED2(near, at(int(to * 3 / 4), 5), kGreen);
    }
}

// A one-colour picture is drawn as a fill, and its driver keeps one texel of
// it: a radial fill's triangles, which sample the texture, still land its colour.
TEST_F(SdlDrawing, AOneColourPictureDrawsItsColourFromOneTexel) {
    writeText("sprites/green.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect width=\"8\" height=\"8\" "
              "fill=\"#00ff00\"/></svg>");
    load({canvas("Canvas",
                 {box("Dial", 50, 0, 100, 100,
                      {image("#ffffff", {{"sprite", "sprites/green.svg"}, {"fillAmount", 0.25}, {"fillMethod", 4}, {"fillOrigin", 2}})}),
                  box("Plain", 0, 0, 40, 40, {image("#ffffff", {{"sprite", "sprites/green.svg"}})})})});
    object("Canvas/Dial").getComponent<Image>()->type = ImageType::Filled;
    render();
    EXPECT_PRED2(near, at(125, 75), kGreen);
    EXPECT_PRED2(near, at(75, 75), kBlack);
    EXPECT_PRED2(near, at(20, 20), kGreen);
}

// A fade asks for a new tint every few frames: each step looks as SDL's
// modulation would, and the driver keeps only the tints of this frame and the
// one before (a level's fades held some 100 textures at once).
TEST_F(SdlDrawing, AFadeKeepsOnlyItsLatestTints) {
    writePng("sprites/plain.png", 20, 20, [](int x, int) { return x < 10 ? kWhite : Rgba{0, 255, 255}; });
    load({canvas("Canvas", {box("Fading", 50, 25, 100, 50, {image("#ffffff", {{"sprite", "sprites/plain.png"}})})})});
    Image& faded = *object("Canvas/Fading").getComponent<Image>();
    const uint64_t madeBefore = stage->renderer().stats().tintsMade;
    for (int step = 0; step < 20; ++step) {
        faded.color.a = 1.0f - 0.02f * float(step + 1);
        for (int f = 0; f < 3; ++f) render();
        const int v = int(std::lround(faded.color.a * 255));
        EXPECT_PRED2(near, at(60, 50), (Rgba{v, v, v})) << "step " << step;
    }
    const engine::RenderStats s = stage->renderer().stats();
    EXPECT_GE(s.tintsMade - madeBefore, 20u);
    EXPECT_LE(s.bakedBytes, size_t(2 * 100 * 50 * 4)) << "two tints of a 100x50 raster at most";
}

TEST(PictureRasters, ARasterServesWithinAQuarterOfItsScale) {
    struct Case {
        float raster, drawn;
        bool serves;
    };
    for (Case c :
         {Case{1, 1, true}, Case{1, 1.25f, true}, Case{1, 0.8f, true}, Case{1, 1.3f, false}, Case{1, 0.75f, false}, Case{4, 2, false}})
        EXPECT_EQ(engine::rasterServes(c.raster, c.drawn), c.serves) << c.raster << " for " << c.drawn;
    EXPECT_EQ(engine::drawnScales({10, 20}, {30, 20}), (engine::Vec2{3, 1}));
    EXPECT_EQ(engine::drawnScales({10, 20}, {NAN, 40}), (engine::Vec2{2, 2}));
    EXPECT_EQ(engine::drawnScales({10, 20}, {0, INFINITY}), (engine::Vec2{1, 1}));
    int w = 0, h = 0;
    engine::rasterSize({100, 50}, {1000, 1000}, 4096, w, h);
    EXPECT_EQ(w, 4096);
    EXPECT_EQ(h, 2048);
}

TEST_F(SdlDrawing, RadialFillTrianglesLandOnTheirPixels) {
    load({canvas("Canvas",
                 {box("Dial", 50, 0, 100, 100, {image("#ffffff", {{"fillAmount", 0.25}, {"fillMethod", 4}, {"fillOrigin", 2}})})})});
    object("Canvas/Dial").getComponent<Image>()->type = ImageType::Filled;
    render();
    // Clockwise from the top, a quarter: the upper right of the rectangle.
    EXPECT_PRED2(near, at(125, 75), kWhite);
    EXPECT_PRED2(near, at(140, 55), kWhite);
    EXPECT_PRED2(near, at(75, 75), kBlack);
    EXPECT_PRED2(near, at(125, 25), kBlack);
}

// What a later opaque draw covers is left out, whole or in part, and the
// screen shows the same as when everything was drawn: a checker picture
// under a panel, the panel's cover limited by its clip or its alpha.
TEST_F(SdlDrawing, DrawsCoveredByLaterOpaqueOnesAreLeftOutWithTheSamePixels) {
    // 10-pixel squares; row 0 is the top, at screen y 94.
    auto square = [](int col, int row) { return (col / 10 + row / 10) % 2 ? kRed : Rgba{255, 255, 0}; };
    writePng("sprites/checker.png", 180, 90, square);
    auto checkerAt = [&](int x, int y) { return square(x - 10, 94 - y); };
    struct Case {
        const char* what;
        json panel;   // over the checker at 10,5 180x90
        bool hidden;  // the checker left out altogether
        Rgba middle;  // at 100,50
        bool around;  // the checker shows all round the panel
    };
    const json checker = image("#ffffff", {{"sprite", "sprites/checker.png"}});
    const Case cases[] = {
        {"an opaque panel over all of it", box("Panel", 5, 2, 190, 96, {image("#00ff00")}), true, kGreen, false},
        {"an opaque picture over all of it", box("Panel", 10, 5, 180, 90, {image("#ffffff", {{"sprite", "sprites/checker.png"}})}), true,
         checkerAt(100, 50), false},
        {"a see-through panel", box("Panel", 5, 2, 190, 96, {image("#00ff0080")}), false, Rgba{127, 128, 0}, false},
        {"an opaque panel over its middle", box("Panel", 50, 25, 100, 50, {image("#00ff00")}), false, kGreen, true},
        {"an opaque panel clipped to its middle",
         box("View", 50, 25, 100, 50, {{{"type", "ScrollRect"}, {"content", "Canvas/View/Panel"}}},
             {box("Panel", -40, -20, 180, 90, {image("#00ff00")})}),
         false, kGreen, true},
    };
    for (const Case& c : cases) {
        load({camera(), canvas("Canvas", {box("Checker", 10, 5, 180, 90, {checker}), c.panel})});
        const uint64_t hiddenBefore = stage->renderer().stats().drawsHidden;
        render();
        const uint64_t hidden = stage->renderer().stats().drawsHidden - hiddenBefore;
        // The frame's black under the camera's clear, and the checker when all of it is covered.
        EXPECT_EQ(hidden, c.hidden ? 2u : 1u) << c.what;
        EXPECT_PRED2(near, at(100, 50), c.middle) << c.what;
        EXPECT_PRED2(near, at(2, 1), kBlue) << c.what;
        if (c.around) {  // left, right, above and below the panel
            for (auto [x, y] :
                 {std::pair{25, 49}, std::pair{175, 49}, std::pair{95, 89}, std::pair{95, 9}, std::pair{45, 79}, std::pair{155, 19}})
                EXPECT_PRED2(near, at(x, y), checkerAt(x, y)) << c.what << " at " << x << "," << y;
        }
        e.scenes().loadFromJson(json{{"objects", json::array()}}, "Empty", "scenes/Empty.json");
    }
}

// On the software renderer a steady tint is applied once into a texture of
// its own; the pixels are those SDL's modulation gave.
TEST_F(SdlDrawing, SteadyTintsLookAsTheyDidModulated) {
    writePng("sprites/plain.png", 20, 20, [](int x, int) { return x < 10 ? kWhite : Rgba{0, 255, 255}; });
    load({camera(),
          canvas("Canvas", {box("Tinted", 50, 25, 100, 50, {image("#ff800080", {{"sprite", "sprites/plain.png"}})}),
                            box("Label", 0, 0, 200, 20, {{{"type", "Text"}, {"text", "MMMM"}, {"fontSize", 18}, {"color", "#ffff00"}}})})});
    render();  // first sight of the tints: SDL modulates
    const Rgba left = at(60, 50), right = at(140, 50);
    EXPECT_PRED2(near, left, (Rgba{128, 64, 127}));
    EXPECT_PRED2(near, right, (Rgba{0, 64, 127}));
    engine::image::PngImage first = pixels;
    render();
    render();
    EXPECT_GE(stage->renderer().stats().tintsMade, 2u) << "the picture's tint and the label's colour";
    EXPECT_PRED2(near, at(60, 50), left);
    EXPECT_PRED2(near, at(140, 50), right);
    int worst = 0;
    for (size_t i = 0; i < pixels.rgba.size(); ++i) worst = std::max(worst, std::abs(int(pixels.rgba[i]) - int(first.rgba[i])));
    EXPECT_LE(worst, 2) << "the label's letters too";
}

// A picture drawn larger than a raster may be (the limit set low here) gets
// its on-screen part stretched once; the frames after copy it, and show the
// picture where the stretched raster put it.
TEST_F(SdlDrawing, APictureLargerThanARasterMayBeIsStretchedOnceForTheScreen) {
    writePng("sprites/halves.png", 8, 8, [](int x, int) { return x < 4 ? kRed : kGreen; });
    stage->renderer().setRasterSideLimit(64);
    // 400 x 100, its left half off the screen's left edge: the red half off screen, the green half on it.
    load({camera(), canvas("Canvas", {box("Wide", -200, 0, 400, 100, {image("#ffffff", {{"sprite", "sprites/halves.png"}})})})});
    render();
    const auto made = stage->renderer().stats();
    EXPECT_EQ(made.viewsMade, 1u);
    EXPECT_PRED2(near, at(60, 50), kGreen);
    EXPECT_PRED2(near, at(190, 50), kGreen);
    EXPECT_PRED2(near, at(199, 99), kGreen);
    render();
    render();
    EXPECT_EQ(stage->renderer().stats().viewsMade, 1u) << "kept while the draw stays";
    EXPECT_EQ(stage->renderer().stats().scaledCopies, made.scaledCopies) << "no stretch each frame";
    // Moved so that the middle shows: the view follows.
    object("Canvas/Wide").transform.localPosition = {-100, 0, 0};
    render();
    EXPECT_EQ(stage->renderer().stats().viewsMade, 2u);
    EXPECT_PRED2(near, at(30, 50), kRed);
    EXPECT_PRED2(near, at(170, 50), kGreen);
}

// While a picture's size keeps changing, a raster near its size is
// stretched; over the target's edge and inside a clip it lands where the
// whole stretch would put it.
TEST_F(SdlDrawing, AStretchedPictureOverTheEdgeLandsWhereItShould) {
    writePng("sprites/halves.png", 8, 8, [](int x, int) { return x < 4 ? kRed : kGreen; });
    load({camera(), canvas("Canvas", {box("Wide", -50, 0, 300, 100, {image("#ffffff", {{"sprite", "sprites/halves.png"}})}),
                                      box("View", 120, 20, 60, 60, {{{"type", "ScrollRect"}, {"content", "Canvas/View/Small"}}},
                                          {box("Small", -30, -10, 90, 80, {image("#ffffff80", {{"sprite", "sprites/halves.png"}})})})})});
    render();  // a raster for each size
    engine::GameObject& wide = object("Canvas/Wide");
    wide.transform.localPosition = {-66, 0, 0};
    wide.rect->sizeDelta = {330, 110};  // a tenth larger: the raster stretched, its middle at x 99
    object("Canvas/View/Small").rect->sizeDelta = {100, 88};
    const uint64_t stretched = stretchedBefore();
    render();
    EXPECT_GT(stretchedBefore(), stretched);
    // Where the red falls to half of what it was along a row: the middle of the picture as drawn.
    auto middle = [&](int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            if (2 * at(x, y).r < at(x0, y).r) return x;
        return -1;
    };
    for (int x : {0, 20, 40}) EXPECT_PRED2(near, at(x, 10), kRed) << x;
    for (int x : {160, 199}) EXPECT_PRED2(near, at(x, 10), kGreen) << x;
    EXPECT_NEAR(middle(10, 0, 200), 99, 2) << "the wide picture's middle: 330 wide from -66";
    // The see-through one, 100 wide from x 90, shows only in its clip (x 120..180).
    EXPECT_NEAR(middle(50, 120, 180), 140, 2);
    EXPECT_PRED2(near, at(185, 50), kGreen) << "outside the clip: the wide picture alone";
    EXPECT_PRED2(near, at(115, 50), at(115, 10)) << "left of the clip: the wide picture alone";
}

// Pixel textures through the back end's own calls: a 4 x 4 picture over a
// 64 x 64 target, each of its pixels 16 x 16 on the screen.
TEST(SdlPixelTextures, RowZeroIsTheTopAndUpdatesLandWhereTheySay) {
    engine::Log log;
    auto renderer = engine::createOffscreenRenderer(64, 64, &log);
    ASSERT_TRUE(renderer);
    std::vector<uint8_t> rgba(4 * 4 * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = 255, rgba[i + 3] = 255;  // red
    rgba[2] = 255, rgba[0] = 0;                                                    // the top-left pixel blue
    std::string why;
    engine::TextureRef t = renderer->createTexture({rgba.data(), 4, 4, 16}, engine::TextureFilter::Nearest, &why);
    ASSERT_TRUE(t) << why;
    const engine::Quad screen{engine::Vec2{0, 0}, engine::Vec2{0, 64}, engine::Vec2{64, 64}, engine::Vec2{64, 0}};
    auto drawAndRead = [&] {
        renderer->beginFrame();
        renderer->drawTexturedQuad(t.id, screen, engine::UvRect{}, engine::Color{});
        engine::image::PngImage out;
        EXPECT_TRUE(renderer->readPixels(out));
        renderer->endFrame();
        return out;
    };
    auto px = [](const engine::image::PngImage& img, int x, int yFromTop) {
        const uint8_t* p = img.rgba.data() + (size_t(yFromTop) * size_t(img.width) + size_t(x)) * 4;
        return Rgba{p[0], p[1], p[2]};
    };
    auto first = drawAndRead();
    EXPECT_PRED2(near, px(first, 8, 8), kBlue) << "row 0 of the pixels is the top of the picture";
    EXPECT_PRED2(near, px(first, 40, 40), kRed);

    const uint8_t green[4] = {0, 255, 0, 255};
    ASSERT_TRUE(renderer->updateTexture(t.id, 2, 3, {green, 1, 1, 4}, &why)) << why;
    auto second = drawAndRead();
    EXPECT_PRED2(near, px(second, 40, 56), kGreen);
    EXPECT_PRED2(near, px(second, 8, 8), kBlue) << "the rest stays";

    // Areas outside the texture, and ids that are not pixel textures, are refused.
    EXPECT_FALSE(renderer->updateTexture(t.id, 3, 3, {rgba.data(), 2, 1, 16}, &why));
    EXPECT_FALSE(renderer->updateTexture(t.id + 1, 0, 0, {green, 1, 1, 4}, &why));
    EXPECT_FALSE(renderer->createTexture({nullptr, 4, 4, 16}, engine::TextureFilter::Linear, &why));
    renderer->releaseTexture(t.id);
    EXPECT_FALSE(renderer->updateTexture(t.id, 0, 0, {green, 1, 1, 4}, &why)) << "released";
}

// Draws wait for the frame's end; a pixel texture changed between two draws
// of it shows its old pixels in the first and its new ones in the second.
TEST(SdlPixelTextures, AChangeAfterADrawLeavesThatDrawAsItWas) {
    engine::Log log;
    auto renderer = engine::createOffscreenRenderer(64, 32, &log);
    ASSERT_TRUE(renderer);
    const uint8_t red[4] = {255, 0, 0, 255}, green[4] = {0, 255, 0, 255};
    engine::TextureRef t = renderer->createTexture({red, 1, 1, 4}, engine::TextureFilter::Nearest);
    ASSERT_TRUE(t);
    renderer->beginFrame();
    renderer->drawTexturedQuad(t.id, {engine::Vec2{0, 0}, engine::Vec2{0, 32}, engine::Vec2{32, 32}, engine::Vec2{32, 0}}, engine::UvRect{},
                               engine::Color{});
    ASSERT_TRUE(renderer->updateTexture(t.id, 0, 0, {green, 1, 1, 4}));
    renderer->drawTexturedQuad(t.id, {engine::Vec2{32, 0}, engine::Vec2{32, 32}, engine::Vec2{64, 32}, engine::Vec2{64, 0}},
                               engine::UvRect{}, engine::Color{});
    engine::image::PngImage out;
    ASSERT_TRUE(renderer->readPixels(out));
    renderer->endFrame();
    EXPECT_EQ(out.rgba[size_t(16 * 64 + 8) * 4 + 0], 255) << "drawn red";
    EXPECT_EQ(out.rgba[size_t(16 * 64 + 40) * 4 + 1], 255) << "drawn green";
    EXPECT_EQ(out.rgba[size_t(16 * 64 + 40) * 4 + 0], 0);

    // Tinted the same for frames on end, a pixel texture still shows its pixels as they change.
    const engine::Quad all{engine::Vec2{0, 0}, engine::Vec2{0, 32}, engine::Vec2{64, 32}, engine::Vec2{64, 0}};
    const engine::Color half{1, 1, 1, 0.5f};
    for (const uint8_t* now : {red, red, red, green}) {
        ASSERT_TRUE(renderer->updateTexture(t.id, 0, 0, {now, 1, 1, 4}));
        renderer->beginFrame();
        renderer->drawTexturedQuad(t.id, all, engine::UvRect{}, half);
        ASSERT_TRUE(renderer->readPixels(out));
        renderer->endFrame();
    }
    EXPECT_EQ(out.rgba[size_t(16 * 64 + 8) * 4 + 0], 0) << "no red left";
    EXPECT_NEAR(out.rgba[size_t(16 * 64 + 8) * 4 + 1], 128, 2) << "half green over black";
}

}  // namespace
