/*
 * Checks that a drawn screen paints the scene first and then the engine's overlays in the order
 * they were added. A scene with one red image goes through a recording back end, whose list of
 * calls is read from its end. A second frame, drawn after both overlays are removed, must end with
 * the scene again.
 */
#include "platform/render/screenshot.h"

#include <gtest/gtest.h>

#include "tests/platform/render/recorded_scene.h"

using namespace draw_test;
using engine::Color;

namespace {

// Fills the whole screen with its colour when drawn.
class ColourOverlay : public engine::ScreenOverlay {
public:
    explicit ColourOverlay(Color colour) : colour_(colour) {}
    void drawOver(engine::RenderBackend& b) override {
        b.drawSolidQuad(engine::Quad{{{0, 0}, {float(W), 0}, {float(W), float(H)}, {0, float(H)}}}, colour_);
    }

private:
    static constexpr int W = SceneFixture::W, H = SceneFixture::H;
    Color colour_;
};

using Screens = RecordedScene;

TEST_F(Screens, OverlaysAreDrawnOverTheSceneBottomToTop) {
    load({camera(), canvas("Canvas", {box("Panel", 0, 0, 200, 100, {image("#ff0000")})})});
    ColourOverlay green({0, 1, 0, 1}), blue({0, 0, 1, 0.5f});
    e.addOverlay(&green);
    e.addOverlay(&blue);
    backend.beginFrame();
    drawScreen(e, drawer, backend);
    backend.endFrame();
    const auto& calls = backend.calls();
    // The sizes are unsigned: with fewer than three calls, size() - 3 would wrap round and index
    // far outside the list.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[calls.size() - 2].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(calls.back().color, (Color{0, 0, 1, 0.5f})) << "the overlay added last lies on top";
    EXPECT_EQ(calls[calls.size() - 3].color, (Color{1, 0, 0, 1})) << "the scene comes first";

    e.removeOverlay(&blue);
    e.removeOverlay(&green);
    backend.beginFrame();
    drawScreen(e, drawer, backend);
    backend.endFrame();
    EXPECT_EQ(backend.calls().back().color, (Color{1, 0, 0, 1}));
}

}  // namespace
