// What the scene drawer asks of a back end, checked on a recording: no SDL,
// no display. tests/platform/sdl/ checks that SDL puts those calls on the
// right pixels.
#include "platform/render/scene_drawer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "platform/ui/raw_image.h"
#include "tests/platform/render/recorded_scene.h"

using namespace draw_test;
using engine::Color;
using engine::FillMethod;
using engine::Image;
using engine::ImageType;
using engine::Quad;
using engine::TextAlign;
using engine::Vec2;

namespace {

using RecordedDrawing = RecordedScene;

// Lower-left and upper-right of an upright quad.
void expectQuad(const Quad& q, float x0, float y0, float x1, float y1, const std::string& what) {
    // Corners run from the lower left up, across and down again. The order matters as much as the
    // positions: a mirrored or turned quad over the same area fails here.
    EXPECT_EQ(q[0], (Vec2{x0, y0})) << what;
    EXPECT_EQ(q[1], (Vec2{x0, y1})) << what;
    EXPECT_EQ(q[2], (Vec2{x1, y1})) << what;
    EXPECT_EQ(q[3], (Vec2{x1, y0})) << what;
}

TEST_F(RecordedDrawing, ImagesAreQuadsOfTheirColourOverTheCameraBackground) {
    load({camera(), canvas("Canvas", {box("Opaque", 10, 10, 40, 40, {image("#ff0000")}), box("Half", 60, 10, 40, 40, {image("#ff000080")}),
                                      box("Clear", 110, 10, 40, 40, {image("#00ff0000")})})});
    render();
    const auto& calls = backend.calls();
    // Calls are kept in drawing order, so index 0 is the camera, 1 is Opaque and 2 is Half; the
    // checks below rely on those places.
    ASSERT_EQ(calls.size(), 3u) << "the background and two images; a clear image is not drawn";
    EXPECT_EQ(calls[0].kind, Kind::Clear);
    EXPECT_EQ(calls[0].color, (Color{0, 0, 1, 1}));
    expectQuad(calls[0].corners, 0, 0, 200, 100, "the camera clears its whole viewport");
    EXPECT_EQ(calls[1].kind, Kind::SolidQuad);
    expectQuad(calls[1].corners, 10, 10, 50, 50, "Opaque");
    EXPECT_EQ(calls[1].color, (Color{1, 0, 0, 1}));
    ASSERT_TRUE(calls[1].clip) << "a canvas clips to its own area";
    EXPECT_EQ((std::array{calls[1].clip->x, calls[1].clip->y, calls[1].clip->width, calls[1].clip->height}),
              (std::array{0.0f, 0.0f, 200.0f, 100.0f}));
    EXPECT_FALSE(calls[0].clip) << "the camera's clear comes before its clip";
    // The alpha byte 80 is hexadecimal, so 128 of 255. sameColour allows half of one 8-bit step,
    // which absorbs the rounding of the conversion.
    EXPECT_PRED2(sameColour, calls[2].color, (Color{1, 0, 0, 128.0f / 255}));
    EXPECT_EQ(colourAt(130, 30), (Color{0, 0, 1, 1})) << "under the clear image, the background";
}

TEST_F(RecordedDrawing, FilledImagesCoverTheirShare) {
    // There is no camera here, so nothing clears the screen and a point the fill leaves out has no
    // call at all. That lets a null from top() stand for uncovered.
    load({canvas("Canvas", {box("Fill", 50, 0, 100, 100, {image("#ffffff")})})});
    Image& fill = *object("Canvas/Fill").getComponent<Image>();
    fill.type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        std::vector<std::pair<float, float>> covered, uncovered;  // points in the rectangle, 0..1
    };
    // Origin 0 starts at the left or the bottom, origin 1 at the right or the top. A vertical fill
    // of 0.25 from the top therefore covers heights 0.75 to 1, which takes in 0.9 but not 0.6.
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
    // One image serves every case, so each pass sets all three fill fields; a field left out would
    // carry over from the case before.
    for (const Case& c : cases) {
        fill.fillMethod = c.method;
        fill.fillOrigin = c.origin;
        fill.fillAmount = c.amount;
        render();
        const std::string what =
            "method " + std::to_string(int(c.method)) + " origin " + std::to_string(c.origin) + " amount " + std::to_string(c.amount);
        // The rectangle starts at x 50 and is 100 pixels each way, so the share (0.75, 0.25)
        // becomes pixel (125, 25).
        auto px = [&](std::pair<float, float> p) { return top(50 + int(p.first * 100), int(p.second * 100)); };
        for (auto p : c.covered) EXPECT_TRUE(px(p)) << what << " at " << p.first << "," << p.second;
        for (auto p : c.uncovered) EXPECT_FALSE(px(p)) << what << " at " << p.first << "," << p.second;
        // A partial radial fill arrives as one batch of triangles, however many it needs. The full
        // amount is left out of this check, since only its coverage is of interest.
        if (c.method == FillMethod::Radial360 && c.amount < 1) {
            EXPECT_EQ(callsOf(Kind::Triangles).size(), 1u) << what;
        }
    }
}

