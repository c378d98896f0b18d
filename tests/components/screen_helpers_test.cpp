/*
 * Tests helpers that fit things to the screen, scale sprites, react to presses, open links, pick a
 * text, correct the resolution and draw glitter. The usual pattern is to set the public fields
 * right after adding a component, run a frame so that it starts with them, then act and compare.
 * Several components remember something from their start, such as a sprite or a size, so the order
 * of assignment and first frame matters. Recording and counting services stand in for the browser
 * and the display, and log counts check the messages for bad input.
 */
#include <cmath>

#include "components/custom_sprite.h"
#include "components/full_screen_win_fixer.h"
#include "components/glitter_camera_effect.h"
#include "components/href_manager.h"
#include "components/random_text.h"
#include "components/rect_to_canvas_position.h"
#include "components/sprite_button.h"
#include "platform/physics/box_collider.h"
#include "platform/render/sprite_renderer.h"
#include "tests/platform/paint/canvas_fixture.h"

using namespace canvas_test;

namespace {

// Makes a sprite from a file name and a size alone, without pixels. Each call returns a new
// object, so two sprites of the same size can still be told apart.
SpriteRef spriteOf(int w, int h, const std::string& file = "sprites/test.svg") {
    auto s = std::make_shared<Sprite>();
    s->file = file;
    s->width = w;
    s->height = h;
    return s;
}

// The cast to a reference throws std::bad_cast if the engine holds another kind of opener, so a
// wrong setup fails loudly instead of opening a browser.
RecordingLinkOpener& links(Engine& e) { return dynamic_cast<RecordingLinkOpener&>(*e.services().links); }

class Helpers : public CanvasTest {};

}  // namespace

TEST_F(Helpers, RectangleOnTheRightHalfGivesThePaintingCameraThatHalf) {
    // A portrait screen, 1080 wide, so half the width is 540 pixels.
    e.services().screen->setResolution(1080, 1920, false);
    GameObject& camObject = e.createObject("PaintCamera");
    Camera& cam = camObject.addComponent<Camera>();
    PaintScreenCamera& screenCamera = camObject.addComponent<PaintScreenCamera>();
    GameObject& tray = overlayCanvas("Tray");
    GameObject& area = tray.createChild("PaintArea");
    // The anchors run from (0.5, 0) to (1, 1) with no extra size, which stretches the area over
    // the right half at any resolution.
    area.rect = RectTransform{{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}};
    auto& fit = area.addComponent<RectToCanvasPosition>();
    fit.ScreenCameraController = &screenCamera;
    frame();

    // The offsets are pixels cut from the sides: 540 off the left and nothing elsewhere. The
    // camera's viewport holds the same as fractions, 540 / 1080 = 0.5.
    EXPECT_EQ(screenCamera.viewportOffsets(), (PaintScreenCamera::Offsets{540, 0, 0, 0}));
    EXPECT_NEAR(cam.viewport.x, 0.5f, 1e-6);
    EXPECT_NEAR(cam.viewport.y, 0, 1e-6);
    EXPECT_NEAR(cam.viewport.width, 0.5f, 1e-6);
    EXPECT_NEAR(cam.viewport.height, 1, 1e-6);

    auto corners = fit.GetScreenRect(area);
    EXPECT_NEAR(corners[0].x, 540, 1e-3);   // lower left
    EXPECT_NEAR(corners[2].y, 1920, 1e-3);  // upper right
}

