#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/core/engine.h"
#include "platform/image/png.h"
#include "platform/sdl/sdl_stage.h"
#include "tests/platform/render/draw_test_support.h"

namespace sdl_test {

using namespace draw_test;

// Colours within rounding of each other (blending is done in 8 bits).
inline bool near(Rgba x, Rgba y) {
    const int tolerance = 3;
    return std::abs(x.r - y.r) <= tolerance && std::abs(x.g - y.g) <= tolerance && std::abs(x.b - y.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& os, Rgba c) { return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")"; }

// An engine drawing offscreen into a small target through SDL's software renderer.
struct OffscreenScene : SceneFixture {
    std::unique_ptr<engine::SdlStage> stage;
    engine::image::PngImage pixels;

    OffscreenScene() {
        engine::DisplayOptions o;
        o.window = false;
        o.width = W;
        o.height = H;
        o.screenshotFolder = (dir / "shots").string();
        std::string why;
        stage = engine::SdlStage::create(e, o, &why);
        if (!stage) throw std::runtime_error(why);
    }
    ~OffscreenScene() override {
        e.shutdown();
        stage.reset();
    }

    void render() {
        stage->draw(e);
        std::string why;
        ASSERT_TRUE(stage->renderer().readPixels(pixels, &why)) << why;
    }
    // y counts up from the bottom, as the engine's screen does.
    Rgba at(int x, int y) const {
        size_t i = (size_t(pixels.height - 1 - y) * size_t(pixels.width) + size_t(x)) * 4;
        return {pixels.rgba[i], pixels.rgba[i + 1], pixels.rgba[i + 2], pixels.rgba[i + 3]};
    }
};

}  // namespace sdl_test
