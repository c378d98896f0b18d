#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/image/png.h"
#include "platform/register_engine.h"
#include "platform/sdl/sdl_stage.h"

namespace sdl_test {

using nlohmann::json;

struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
};

// Colours within rounding of each other (blending is done in 8 bits).
inline bool near(Rgba x, Rgba y) {
    const int tolerance = 3;
    return std::abs(x.r - y.r) <= tolerance && std::abs(x.g - y.g) <= tolerance && std::abs(x.b - y.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& os, Rgba c) { return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")"; }

inline const Rgba kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kMagenta{255, 0, 255};

inline std::filesystem::path makeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tattoo-sdl-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

// An engine drawing offscreen into a small target, with a data folder of its own.
struct OffscreenScene : ::testing::Test {
    static constexpr int W = 200, H = 100;
    std::filesystem::path dir = makeTempFolder();
    engine::Engine e{engine::EngineConfig{dir.string(), 1}};
    std::unique_ptr<engine::SdlStage> stage;
    engine::image::PngImage pixels;

    OffscreenScene() {
        engine::registerEngineComponents(e.registry());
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
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Lists are vectors, not json: a braced json of one element is that element, not an array.
    void load(const std::vector<json>& objects) {
        auto report = e.scenes().loadFromJson(json{{"objects", objects}}, "Test", "scenes/Test.json");
        for (auto& p : report.problems) ADD_FAILURE() << p;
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
    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = e.find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }

    void writePng(const std::string& name, int w, int h, const std::function<Rgba(int x, int y)>& colourAt) {
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Rgba c = colourAt(x, y);
                uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
                p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = uint8_t(c.a);
            }
        std::filesystem::create_directories((dir / name).parent_path());
        std::string why;
        ASSERT_TRUE(engine::image::writePng((dir / name).string(), w, h, rgba.data(), &why)) << why;
    }
    void writeText(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << text;
    }
};

// Scene pieces. A canvas laid out at 200x100 units, so one unit is one pixel here.
inline json canvas(const std::string& name, const std::vector<json>& children, int sortingOrder = 0) {
    return {{"name", name},
            {"components", json::array({{{"type", "Canvas"}, {"sortingOrder", sortingOrder}, {"referenceResolution", {200, 100}}}})},
            {"children", children}};
}

// An interface object whose lower-left corner is at (x, y) on the screen.
inline json box(const std::string& name, float x, float y, float w, float h, const std::vector<json>& components = {},
               const std::vector<json>& children = {}) {
    return {{"name", name},
            {"position", {x, y}},
            {"rect", {{"anchor", {0, 0}}, {"pivot", {0, 0}}, {"size", {w, h}}}},
            {"components", components},
            {"children", children}};
}

inline json image(const std::string& colour, json extra = json::object()) {
    json c = {{"type", "Image"}, {"color", colour}};
    c.update(extra);
    return c;
}

inline json camera(json extra = json::object()) {
    json c = {{"type", "Camera"}, {"backgroundColor", "#0000ff"}, {"orthographicSize", 5}};
    c.update(extra);
    return {{"name", "Camera"}, {"tag", "MainCamera"}, {"components", json::array({c})}};
}

}  // namespace sdl_test