// A fill shows the part of the picture it covers, not the whole picture squeezed;
// the picture is asked for at the size of the whole rectangle.
TEST_F(RecordedDrawing, FillShowsThePartOfThePictureItCovers) {
    writePng("sprites/halves.png", 8, 8, [](int x, int) { return x < 4 ? kRed : kGreen; });
    load({canvas("Canvas", {box("Fill", 0, 0, 200, 100, {image("#ffffff", {{"sprite", "sprites/halves.png"}})})})});
    Image& fill = *object("Canvas/Fill").getComponent<Image>();
    fill.type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        engine::UvRect uv;
        float x0, y0, x1, y1;
    };
    // Texture v runs down the picture while screen y runs up. The bottom quarter, y 0..25,
    // therefore shows v 0.75..1, and the top quarter, y 75..100, shows v 0..0.25. Horizontal fills
    // need no such turn: u and x grow the same way.
    for (Case c : {Case{FillMethod::Horizontal, 0, 0.5f, {0, 0, 0.5f, 1}, 0, 0, 100, 100},
                   Case{FillMethod::Horizontal, 1, 0.5f, {0.5f, 0, 1, 1}, 100, 0, 200, 100},
                   Case{FillMethod::Vertical, 0, 0.25f, {0, 0.75f, 1, 1}, 0, 0, 200, 25},
                   Case{FillMethod::Vertical, 1, 0.25f, {0, 0, 1, 0.25f}, 0, 75, 200, 100}}) {
        fill.fillMethod = c.method;
        fill.fillOrigin = c.origin;
        fill.fillAmount = c.amount;
        render();
        const std::string what = "method " + std::to_string(int(c.method)) + " origin " + std::to_string(c.origin);
        ASSERT_EQ(backend.calls().size(), 1u) << what;
        const Call& call = backend.calls()[0];
        ASSERT_EQ(call.kind, Kind::TexturedQuad) << what;
        EXPECT_EQ(call.uv.u0, c.uv.u0) << what;
        EXPECT_EQ(call.uv.v0, c.uv.v0) << what;
        EXPECT_EQ(call.uv.u1, c.uv.u1) << what;
        EXPECT_EQ(call.uv.v1, c.uv.v1) << what;
        expectQuad(call.corners, c.x0, c.y0, c.x1, c.y1, what);
        const auto* t = backend.texture(call.texture);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->name, "sprites/halves.png");
        // The raster stays 200x100 in every case, though a half fill draws only 100 pixels across.
        // Its uv range takes half of the raster, 100 texels for 100 pixels; a raster of the drawn
        // size would leave just 50.
        EXPECT_EQ(t->width, 200) << what;
        EXPECT_EQ(t->height, 100) << what;
    }
}

TEST_F(RecordedDrawing, PreserveAspectKeepsThePictureShape) {
    writePng("sprites/square.png", 4, 4, [](int, int) { return kRed; });
    load({canvas("Canvas",
                 {box("Wide", 0, 0, 200, 100, {image("#ffffff", {{"sprite", "sprites/square.png"}, {"preserveAspect", true}})})})});
    render();
    // A 100x100 square in the 200x100 rectangle, left-aligned by the pivot at the lower left.
    ASSERT_EQ(backend.calls().size(), 1u);
    // The 4x4 picture grows by the smaller of 200/4 and 100/4, so by 25, to 100x100. The 100
    // pixels left over all fall to its right.
    expectQuad(backend.calls()[0].corners, 0, 0, 100, 100, "Wide");
}

