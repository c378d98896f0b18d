/*
 * Checks what the ad drawing puts on the screen, using a backend that records draw calls instead
 * of showing them. Each test creates an ad, runs frames until it has loaded, calls draw, and then
 * asks which call lies on top at a point or which texts were drawn. Points are in pixels with y
 * counted upwards, so 715 is near the top.
 */
#include "platform/ads/ad_drawing.h"

#include <gtest/gtest.h>

#include "platform/ads/ad_network.h"
#include "platform/core/engine.h"
#include "platform/render/recording_backend.h"

namespace {

using namespace engine;

struct AdDrawing : ::testing::Test {
    Engine e;
    // Bound to a network made on e, so e has to be declared first.
    AdNetwork& net = addAdNetwork(e);
    RecordingBackend screen{1280, 720};  // the engine's screen is 1280 x 720 too

    AdDrawing() {
        net.setUnit("fills", AdUnitBehaviour{true, 0.1, 4});
        net.setCards({{"Machine Shop", "Tune your machines", "shop"}});
        net.initialize(nullptr);
        e.frame(0);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(1.0 / 60);
    }
    void draw() {
        screen.beginFrame();
        drawAdsOnScreen(net, screen);
        screen.endFrame();
    }
    // Text reaches the backend as textured quads, and the texture's name holds the words. Quads
    // with other textures, or with none found, are skipped.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (auto& c : screen.calls())
            if (c.kind == RecordingBackend::DrawCall::Kind::TexturedQuad)
                if (auto* t = screen.texture(c.texture); t && t->source == RecordingBackend::Texture::Source::Text) out.push_back(t->name);
        return out;
    }
    bool shows(const std::string& part) const {
        // The part must lie within a single drawn text; words split over two textures do not
        // match.
        for (auto& t : texts())
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(AdDrawing, BannersAreDrawnInTheirPlacesAndNothingElse) {
    auto smart = net.createBanner("fills", AdSize::SmartBanner, AdPosition::Top);
    auto rect = net.createBanner("fills", AdSize::MediumRectangle, AdPosition::BottomRight);
    smart->load(AdRequest{});
    rect->load(AdRequest{});
    draw();
    EXPECT_TRUE(screen.calls().empty()) << "nothing before the banners load";
    // Ten frames are about 0.17 s, past the 0.1 given to the unit. Banners then appear without a
    // show call, unlike the full-screen ads below.
    frames(10);
    draw();
    EXPECT_NE(screen.topAt({640, 715}), nullptr) << "the smart banner along the top";
    EXPECT_NE(screen.topAt({1270, 10}), nullptr) << "the rectangle in the bottom-right corner";
    EXPECT_EQ(screen.topAt({100, 100}), nullptr) << "the game shows through elsewhere";
    EXPECT_EQ(screen.topAt({640, 360}), nullptr);
    EXPECT_TRUE(shows("Play now"));
    EXPECT_TRUE(shows("Machine Shop")) << "the card's own words";
}

TEST_F(AdDrawing, AFullScreenAdCoversEverythingWithItsCloseControlOnTop) {
    auto ad = net.createInterstitial("fills");
    ad->load(AdRequest{});
    frames(10);
    ad->show();
    draw();
    // Copied after showing, to learn where the close control lies.
    const auto up = net.onScreen().back();
    for (Vec2 p : {Vec2{1, 1}, Vec2{640, 360}, Vec2{1279, 719}}) EXPECT_NE(screen.topAt(p), nullptr) << p.x << "," << p.y;
    const auto* cross = screen.topAt(up.close.center());
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->color, (Color{1, 1, 1, 1})) << "the close control's cross is drawn last";
}

TEST_F(AdDrawing, ARewardedVideoCountsDownThenSaysTheRewardIsEarned) {
    auto ad = net.createRewarded("fills");
    ad->load(AdRequest{});
    frames(10);
    ad->show();
    // One second of the unit's 4 has gone, which leaves the 3 in the text.
    frames(60);
    draw();
    EXPECT_TRUE(shows("Reward in 3 s")) << ::testing::PrintToString(texts());
    // Five seconds in all, so the countdown is over.
    frames(4 * 60);
    draw();
    EXPECT_TRUE(shows("Reward earned")) << ::testing::PrintToString(texts());
}

}  // namespace
