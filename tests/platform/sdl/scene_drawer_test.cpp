/*
 * Renders small scenes offscreen and reads single pixels back to check what the drawer puts where.
 * Most tests build a scene from JSON helpers, call render(), probe points with at(), then change a
 * component in place and render again, so they also check that a change shows without a reload.
 * The screen is 200 by 100 pixels with y counted upwards from the lower edge. Where a scene has no
 * camera the background is black; the camera helper clears to blue. The last two tests call the
 * raster and fill arithmetic directly, without drawing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/sprite_renderer.h"
#include "platform/sdl/scene_drawer.h"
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

using Drawing = OffscreenScene;

// Alpha 0x80 is 128 of 255, so red over blue gives about 128 red and 127 blue. With alpha 0 the
// background stays as it was.
TEST_F(Drawing, ImageColourAndAlphaBlendOverTheCameraBackground) {
    load({camera(), canvas("Canvas", {box("Opaque", 10, 10, 40, 40, {image("#ff0000")}),
                                      box("Half", 60, 10, 40, 40, {image("#ff000080")}),
                                      box("Clear", 110, 10, 40, 40, {image("#00ff0000")})})});
    render();
    EXPECT_PRED2(near, at(30, 30), kRed);
    EXPECT_PRED2(near, at(80, 30), (Rgba{128, 0, 127}));
    EXPECT_PRED2(near, at(130, 30), kBlue);
    EXPECT_PRED2(near, at(180, 80), kBlue);
    // Edges land on the rectangle's pixels.
    EXPECT_PRED2(near, at(10, 10), kRed);
    // A box at 10 with size 40 covers pixels 10 to 49; pixel 50 is already background.
    EXPECT_PRED2(near, at(49, 49), kRed);
    EXPECT_PRED2(near, at(50, 30), kBlue);
}

TEST_F(Drawing, FilledImagesCoverTheirShare) {
    load({canvas("Canvas", {box("Fill", 50, 0, 100, 100, {image("#ffffff")})})});
    Image& fill = *object("Canvas/Fill").getComponent<Image>();
    // The fill type is set on the component after loading, and the loop below then reuses this one
    // image for all its cases.
    fill.type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        std::vector<std::pair<float, float>> covered, uncovered;  // points in the rectangle, 0..1
    };
    // For the straight fills origin 0 starts at the left or lower edge and origin 1 at the
    // opposite one. Vertical from the top with 0.25 covers heights above 0.75, so 0.9 is white
    // while 0.6 is not.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.5f, {{0.25f, 0.5f}, {0.45f, 0.9f}}, {{0.55f, 0.5f}, {0.9f, 0.1f}}},
        {FillMethod::Horizontal, 1, 0.5f, {{0.75f, 0.5f}}, {{0.25f, 0.5f}}},
        {FillMethod::Vertical, 0, 0.5f, {{0.5f, 0.25f}}, {{0.5f, 0.75f}}},
        {FillMethod::Vertical, 1, 0.25f, {{0.5f, 0.9f}}, {{0.5f, 0.6f}, {0.5f, 0.1f}}},
        // Clockwise from the top, a quarter: the upper right.
        {FillMethod::Radial360, 2, 0.25f, {{0.75f, 0.75f}, {0.9f, 0.55f}}, {{0.25f, 0.75f}, {0.75f, 0.25f}, {0.25f, 0.25f}}},
        // From the bottom, half: through the left side to the top.
        {FillMethod::Radial360, 0, 0.5f, {{0.25f, 0.5f}, {0.1f, 0.9f}, {0.1f, 0.1f}}, {{0.75f, 0.5f}, {0.9f, 0.1f}}},
        // From the right, three quarters: all but the upper right.
        {FillMethod::Radial360, 1, 0.75f, {{0.25f, 0.75f}, {0.75f, 0.25f}, {0.25f, 0.25f}}, {{0.75f, 0.75f}}},
        {FillMethod::Radial360, 0, 1.0f, {{0.9f, 0.9f}, {0.1f, 0.1f}}, {}},
        {FillMethod::Horizontal, 0, 0.0f, {}, {{0.1f, 0.5f}, {0.5f, 0.5f}}},
    };
    for (const Case& c : cases) {
        fill.fillMethod = c.method;
        fill.fillOrigin = c.origin;
        fill.fillAmount = c.amount;
        render();
        // The box starts at x = 50 and is 100 wide, so the point (0.25, 0.5) is read at pixel (75,
        // 50).
        auto px = [&](std::pair<float, float> p) { return at(50 + int(p.first * 100), int(p.second * 100)); };
        for (auto p : c.covered) EXPECT_PRED2(near, px(p), kWhite) << "method " << int(c.method) << " origin " << c.origin << " amount " << c.amount << " at " << p.first << "," << p.second;
        for (auto p : c.uncovered) EXPECT_PRED2(near, px(p), kBlack) << "method " << int(c.method) << " origin " << c.origin << " amount " << c.amount << " at " << p.first << "," << p.second;
    }
}

// A picture half red (left), half green: a fill shows the part of the
// picture it covers, not the whole picture squeezed.
TEST_F(Drawing, FillShowsThePartOfThePictureItCovers) {
    writePng("sprites/halves.png", 8, 8, [](int x, int) { return x < 4 ? kRed : kGreen; });
    load({canvas("Canvas", {box("Fill", 0, 0, 200, 100, {image("#ffffff", {{"fillAmount", 0.5}, {"sprite", "sprites/halves.png"}})})})});
    object("Canvas/Fill").getComponent<Image>()->type = ImageType::Filled;
    render();
    // Half of the 200 pixel box is filled, x 0 to 100, which is the red half of the picture. If
    // the whole picture were squeezed in there, x = 80 would be green.
    EXPECT_PRED2(near, at(20, 50), kRed);
    EXPECT_PRED2(near, at(80, 50), kRed);
    EXPECT_PRED2(near, at(150, 50), kBlack);
    object("Canvas/Fill").getComponent<Image>()->fillOrigin = 1;
    render();
    // From the right the fill spans x 100 to 200; a squeezed picture would show red at 120.
    EXPECT_PRED2(near, at(120, 50), kGreen);
    EXPECT_PRED2(near, at(180, 50), kGreen);
    EXPECT_PRED2(near, at(50, 50), kBlack);
}

TEST_F(Drawing, PreserveAspectKeepsThePictureShape) {
    // The height is the tighter limit: 100 / 4 allows a scale of 25 where the width would allow
    // 50, so the picture ends up 100 wide.
    writePng("sprites/square.png", 4, 4, [](int, int) { return kRed; });
    load({canvas("Canvas", {box("Wide", 0, 0, 200, 100, {image("#ffffff", {{"sprite", "sprites/square.png"}, {"preserveAspect", true}})})})});
    render();
    // A 100x100 square in the middle of the 200x100 rectangle (pivot at the lower left: left-aligned).
    EXPECT_PRED2(near, at(50, 50), kRed);
    EXPECT_PRED2(near, at(150, 50), kBlack);
}

TEST_F(Drawing, RotatedNeedleTurnsAboutItsPivot) {
    // The pivot is the middle of the needle's lower end and sits at pixel (100, 50), so the needle
    // turns about its foot and reaches 40 pixels out.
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
        // At -90 degrees r is 0, so the three points are (108, 50), (120, 50) and (134, 50), all
        // within the needle's length of 40.
        for (float d : {8.0f, 20.0f, 34.0f})
            EXPECT_PRED2(near, at(int(std::lround(100 + d * std::cos(r))), int(std::lround(50 + d * std::sin(r)))), kWhite) << degrees << " degrees, at " << d;
        // Nothing on the far side of the pivot, nor at right angles to the needle.
        EXPECT_PRED2(near, at(int(std::lround(100 - 20 * std::cos(r))), int(std::lround(50 - 20 * std::sin(r)))), kBlack) << degrees;
        EXPECT_PRED2(near, at(int(std::lround(100 + 20 * std::sin(r))), int(std::lround(50 - 20 * std::cos(r)))), kBlack) << degrees;
    }
}

// The bounding box of the lit pixels. The minimums start huge and the maximums at -1, so the first
// lit pixel sets all four edges. With a count of 0 the box means nothing, so check the count
// before using it.
struct Ink {
    int count = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    float cx() const { return (x0 + x1) / 2.0f; }
    float cy() const { return (y0 + y1) / 2.0f; }
};

// A pixel counts as ink when one of its channels is above 60, which leaves out black and the
// faintest edges of the glyphs. This needs a dark background: over the camera's blue the whole
// screen would be ink.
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

TEST_F(Drawing, TextIsDrawnInItsRectangleByAlignment) {
    load({canvas("Canvas", {box("Label", 0, 0, 200, 100, {{{"type", "Text"}, {"text", "Hi"}, {"fontSize", 30}, {"color", "#ffffff"}}})})});
    engine::Text& label = *object("Canvas/Label").getComponent<engine::Text>();
    struct Case {
        TextAlign align;
        int column, row;  // thirds of the screen: 0 left / lower, 2 right / upper
    };
    // Four alignments cover every column and every row at least once.
    for (Case c : {Case{TextAlign::UpperLeft, 0, 2}, Case{TextAlign::MiddleCenter, 1, 1}, Case{TextAlign::LowerRight, 2, 0}, Case{TextAlign::MiddleLeft, 0, 1}}) {
        label.alignment = c.align;
        render();
        Ink ink = inkOf(*this);
        // Without ink the centre computed below would come from the starting values, so this check
        // has to stop the test.
        ASSERT_GT(ink.count, 30) << "alignment " << int(c.align);
        // The centre times three over the width, cut to an integer, gives the third it lies in: 20
        // gives 0, 100 gives 1 and 180 gives 2 on a width of 200.
        EXPECT_EQ(int(ink.cx() * 3 / W), c.column) << "alignment " << int(c.align);
        EXPECT_EQ(int(ink.cy() * 3 / H), c.row) << "alignment " << int(c.align);
    }
    // The font size follows the canvas scale: a canvas laid out at twice the screen draws it half as tall.
    label.alignment = TextAlign::MiddleCenter;
    render();
    int fullHeight = inkOf(*this).y1 - inkOf(*this).y0;
    // A 400 by 200 layout on a 200 by 100 screen gives a scale of 0.5. The tolerance of 3 pixels
    // below leaves room for glyphs rasterised at another size.
    object("Canvas").getComponent<engine::Canvas>()->referenceResolution = {400, 200};
    render();
    Ink half = inkOf(*this);
    EXPECT_NEAR(half.y1 - half.y0, fullHeight / 2.0, 3);
}

TEST_F(Drawing, TextWrapsAndLeavesLinkTagsOut) {
    const std::string words = "one two three four five six";
    load({canvas("Canvas", {box("Label", 50, 0, 100, 100, {{{"type", "Text"}, {"text", words}, {"fontSize", 16}, {"color", "#ffffff"}}})})});
    engine::Text& label = *object("Canvas/Label").getComponent<engine::Text>();
    render();
    Ink wrapped = inkOf(*this);
    EXPECT_GE(wrapped.x0, 50);
    EXPECT_LE(wrapped.x1, 150);
    // The same words on one line serve as the measure, so the height check needs no knowledge of
    // the font's line height.
    label.wrap = false;
    render();
    Ink oneLine = inkOf(*this);
    EXPECT_GT(wrapped.y1 - wrapped.y0, 2 * (oneLine.y1 - oneLine.y0));
    // The single line is wider than the 100 pixel box, which shows that the words did need
    // wrapping and that unwrapped text may run out of its rectangle.
    EXPECT_GT(oneLine.x1 - oneLine.x0, 100);

    label.text = "Shop";
    render();
    // This has to be a copy, as the next render writes new pixels into the same buffer.
    auto plain = pixels.rgba;
    label.text = "<link=\"shop\">Shop</link>";
    render();
    // Comparing every pixel shows that the tags are not drawn and also take no room that would
    // shift the word.
    EXPECT_EQ(plain, pixels.rgba);
}

TEST_F(Drawing, LaterSiblingsAndHigherCanvasesDrawOnTop) {
    // Front comes first in the scene but has the higher order, so drawing by position in the scene
    // alone would put red over blue at x = 75. Green overlaps red from 120 to 150 and wins as the
    // later sibling.
    load({canvas("Front", {box("Blue", 0, 0, 100, 100, {image("#0000ff")})}, 1),
          canvas("Back", {box("Red", 50, 0, 100, 100, {image("#ff0000")}), box("Green", 120, 0, 50, 100, {image("#00ff00")})}, 0)});
    render();
    EXPECT_PRED2(near, at(75, 50), kBlue);
    EXPECT_PRED2(near, at(110, 50), kRed);
    EXPECT_PRED2(near, at(130, 50), kGreen);
    EXPECT_PRED2(near, at(190, 50), kBlack);
    // Only active objects and enabled components are drawn.
    object("Front/Blue").setActive(false);
    object("Back/Green").getComponent<Image>()->setEnabled(false);
    render();
    // With blue inactive the red box below it shows at 75, and with green's image disabled red
    // shows at 130. At 25 nothing but blue ever covered the background.
    EXPECT_PRED2(near, at(75, 50), kRed);
    EXPECT_PRED2(near, at(130, 50), kRed);
    EXPECT_PRED2(near, at(25, 50), kBlack);
}

TEST_F(Drawing, SpritesThroughACameraWithHalfTheScreen) {
    // 10x10 pixels at 10 pixels a unit: one world unit; the camera shows 10 units over 100 pixels.
    writePng("sprites/halves.png", 10, 10, [](int x, int) { return x < 5 ? kRed : kGreen; });
    writePng("sprites/white.png", 10, 10, [](int, int) { return kWhite; });
    json halves = {{"file", "sprites/halves.png"}, {"ppu", 10}};
    json white = {{"file", "sprites/white.png"}, {"ppu", 10}};
    // The fields are taken by value, so adding the type here does not alter the caller's object.
    auto sprite = [](const std::string& name, float x, float y, json fields) {
        fields["type"] = "SpriteRenderer";
        return json{{"name", name}, {"position", {x, y}}, {"components", json::array({fields})}};
    };
    // With 10 pixels to a unit and the viewport's centre at x = 150, world (x, y) lands on pixel
    // (150 + 10x, 50 + 10y). Flipped at x = 3 thus spans 175 to 185, and Straddling at -5 spans 95
    // to 105, across the viewport's left edge at 100. Over is listed before Under, so only its
    // sorting order can put it on top.
    load({camera({{"viewport", {0.5, 0, 0.5, 1}}}),
          sprite("Centre", 0, 0, {{"sprite", halves}}),
          sprite("Flipped", 3, 0, {{"sprite", halves}, {"flipX", true}}),
          sprite("Straddling", -5, 0, {{"sprite", white}}),
          sprite("Over", -3, 3, {{"sprite", white}, {"color", "#ff0000"}, {"sortingOrder", 1}}),
          sprite("Under", -3, 3, {{"sprite", white}, {"color", "#00ff00"}})});
    render();
    // The camera's part of the screen is x 100..200; its centre shows world (0, 0).
    EXPECT_PRED2(near, at(147, 50), kRed);
    EXPECT_PRED2(near, at(152, 50), kGreen);
    // The mirrored picture has green on its left half and red on its right.
    EXPECT_PRED2(near, at(177, 50), kGreen);
    EXPECT_PRED2(near, at(182, 50), kRed);
    EXPECT_PRED2(near, at(150, 70), kBlue);
    EXPECT_PRED2(near, at(120, 80), kRed);  // the higher sorting order wins over hierarchy order
    // Outside the viewport: neither cleared nor drawn into.
    EXPECT_PRED2(near, at(50, 50), kBlack);
    // Straddling would cover this pixel if the viewport did not clip it.
    EXPECT_PRED2(near, at(97, 50), kBlack);
    EXPECT_PRED2(near, at(102, 50), kWhite);  // the part of Straddling inside the viewport
}

TEST_F(Drawing, ScrollViewClipsItsContent) {
    // The list covers x 40 to 160 and y 25 to 75. Its content is shifted back by the list's own
    // position and so spans the whole screen, which leaves clipping as the only reason for black
    // near the edges.
    json list = box("List", 40, 25, 120, 50, {{{"type", "ScrollRect"}, {"content", "Canvas/List/Content"}}},
                    {box("Content", -40, -25, 200, 100, {image("#ff0000")})});
    load({canvas("Canvas", {list})});
    render();
    EXPECT_PRED2(near, at(100, 50), kRed);
    EXPECT_PRED2(near, at(45, 30), kRed);
    EXPECT_PRED2(near, at(20, 50), kBlack);
    EXPECT_PRED2(near, at(180, 50), kBlack);
    EXPECT_PRED2(near, at(100, 90), kBlack);
}

TEST_F(Drawing, ControlsTintTheirTargetGraphics) {
    // The fill is anchored to the slider, so its value sets how much of the 200 pixels is green:
    // 0.25 ends at x = 50, between the probes at 20 and 80, and 0.75 ends at 150.
    json slider = box("Slider", 0, 0, 200, 20, {{{"type", "Slider"}, {"fillRect", "Canvas/Slider/Fill"}, {"value", 0.25}}},
                      {{{"name", "Fill"},
                        {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}},
                        {"components", json::array({image("#00ff00")})}}});
    // The tint multiplies the image's colour. The image is white, so the button's colours come out
    // unchanged.
    json button = box("Button", 0, 50, 100, 50,
                      {image("#ffffff"), {{"type", "Button"}, {"targetGraphic", "Canvas/Button"}, {"normalColor", "#ff0000"}, {"disabledColor", "#0000ff80"}}});
    load({canvas("Canvas", {slider, button})});
    render();
    EXPECT_PRED2(near, at(50, 75), kRed);
    EXPECT_PRED2(near, at(20, 10), kGreen);
    EXPECT_PRED2(near, at(80, 10), kBlack);
    object("Canvas/Button").getComponent<engine::Button>()->interactable = false;
    object("Canvas/Slider").getComponent<engine::Slider>()->setValue(0.75f);
    render();
    // The disabled colour is blue with alpha 0x80, and over black that leaves 128 of 255.
    EXPECT_PRED2(near, at(50, 75), (Rgba{0, 0, 128}));
    EXPECT_PRED2(near, at(140, 10), kGreen);
}

// An effect laid over a camera's picture: after its sprites, inside its viewport.
class TestOverlay : public engine::CameraOverlay {
public:
    // Created together with the component, so overlay() has a buffer to return from the start; the
    // test then resizes that same buffer.
    std::shared_ptr<engine::PixelBuffer> buffer = std::make_shared<engine::PixelBuffer>();
    // At 1 the overlay is weakened by nothing but its own alpha.
    float mix = 1;
    std::shared_ptr<engine::PixelBuffer> overlay() const override { return buffer; }
    float overlayMix() const override { return mix; }
    // Empty because no field is set from scene JSON; the test adds the component in code.
    static void describe(engine::Describe<TestOverlay>&) {}
};

TEST_F(Drawing, RawImagesAndCameraOverlaysAreDrawn) {
    writePng("sprites/white.png", 10, 10, [](int, int) { return kWhite; });
    // The camera has the left half of the screen, so its centre, and with it the sprite at world
    // (0, 0), is at pixel (50, 50).
    load({camera({{"viewport", {0, 0, 0.5, 1}}}),
          {{"name", "Sprite"}, {"position", {0, 0}}, {"components", json::array({{{"type", "SpriteRenderer"}, {"sprite", {{"file", "sprites/white.png"}, {"ppu", 10}}}}})}},
          canvas("Canvas", {box("Page", 120, 20, 60, 60, {{{"type", "RawImage"}, {"preserveAspect", false}}}), box("Over", 170, 20, 30, 60, {image("#ff0000")})})});
    auto& page = *object("Canvas/Page").getComponent<engine::RawImage>();
    page.buffer = std::make_shared<engine::PixelBuffer>();
    // Colours are packed as 0xRRGGBBAA, so this is opaque green. Two pixels by one are stretched
    // over the square box because preserveAspect is off.
    page.buffer->resize(2, 1, 0x00ff00ff);
    auto& overlay = object("Camera").addComponent<TestOverlay>();
    overlay.buffer->resize(1, 1, 0x00000080);  // half-clear black
    render();
    EXPECT_PRED2(near, at(150, 50), kGreen);
    EXPECT_PRED2(near, at(175, 50), kRed);  // a later sibling over the raw image
    // Black with alpha 0x80 halves what lies below it: white drops to about 128, and the blue
    // background likewise.
    EXPECT_PRED2(near, at(50, 50), (Rgba{128, 128, 128}));  // the sprite under the overlay
    EXPECT_PRED2(near, at(20, 20), (Rgba{0, 0, 128}));      // the background under it
    EXPECT_PRED2(near, at(110, 50), kBlack);                // outside the camera: no overlay
    // The overlay is a pixel buffer too, but it is not counted as a raw image.
    EXPECT_EQ(stage->drawer().counts().rawImages, 1);
}

TEST_F(Drawing, MissingPictureDrawsMagentaAndLogsOnce) {
    writePng("sprites/gone.png", 4, 4, [](int, int) { return kGreen; });
    load({canvas("Canvas", {box("Gone", 0, 0, 100, 100, {image("#ffffff", {{"sprite", "sprites/gone.png"}})})})});
    // The file exists while the scene loads and is gone before the first render, so it is the
    // drawer that meets the failure.
    std::filesystem::remove(dir / "sprites/gone.png");
    // Looks for the file name in error entries alone, so other messages in the log do not disturb
    // the count.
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
    // Two frames were drawn and the count is still 1, so it does not add up from frame to frame.
    EXPECT_EQ(stage->drawer().counts().placeholders, 1);
}

TEST_F(Drawing, PicturesAreRasterisedAtTheDrawnSizeOncePerSize) {
    writeText("sprites/dot.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>");
    load({canvas("Canvas", {box("Dot", 0, 0, 20, 20, {image("#ffffff", {{"sprite", "sprites/dot.svg"}})}),
                            box("Twin", 100, 0, 20, 20, {image("#ffffff", {{"sprite", "sprites/dot.svg"}})})})});
    // The number of loads grows over the life of the renderer, so the checks below compare running
    // totals: 1 after the first size and 2 after the second.
    auto loads = [&] { return stage->renderer().stats().pictureLoads; };
    // Refers to the sprite held by the Image component, so it is valid as long as this scene stays
    // loaded.
    const engine::Sprite& sprite = *object("Canvas/Dot").getComponent<Image>()->sprite;
    render();
    render();
    EXPECT_PRED2(near, at(10, 10), kRed);
    EXPECT_EQ(loads(), 1u);  // two images, two frames, one raster
    EXPECT_EQ(stage->renderer().picture(sprite, {20, 20}).width, 20);

    engine::GameObject& dot = object("Canvas/Dot");
    // 24 / 20 is 1.2, which is under the limit of 1.25.
    dot.rect->sizeDelta = {24, 24};  // within a quarter: the same raster serves
    render();
    EXPECT_EQ(loads(), 1u);
    // 80 / 20 is 4, far too much to stretch the small raster, so a second one is made. The first
    // is kept, which is why going back to 20 further down costs no load.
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
    // The 10 by 10 picture is scaled by 6 across and by 2 up, so the two axes are handled
    // separately.
    EXPECT_EQ(wide.width, 60);
    EXPECT_EQ(wide.height, 20);
}

// The limits are 1.25 and its inverse 0.8, both included. Shrinking is limited as well as
// enlarging: a raster at scale 4 does not serve a picture drawn at 2.
TEST(PictureRasters, ARasterServesWithinAQuarterOfItsScale) {
    struct Case {
        float raster, drawn;
        bool serves;
    };
    for (Case c : {Case{1, 1, true}, Case{1, 1.25f, true}, Case{1, 0.8f, true}, Case{1, 1.3f, false}, Case{1, 0.75f, false}, Case{4, 2, false}})
        EXPECT_EQ(engine::rasterServes(c.raster, c.drawn), c.serves) << c.raster << " for " << c.drawn;
    // Each axis is the drawn size over the natural size: 30 / 10 = 3 and 20 / 20 = 1.
    EXPECT_EQ(engine::drawnScales({10, 20}, {30, 20}), (engine::Vec2{3, 1}));
    // An axis without a usable size borrows the scale of the other: NaN takes over 40 / 20 = 2.
    // When neither is usable, as with 0 and infinity below, both fall back to 1.
    EXPECT_EQ(engine::drawnScales({10, 20}, {NAN, 40}), (engine::Vec2{2, 2}));
    EXPECT_EQ(engine::drawnScales({10, 20}, {0, INFINITY}), (engine::Vec2{1, 1}));
    int w = 0, h = 0;
    // A scale of 1000 would need 100000 by 50000 pixels. The longer side is cut to 4096 and the
    // other shrinks with it, 4096 / 2 = 2048, so the shape is kept.
    engine::rasterSize({100, 50}, {1000, 1000}, 4096, w, h);
    EXPECT_EQ(w, 4096);
    EXPECT_EQ(h, 2048);
}

TEST(RadialFill, TrianglesCoverTheAmount) {
    std::vector<engine::Vec2> tris;
    for (float amount : {0.1f, 0.25f, 0.4f, 0.5f, 0.8f, 0.999f}) {
        for (int origin = 0; origin < 4; ++origin) {
            engine::radialFillTriangles(amount, origin, tris);
            // The list holds three points per triangle, and the loop below reads i + 1 and i + 2,
            // so a length that is not a multiple of three must stop the test.
            ASSERT_EQ(tris.size() % 3, 0u);
            // The area of the fan is not the amount (the square is not a circle), but it
            // grows with it and stays inside the unit square.
            double area = 0;
            for (size_t i = 0; i < tris.size(); i += 3) {
                engine::Vec2 a = tris[i], b = tris[i + 1], c = tris[i + 2];
                // Half the cross product of two edges is the triangle's area; the absolute value
                // makes the result independent of the winding.
                area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
                for (auto p : {a, b, c}) EXPECT_TRUE(p.x >= -1e-5f && p.x <= 1 + 1e-5f && p.y >= -1e-5f && p.y <= 1 + 1e-5f);
            }
            // At these two amounts the fan's edge meets the square by symmetry, so for all four
            // origins the area equals the amount: a quarter is one quadrant and a half is one half
            // of the square.
            if (amount == 0.25f || amount == 0.5f) {
                EXPECT_NEAR(area, amount, 1e-4) << origin;
            }
            EXPECT_GT(area, 0);
            EXPECT_LT(area, 1);
        }
    }
    // The vector still holds the triangles of the last amount, so an amount of 0 has to clear it
    // and not just add nothing. The loop relies on the same clearing, or the areas would pile up.
    engine::radialFillTriangles(0, 0, tris);
    EXPECT_TRUE(tris.empty());
}

}  // namespace