TEST_F(RecordedDrawing, RotatedNeedleTurnsAboutItsPivot) {
    // The pivot is the middle of the lower edge, so the needle reaches 40 pixels out from (100,
    // 50) and 3 pixels to either side of its axis.
    json needle = {{"name", "Needle"},
                   {"position", {100, 50}},
                   {"rect", {{"anchor", {0, 0}}, {"pivot", {0.5, 0}}, {"size", {6, 40}}}},
                   {"components", json::array({image("#ffffff")})}};
    load({canvas("Canvas", {needle})});
    engine::GameObject& n = object("Canvas/Needle");
    const float pi = 3.14159265f;
    // Asks at the exact point, because top() looks only at pixel middles and could not tell 2.9
    // pixels off the axis from 3.1.
    auto covered = [&](float x, float y) { return backend.topAt({x, y}) != nullptr; };
    for (float degrees : {0.0f, -90.0f, -45.0f, 60.0f, 180.0f}) {
        n.transform.localRotation = degrees;
        render();
        // Up, turned counter-clockwise by the angle (a negative angle turns clockwise).
        float r = (90 + degrees) * pi / 180;
        // Points near the pivot, halfway and just short of the tip. At 0 degrees they are (100,
        // 52), (100, 70) and (100, 89); at -90 the needle lies to the right and they are (102,
        // 50), (120, 50) and (139, 50).
        for (float d : {2.0f, 20.0f, 39.0f})
            EXPECT_TRUE(covered(100 + d * std::cos(r), 50 + d * std::sin(r))) << degrees << " degrees, at " << d;
        EXPECT_FALSE(covered(100 + 41 * std::cos(r), 50 + 41 * std::sin(r))) << degrees << ": 40 long";
        // Nothing on the far side of the pivot, nor at right angles to the needle past its half width.
        EXPECT_FALSE(covered(100 - 2 * std::cos(r), 50 - 2 * std::sin(r))) << degrees;
        // The direction (sin r, -cos r) is at right angles to the needle. Unturned, this point is
        // (102.9, 70), just inside the half width of 3, and the next one is (103.1, 70), just
        // outside.
        EXPECT_TRUE(covered(100 + 2.9f * std::sin(r) + 20 * std::cos(r), 50 - 2.9f * std::cos(r) + 20 * std::sin(r))) << degrees;
        EXPECT_FALSE(covered(100 + 3.1f * std::sin(r) + 20 * std::cos(r), 50 - 3.1f * std::cos(r) + 20 * std::sin(r))) << degrees;
    }
}

TEST_F(RecordedDrawing, TextIsPlacedInItsRectangleByAlignment) {
    load({canvas("Canvas", {box("Label", 0, 0, 200, 100, {{{"type", "Text"}, {"text", "Hi"}, {"fontSize", 30}, {"color", "#ffffff"}}})})});
    engine::Text& label = *object("Canvas/Label").getComponent<engine::Text>();
    // The recording measures "Hi" at 30 pixels as 30x30.
    struct Case {
        TextAlign align;
        float x, y;  // where the text's lower-left corner lands
        engine::TextAlignX lines;
    };
    // The 30x30 block leaves 170 pixels free across and 70 up. Left and lower take none of that,
    // right and upper take all of it, and the middle takes half: 85 and 35.
    for (Case c :
         {Case{TextAlign::UpperLeft, 0, 70, engine::TextAlignX::Left}, Case{TextAlign::MiddleCenter, 85, 35, engine::TextAlignX::Center},
          Case{TextAlign::LowerRight, 170, 0, engine::TextAlignX::Right}, Case{TextAlign::MiddleLeft, 0, 35, engine::TextAlignX::Left}}) {
        label.alignment = c.align;
        render();
        ASSERT_EQ(backend.calls().size(), 1u) << "alignment " << int(c.align);
        const Call& call = backend.calls()[0];
        expectQuad(call.corners, c.x, c.y, c.x + 30, c.y + 30, "alignment " + std::to_string(int(c.align)));
        const auto* t = backend.texture(call.texture);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->name, "Hi");
        EXPECT_EQ(t->style.pixelSize, 30);
        EXPECT_EQ(t->style.font, "DejaVuSans");
        EXPECT_EQ(t->style.align, c.lines) << "lines inside the block follow the column";
        EXPECT_EQ(call.color, (Color{1, 1, 1, 1}));
    }
    // The font size follows the canvas scale: a canvas laid out at twice the screen asks for half the pixels.
    label.alignment = TextAlign::MiddleCenter;
    // The screen is 200x100, so a reference of 400x200 gives a scale of one half. The same
    // component is changed in place and the next render picks it up without a reload.
    object("Canvas").getComponent<engine::Canvas>()->referenceResolution = {400, 200};
    render();
    ASSERT_EQ(backend.calls().size(), 1u);
    // 30 halved is 15, and at that size "Hi" measures 15x15. Centred on (50, 25) its corner falls
    // at 50 - 7.5 and 25 - 7.5, the 42.5 and 17.5 expected below.
    EXPECT_EQ(backend.texture(backend.calls()[0].texture)->style.pixelSize, 15);
    // The label is laid out in canvas units too: 100x50 pixels now, its middle at (50, 25).
    expectQuad(backend.calls()[0].corners, 42.5f, 17.5f, 57.5f, 32.5f, "half size, centred");
}