TEST_F(Helpers, CustomSpriteScalesToTheWantedPixelsAndStaysThere) {
    GameObject& o = e.createObject("Sticker");
    auto& sr = o.addComponent<SpriteRenderer>();
    sr.sprite = spriteOf(100, 100);
    auto& custom = o.addComponent<CustomSprite>();
    frame();

    // Wanted size over sprite size: 200 / 100 = 2 across and 100 / 100 = 1 down.
    CustomSprite::MakeCustomPixel(sr, 200, 100);
    EXPECT_EQ(o.transform.localScale, (Vec3{2, 1, 1}));
    frame();
    // A repeat keeps the scale at 2. If the factor were applied on top of the current scale it
    // would become 4.
    custom.CustomPixel();
    EXPECT_EQ(o.transform.localScale, (Vec3{2, 1, 1})) << "asking again does not undo the first";

    CustomSprite::MakePixelPerfect(sr);
    EXPECT_EQ(o.transform.localScale, (Vec3{1, 1, 1}));
    // Going back to the sprite's own size also resets the wanted size, so a later CustomPixel
    // would not bring the 200 back.
    EXPECT_EQ(custom.customPixelVector, (Vec2{100, 100}));

    // A sprite swapped before the next frame is scaled by new size over old.
    sr.sprite = spriteOf(300, 50);
    // The size remembered is still 100 x 100, so the new 300 x 50 sprite gives 300 / 100 = 3 and
    // 50 / 100 = 0.5.
    custom.PixelPerfect();
    EXPECT_EQ(o.transform.localScale, (Vec3{3, 0.5f, 1}));

    // No CustomSprite, or a disabled one: said in the log, nothing changes.
    GameObject& plain = e.createObject("Plain");
    auto& plainRenderer = plain.addComponent<SpriteRenderer>();
    plainRenderer.sprite = spriteOf(100, 100);
    custom.setEnabled(false);
    // One target has no CustomSprite and the other has a disabled one; both end in the same
    // message, hence the count of two.
    for (SpriteRenderer* target : {&plainRenderer, &sr}) CustomSprite::MakeCustomPixel(*target, 500, 500);
    EXPECT_EQ(logCount("No Custom Sprite Component Found.."), 2);
    EXPECT_EQ(plain.transform.localScale, (Vec3{1, 1, 1}));
    EXPECT_EQ(o.transform.localScale, (Vec3{3, 0.5f, 1}));

    // Without a sprite there is no size to divide by: an error, and the scale stays.
    sr.sprite = nullptr;
    // Enabled again so that the missing sprite is the one thing wrong in the calls below.
    custom.setEnabled(true);
    frame();
    int errors = errorCount();
    custom.CustomPixel();
    custom.PixelPerfect();
    EXPECT_EQ(errorCount(), errors + 2);
    EXPECT_EQ(o.transform.localScale, (Vec3{3, 0.5f, 1}));
}