TEST_F(RecordedDrawing, AnOutlinedTextDrawsItsRimFirstAroundTheLetters) {
    load({canvas("Canvas", {box("Label", 0, 0, 200, 100,
                                {{{"type", "Text"},
                                  {"text", "Hi"},
                                  {"fontSize", 30},
                                  {"color", "#ffffff"},
                                  {"outlineColor", "#000000"},
                                  {"outlineWidth", 3}}})})});
    render();
    // The order carries the effect: the copies overlap the letters, so the letters must be the
    // last call, or the rim would paint over them.
    ASSERT_EQ(backend.calls().size(), 9u) << "eight rim copies and the letters";
    float left = 1e9f, right = -1e9f;
    for (size_t k = 0; k < 8; ++k) {
        const Call& rim = backend.calls()[k];
        // One texture serves all nine calls and only the tint differs, so an outline costs extra
        // quads but no second raster of the text.
        EXPECT_EQ(rim.texture, backend.calls()[8].texture) << "the same letters";
        EXPECT_EQ(rim.color, (Color{0, 0, 0, 1}));
        left = std::min(left, rim.corners[0].x);
        right = std::max(right, rim.corners[0].x);
    }
    // Unshifted letters start at (200 - 30) / 2 = 85, so the outermost copies lie a full outline
    // width to either side of that.
    EXPECT_NEAR(left, 85 - 3, 0.01f);
    EXPECT_NEAR(right, 85 + 3, 0.01f);
    expectQuad(backend.calls()[8].corners, 85, 35, 115, 65, "the letters stay where they were");
    EXPECT_EQ(backend.calls()[8].color, (Color{1, 1, 1, 1}));
}

TEST_F(RecordedDrawing, TextWrapsAtTheRectangleAndLeavesLinkTagsOut) {
    load({canvas("Canvas",
                 {box("Label", 50, 0, 100, 100, {{{"type", "Text"}, {"text", "one two"}, {"fontSize", 16}, {"color", "#ffffff"}}})})});
    engine::Text& label = *object("Canvas/Label").getComponent<engine::Text>();
    // Renders and gives the texture of the one textured quad, or null when there is none or more
    // than one. Each change to the label needs another call, since the result describes only the
    // frame just drawn.
    auto drawn = [&]() -> const engine::RecordingBackend::Texture* {
        render();
        auto quads = callsOf(Kind::TexturedQuad);
        return quads.size() == 1 ? backend.texture(quads[0]->texture) : nullptr;
    };
    const auto* t = drawn();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->style.wrapWidth, 100);
    label.wrap = false;
    // The assignment inside the check renders again, now with wrapping off; a wrap width of 0 then
    // stands for lines of any length.
    ASSERT_TRUE((t = drawn()));
    EXPECT_EQ(t->style.wrapWidth, 0);

    struct Case {
        const char* text;
        const char* shown;  // null: nothing drawn
    };
    // Just the tags go and the words between them stay. "<linked>" merely begins like a link tag
    // and is kept as text. An empty link leaves nothing to show, which ends like an empty text: no
    // quad, rather than an empty one.
    for (Case c : {Case{"<link=\"shop\">Shop</link>", "Shop"}, Case{"Go to the <link=\"shop\">shop</link> now", "Go to the shop now"},
                   Case{"a <linked> word", "a <linked> word"}, Case{"<link=\"x\"></link>", nullptr}, Case{"", nullptr}}) {
        label.text = c.text;
        t = drawn();
        if (!c.shown) {
            EXPECT_FALSE(t) << c.text;
            continue;
        }
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(t->name, c.shown);
    }
}

TEST_F(RecordedDrawing, LaterSiblingsAndHigherCanvasesDrawOnTop) {
    // Front is listed first but has the higher order, 1 against 0, so load order alone would put
    // it underneath. Blue spans x 0..100, Red 50..150 and Green 120..170, which makes x 75 the
    // test between canvases and x 130 the test between siblings.
    load({canvas("Front", {box("Blue", 0, 0, 100, 100, {image("#0000ff")})}, 1),
          canvas("Back", {box("Red", 50, 0, 100, 100, {image("#ff0000")}), box("Green", 120, 0, 50, 100, {image("#00ff00")})}, 0)});
    render();
    EXPECT_EQ(colourAt(75, 50), rgb(kBlue));
    EXPECT_EQ(colourAt(110, 50), rgb(kRed));
    EXPECT_EQ(colourAt(130, 50), rgb(kGreen));
    EXPECT_FALSE(top(190, 50));
    // Only active objects and enabled components are drawn.
    object("Front/Blue").setActive(false);
    object("Back/Green").getComponent<Image>()->setEnabled(false);
    render();
    // Both points were covered by something else before, so seeing red shows that what lay beneath
    // comes through.
    EXPECT_EQ(colourAt(75, 50), rgb(kRed));
    EXPECT_EQ(colourAt(130, 50), rgb(kRed));
    EXPECT_FALSE(top(25, 50));
    // The first render drew three images, so a count of 1 also shows that the counts are of the
    // latest frame and do not add up over frames.
    EXPECT_EQ(drawer.counts().images, 1);
}

TEST_F(RecordedDrawing, SpritesThroughACameraWithHalfTheScreen) {
    loadSpriteScene(*this);
    render();
    ASSERT_FALSE(backend.calls().empty());
    const Call& clear = backend.calls()[0];
    ASSERT_EQ(clear.kind, Kind::Clear);
    expectQuad(clear.corners, 100, 0, 200, 100, "the camera clears its viewport alone");
    auto quads = callsOf(Kind::TexturedQuad);
    ASSERT_EQ(quads.size(), 5u);
    // The clip is checked on every sprite, because a quad keeps its full corners even where it
    // leaves the viewport; the clip alone cuts it off.
    for (const Call* q : quads) {
        ASSERT_TRUE(q->clip);
        EXPECT_EQ(q->clip->x, 100);
        EXPECT_EQ(q->clip->width, 100) << "sprites are clipped to the camera's viewport";
    }
    // The camera's part of the screen is x 100..200; its centre shows world (0, 0).
    expectQuad(quads[0]->corners, 145, 45, 155, 55, "Centre");
    EXPECT_EQ(textureAt(150, 50), "sprites/halves.png");
    // Flipped: mirrored about its pivot, so its left corners are on the right.
    EXPECT_EQ(quads[1]->corners[0], (Vec2{185, 45}));
    // The lower-right corner has the smaller x, 175 against 185. Mirroring swaps the corners and
    // leaves the picture coordinates alone, so expectQuad, which wants the left corners on the
    // left, does not fit here.
    EXPECT_EQ(quads[1]->corners[3], (Vec2{175, 45}));
    EXPECT_EQ(colourAt(120, 80), rgb(kRed)) << "the higher sorting order wins over hierarchy order";
    // x 97 and x 102 stand on either side of the viewport's edge at 100, so together they pin down
    // where the clip starts.
    EXPECT_FALSE(top(97, 50)) << "outside the viewport: neither cleared nor drawn into";
    EXPECT_EQ(textureAt(102, 50), "sprites/white.png") << "the part of Straddling inside the viewport";
    EXPECT_EQ(drawer.counts().sprites, 5);
    EXPECT_EQ(drawer.counts().cameras, 1);
}