TEST_F(Helpers, SpriteButtonShowsThePressAndGivesBackTheSpriteItStartedWith) {
    GameObject& tray = overlayCanvas("Tray");
    GameObject& o = element(tray, "Swatch", {100, 100});
    Image& img = o.addComponent<Image>();
    SpriteRef normal = spriteOf(10, 10, "normal.svg"), pressed = spriteOf(10, 10, "pressed.svg");
    // Assigned before the first frame, because the button takes its normal sprite at start.
    img.sprite = normal;
    auto& b = o.addComponent<SpriteButton>();
    b.SpriteHovers = true;
    b.onPressSprite = pressed;
    b.onPress = {1, 0, 0, 1};
    b.onRelease = {0, 0, 1, 1};
    int clicks = 0;
    b.onClick.addListener([&] { ++clicks; });
    frame();

    q.pointerDown({960, 540});
    frame();
    EXPECT_EQ(img.sprite, pressed);
    EXPECT_EQ(img.color, (Color{1, 0, 0, 1}));
    // Other code changes the picture during the press. The release must put back the sprite from
    // the start, not this one.
    img.sprite = spriteOf(10, 10, "someone_else.svg");
    q.pointerUp({960, 540});
    frame();
    EXPECT_EQ(img.sprite, normal) << "the sprite it had at start";
    EXPECT_EQ(img.color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(logCount("Coming here"), 0) << "only sprite renderers say that";

    // Default colours leave the tint white.
    GameObject& plain = element(tray, "Plain", {100, 100}, {300, 0});
    Image& plainImage = plain.addComponent<Image>();
    plain.addComponent<SpriteButton>();
    frame();
    // The plain button is 300 to the right of the centre: 960 + 300 = 1260.
    q.tap({1260, 540});
    frame();
    EXPECT_EQ(plainImage.color, (Color{1, 1, 1, 1}));

    b.TestClick();
    EXPECT_EQ(logCount("Swatch is Showing Click Debug"), 1);
}

TEST_F(Helpers, SpriteButtonOnAWorldSpriteClicksOnAReleaseOverItsCollider) {
    GameObject& camObject = e.createObject("Main Camera");
    camObject.setTag("MainCamera");
    camObject.transform.localPosition = {0, 0, -10};
    // Half the view is 5.4 units high, so 10.8 units fill 1080 pixels, or 100 pixels per unit. The
    // 1 x 1 collider at the origin then covers x from 910 to 1010 on the screen.
    camObject.addComponent<Camera>().orthographicSize = 5.4f;
    GameObject& o = e.createObject("Bell");
    auto& sr = o.addComponent<SpriteRenderer>();
    sr.sprite = spriteOf(100, 100);
    o.addComponent<BoxCollider2D>().size = {1, 1};
    auto& b = o.addComponent<SpriteButton>();
    b.SpriteHovers = true;
    b.onPressSprite = spriteOf(100, 100, "pressed.svg");
    int clicks = 0;
    b.onClick.addListener([&] { ++clicks; });
    frame();

    q.tap({960, 540});
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(logCount("Coming here"), 1);
    // Press and release both happened, so the original sprite is back.
    EXPECT_EQ(sr.sprite->file, "sprites/test.svg");

    // Pressed on it, released beside it: no click.
    q.pointerDown({960, 540});
    frame();
    // x = 1400 is 4.4 units from the middle, well outside the collider's half unit.
    q.pointerUp({1400, 540});
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Helpers, LinksOpenOnlyTheAddressWhoseNameMatches) {
    GameObject& tray = overlayCanvas("Tray");
    GameObject& o = element(tray, "Credits", {1600, 100});
    Text& text = o.addComponent<Text>();
    text.text = "Read our <link=\"privacy\">privacy policy</link> or <link=\"store\">more games</link>";
    text.alignment = TextAlign::UpperLeft;
    text.wrap = false;
    auto& href = o.addComponent<HrefManager>();
    // The records are in another order than the links in the text and hold "privacy" twice, so the
    // match has to go by name, and the first hit decides.
    href.hyperLinkDetails = {{"store", "https://example.com/store"},
                             {"privacy", "https://example.com/privacy"},
                             {"privacy", "https://example.com/second"},
                             {"bad", "file:///etc/passwd"}};
    frame();
    auto& opened = links(e).opened;

    struct Case {
        const char* name;
        std::vector<std::string> opens;
    };
    const Case cases[] = {
        {"privacy", {"https://example.com/privacy"}},  // the first record of that name
        {"store", {"https://example.com/store"}},
        {"Privacy", {}},  // names compare exactly
        {"privacy ", {}},
        {"nothing", {}},
        {"bad", {}},  // not a web address: refused
    };
    for (const Case& c : cases) {
        // The opener's list grows with each opened address, so it is emptied before each case.
        opened.clear();
        href.OnHrefClick(c.name);
        EXPECT_EQ(opened, c.opens) << c.name;
        // The click is logged even when nothing opens, as for unknown or refused names.
        EXPECT_EQ(logCount(std::string("Click on the ") + c.name), 1);
    }

    // Taps on the words: 36 px letters are about 21.6 px wide from x = 160.
    auto letterAt = [](int i) { return Vec2{160 + (float(i) + 0.5f) * 36 * LinkText::kAdvance, 570}; };
    opened.clear();
    for (int letter : {29, 12, 2}) {  // "more games", "privacy policy", "Read"
        q.tap(letterAt(letter));
        frame();
    }
    // Three taps but two addresses, in tap order: "Read" is no link.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/store", "https://example.com/privacy"}));

    // Hidden and shown again, the links still work; while hidden nobody listens.
    href.setEnabled(false);
    // Disabling must remove the listener. One left behind would make enabling add a second, and
    // the next tap would open the address twice.
    EXPECT_EQ(o.getComponent<LinkText>()->linkListenerCount(), 0u);
    href.setEnabled(true);
    opened.clear();
    q.tap(letterAt(29));
    frame();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/store"}));
}

TEST(TextLinks, TagsComeOutOfTheVisibleTextAndBrokenOnesMakeNoLink) {
    struct Case {
        const char* rich;
        const char* shown;
        std::vector<std::string> names;
    };
    // A tag that is recognised leaves the visible text even if it makes no link. An unclosed link
    // gives none, a link inside another is absorbed by the outer one, and a stray closing tag
    // leaves its two spaces behind. A longer word that merely begins like the tag stays as
    // written.
    const Case cases[] = {
        {"a <link=\"x\">b</link> c", "a b c", {"x"}},
        {"<link=y>plain quotes optional</link>", "plain quotes optional", {"y"}},
        {"open <link=\"x\">never closed", "open never closed", {}},
        {"<link=\"o\">out <link=\"i\">in</link> more</link>", "out in more", {"o"}},
        {"stray </link> close", "stray  close", {}},
        {"<linkage> is not a tag", "<linkage> is not a tag", {}},
    };
    for (const Case& c : cases) {
        std::vector<TextLink> found;
        EXPECT_EQ(parseTextLinks(c.rich, found), c.shown) << c.rich;
        std::vector<std::string> names;
        for (auto& l : found) names.push_back(l.name);
        EXPECT_EQ(names, c.names) << c.rich;
    }
}

TEST_F(Helpers, RandomTextShowsExactlyOneOfItsThree) {
    // Several seeds are tried so that the result does not hang on one lucky choice.
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        e.random().setSeed(seed);
        GameObject& holder = e.createObject("Tips");
        auto& random = holder.addComponent<RandomText>();
        std::vector<GameObject*> texts;
        for (int i = 0; i < 3; ++i) {
            GameObject& t = holder.createChild("tip" + std::to_string(i));
            // All three start hidden, so whichever is active afterwards was shown by the
            // component.
            t.setActive(false);
            texts.push_back(&t);
            random.textArray.emplace_back(&t);
        }
        frame();
        int shownCount = 0;
        for (auto* t : texts) shownCount += t->activeSelf() ? 1 : 0;
        EXPECT_EQ(shownCount, 1) << "seed " << seed;
        holder.destroy();
        frame();
    }
    // Too few entries: an error in the log, no crash.
    GameObject& holder = e.createObject("Short");
    holder.addComponent<RandomText>();
    int errors = errorCount();
    frame();
    EXPECT_EQ(errorCount(), errors + 1);
}