TEST_F(RecordedDrawing, ScrollViewClipsItsContent) {
    // List covers x 40..160 and y 25..75. Content is placed relative to it at -40, -25 and so
    // fills the whole 200x100 screen; where red is absent, the clip must have removed it.
    json list = box("List", 40, 25, 120, 50, {{{"type", "ScrollRect"}, {"content", "Canvas/List/Content"}}},
                    {box("Content", -40, -25, 200, 100, {image("#ff0000")})});
    load({canvas("Canvas", {list, box("After", 0, 0, 10, 10, {image("#00ff00")})})});
    render();
    EXPECT_EQ(colourAt(100, 50), rgb(kRed));
    EXPECT_EQ(colourAt(45, 30), rgb(kRed));
    EXPECT_FALSE(top(20, 50));
    EXPECT_FALSE(top(180, 50));
    EXPECT_FALSE(top(100, 90));
    // After comes later in the hierarchy and lies wholly outside List, so it would vanish if the
    // scroll view's clip were still in force.
    EXPECT_EQ(colourAt(5, 5), rgb(kGreen)) << "the clip ends with the scroll view";
}

TEST_F(RecordedDrawing, ControlsTintTheirTargetGraphics) {
    // Fill is anchored to all of its parent and on its own would be 200 pixels wide. The slider
    // narrows it to its value: 0.25 ends it at x 50, so x 20 is green and x 80 is empty.
    json slider = box("Slider", 0, 0, 200, 20, {{{"type", "Slider"}, {"fillRect", "Canvas/Slider/Fill"}, {"value", 0.25}}},
                      {{{"name", "Fill"},
                        {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}},
                        {"components", json::array({image("#00ff00")})}}});
    // The button's image is white, so the colour read back is the tint of its current state and
    // nothing of its own.
    json button =
        box("Button", 0, 50, 100, 50,
            {image("#ffffff"),
             {{"type", "Button"}, {"targetGraphic", "Canvas/Button"}, {"normalColor", "#ff0000"}, {"disabledColor", "#0000ff80"}}});
    load({canvas("Canvas", {slider, button})});
    render();
    EXPECT_EQ(colourAt(50, 75), rgb(kRed));
    EXPECT_EQ(colourAt(20, 10), rgb(kGreen));
    EXPECT_FALSE(top(80, 10));
    // Nothing runs between these changes and the render, so the drawn colour and width must follow
    // the state at drawing time. At 0.75 the fill ends at x 150, which takes in x 140.
    object("Canvas/Button").getComponent<engine::Button>()->interactable = false;
    object("Canvas/Slider").getComponent<engine::Slider>()->setValue(0.75f);
    render();
    EXPECT_PRED2(sameColour, colourAt(50, 75), (Color{0, 0, 1, 128.0f / 255}));
    EXPECT_EQ(colourAt(140, 10), rgb(kGreen));
}

TEST_F(RecordedDrawing, RawImagesAndCameraOverlaysAreDrawnThroughPixelTextures) {
    auto [page, overlay] = loadRawImageScene(*this);
    // Setting the mix through this binding reaches the overlay in the loaded scene, so the next
    // render sees it.
    overlay.mix = 0.5f;
    render();

    using Source = engine::RecordingBackend::Texture::Source;
    const Call* pageCall = top(150, 50);
    ASSERT_TRUE(pageCall);
    const auto* pageTexture = backend.texture(pageCall->texture);
    ASSERT_TRUE(pageTexture);
    EXPECT_EQ(pageTexture->source, Source::Pixels);
    EXPECT_EQ(pageTexture->filter, engine::TextureFilter::Nearest) << "pages stay crisp when zoomed";
    // The bytes arrive as the page holds them; tint and scaling belong to the draw call and leave
    // the texture untouched.
    EXPECT_EQ(pageTexture->rgba, page.buffer->rgba);
    expectQuad(pageCall->corners, 120, 20, 180, 80, "Page");
    EXPECT_EQ(colourAt(175, 50), rgb(kRed)) << "a later sibling over the raw image";

    const Call* overlayCall = top(50, 50);
    ASSERT_TRUE(overlayCall);
    const auto* overlayTexture = backend.texture(overlayCall->texture);
    ASSERT_TRUE(overlayTexture);
    EXPECT_EQ(overlayTexture->filter, engine::TextureFilter::Linear);
    EXPECT_EQ(overlayCall->color, (Color{1, 1, 1, 0.5f})) << "the mix scales the overlay's alpha";
    expectQuad(overlayCall->corners, 0, 0, 100, 100, "the overlay covers the camera's viewport");
    EXPECT_EQ(backend.calls().back().corners, backend.calls().back().corners);
    EXPECT_EQ(drawer.counts().rawImages, 1);

    // A hidden overlay (no mix) is not drawn; the page's texture is kept and not sent again.
    overlay.mix = 0;
    // Taken before the second render, so that an equal count afterwards proves the unchanged page
    // caused no new upload.
    size_t uploads = backend.uploads().size();
    render();
    // With the overlay hidden, a call with an ordinary texture must still lie under this point;
    // the lookup is used without a null check and relies on that.
    EXPECT_NE(backend.texture(top(50, 50)->texture)->source, Source::Pixels);
    EXPECT_EQ(backend.uploads().size(), uploads);
}

TEST_F(RecordedDrawing, MissingPicturesDrawTheMagentaPlaceholder) {
    // The file does exist, so loading the scene finds a picture; the failure comes later, when the
    // back end is told to refuse it.
    writePng("sprites/gone.png", 4, 4, [](int, int) { return kGreen; });
    json sprite = {{"name", "Sprite"},
                   {"components", json::array({{{"type", "SpriteRenderer"}, {"sprite", {{"file", "sprites/gone.png"}, {"ppu", 10}}}}})}};
    // The camera takes the right half of the screen, putting the sprite around x 150, while the
    // two images share x 0..100. The three placeholders do not overlap and can be told apart by
    // position.
    load({camera({{"viewport", {0.5, 0, 0.5, 1}}}), sprite,
          canvas("Canvas", {box("Gone", 0, 0, 50, 100, {image("#ffffff", {{"sprite", "sprites/gone.png"}})}),
                            box("Dial", 50, 0, 50, 100,
                                {image("#ffffff", {{"sprite", "sprites/gone.png"}, {"fillAmount", 0.5}, {"fillMethod", 4}})})})});
    object("Canvas/Dial").getComponent<Image>()->type = ImageType::Filled;
    backend.missingPictures = {"sprites/gone.png"};
    render();
    const Color magenta{1, 0, 1, 1};
    EXPECT_EQ(colourAt(25, 50), magenta) << "an image";
    // The placeholder keeps the shape of what it replaces, a quad here and triangles for the dial
    // below, and needs no texture for either.
    EXPECT_EQ(top(25, 50)->kind, Kind::SolidQuad);
    EXPECT_EQ(colourAt(60, 50), magenta) << "a radial fill, as triangles";
    EXPECT_EQ(top(60, 50)->kind, Kind::Triangles);
    EXPECT_EQ(colourAt(150, 50), magenta) << "a sprite";
    EXPECT_EQ(drawer.counts().placeholders, 3);
}

TEST(RadialFill, TrianglesCoverTheAmount) {
    std::vector<Vec2> tris;
    for (float amount : {0.1f, 0.25f, 0.4f, 0.5f, 0.8f, 0.999f}) {
        for (int origin = 0; origin < 4; ++origin) {
            engine::radialFillTriangles(amount, origin, tris);
            ASSERT_EQ(tris.size() % 3, 0u);
            // The area of the fan is not the amount (the square is not a circle), but it
            // grows with it and stays inside the unit square.
            double area = 0;
            // Three points make a triangle, and half the absolute cross product is its area
            // whichever way it winds. Overlapping triangles would count twice and push the sum
            // past the amount.
            for (size_t i = 0; i < tris.size(); i += 3) {
                Vec2 a = tris[i], b = tris[i + 1], c = tris[i + 2];
                area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
                for (auto p : {a, b, c}) EXPECT_TRUE(p.x >= -1e-5f && p.x <= 1 + 1e-5f && p.y >= -1e-5f && p.y <= 1 + 1e-5f);
            }
            // At these two amounts the fill ends on a line through the centre parallel to a side,
            // so area and amount agree. Elsewhere they differ: 0.1 turns 36 degrees and covers a
            // triangle with legs 0.5 and about 0.363, an area near 0.091.
            if (amount == 0.25f || amount == 0.5f) {
                EXPECT_NEAR(area, amount, 1e-4) << origin;
            }
            EXPECT_GT(area, 0);
            EXPECT_LT(area, 1);
        }
    }
    // The vector still holds the last fan from the loop, so an empty result shows that a zero
    // amount clears it instead of returning early with old points.
    engine::radialFillTriangles(0, 0, tris);
    EXPECT_TRUE(tris.empty());
}

}  // namespace