TEST_F(Helpers, FullScreenFixerAsksOnceForEachWrongSize) {
    // Counts the requests, then passes them on to the real implementation, so info() still reports
    // the size last set.
    struct CountingScreen : Screen {
        int asks = 0;
        void setResolution(int w, int h, bool full) override {
            ++asks;
            Screen::setResolution(w, h, full);
        }
    };
    auto screen = std::make_unique<CountingScreen>();
    // Taken before the move below. The engine owns the screen from then on, and this reference
    // stays valid as long as the engine keeps it.
    CountingScreen& s = *screen;
    e.services().screen = std::move(screen);
    e.createObject("Fixer").addComponent<FullScreenWinFixer>();

    s.setResolution(1280, 720, false);  // windowed: left alone
    // The test's own setResolution call was counted as well, so the counter is cleared before the
    // frames that matter.
    s.asks = 0;
    frames(3);
    EXPECT_EQ(s.asks, 0);
    s.setResolution(1280, 720, true);  // full screen below the 1920 x 1080 display
    s.asks = 0;
    frames(5);
    // One request over five frames: the fixer must not ask again on each frame.
    EXPECT_EQ(s.asks, 1);
    EXPECT_TRUE(s.info().fullScreen);
    s.setResolution(1600, 900, true);
    s.asks = 0;
    frames(2);
    EXPECT_EQ(s.asks, 1) << "a new wrong size is asked about again";
}

TEST_F(Helpers, GlitterIsOffWithoutItsShadersAndOnlyBrightensWhatIsBright) {
    GameObject& broken = e.createObject("BrokenCamera");
    broken.addComponent<Camera>();
    auto& off = broken.addComponent<GlitterCameraEffect>();
    off.GlitterPostprocessShader = "Glitter";
    // With a name that finds no shader the effect turns itself off and holds no materials.
    off.MixGlittersPostprocessShader = "NoSuchShader";

    GameObject& camObject = e.createObject("TattooCamera");
    camObject.addComponent<Camera>();
    auto& glitter = camObject.addComponent<GlitterCameraEffect>();
    glitter.GlitterPostprocessShader = GlitterCameraEffect::kGlitterShader;
    glitter.MixGlittersPostprocessShader = GlitterCameraEffect::kMixShader;
    frames(20);
    EXPECT_FALSE(off.enabled());
    EXPECT_FALSE(off.hasMaterials());
    ASSERT_TRUE(glitter.enabled());

    // Left half black, right half a mid red.
    PixelBuffer source;
    source.resize(256, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = source.pixel(x, y);
            p[0] = x < 128 ? 0 : 230;
            p[1] = p[2] = x < 128 ? 0 : 150;
            p[3] = 255;
        }
    PixelBuffer a, b;
    // Both passes run without a frame between them, so the clock has not moved and the output must
    // match byte for byte.
    glitter.OnRenderImage(source, a);
    glitter.OnRenderImage(source, b);
    EXPECT_EQ(a.rgba, b.rgba) << "the same clock, the same glitter";
    int brighter = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) {
            const uint8_t *in = source.pixel(x, y), *out = a.pixel(x, y);
            for (int c = 0; c < 4; ++c) ASSERT_GE(out[c], in[c]) << "glitter never darkens";
            // Stops at 120 although the black half ends at 128, leaving the eight columns beside
            // the bright half out of this check.
            if (x < 120) {
                ASSERT_EQ(out[0], 0) << "black does not glitter";
            }
            // Counted in green, which starts at 150 in the bright half and has more room to rise
            // than red at 230.
            if (out[1] > in[1]) ++brighter;
        }
    EXPECT_GT(brighter, 0);
    // 256 * 64 is the 16384 pixels of the bright half, so fewer than a quarter of them, 4096, may
    // have been brightened.
    EXPECT_LT(brighter, 256 * 64 / 4) << "sparkles, not a wash";

    // Shifts the picture away entirely: still a picture of at least one pixel.
    glitter.DownSample = 40;
    // The result is held at 1 or more, because a picture of zero width could not be drawn. A
    // negative DownSample counts as 0 and keeps the full 1920.
    EXPECT_EQ(glitter.downSampled(1920), 1);
    glitter.DownSample = -3;
    EXPECT_EQ(glitter.downSampled(1920), 1920);

    // The drawer's overlay: the camera's size through DownSample, kept small.
    glitter.DownSample = 1;
    frames(5);
    ASSERT_TRUE(glitter.overlay());
    // One shift makes 1920 x 1080 into 960 x 540. That is still above the size kept for the
    // overlay, and scaling both sides by two thirds gives 640 x 360 with the same proportions.
    EXPECT_EQ(glitter.overlay()->width, 640);
    EXPECT_EQ(glitter.overlay()->height, 360);
    EXPECT_GT(glitter.overlayMix(), 0);

    glitter.setEnabled(false);
    EXPECT_FALSE(glitter.hasMaterials()) << "let go when disabled";
}
