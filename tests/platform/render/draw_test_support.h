#pragma once

// Scenes for drawing tests, on any back end: a data folder of their own,
// pictures written into it, and scene pieces laid out so that one canvas unit
// is one pixel of a 200x100 screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/desktop/libpng_codec.h"
#include "platform/register_engine.h"
#include "platform/ui/raw_image.h"

namespace draw_test {

using nlohmann::json;

struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
};

inline const Rgba kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kMagenta{255, 0, 255};

inline std::filesystem::path makeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tattoo-draw-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

// An engine with the engine's components and a data folder of its own; the
// back end and the screen size are the subclass's.
struct SceneFixture : ::testing::Test {
    static constexpr int W = 200, H = 100;
    std::filesystem::path dir = makeTempFolder();
    engine::Engine e{engine::EngineConfig{dir.string(), 1}};

    SceneFixture() { engine::registerEngineComponents(e.registry()); }
    ~SceneFixture() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Lists are vectors, not json: a braced json of one element is that element, not an array.
    void load(const std::vector<json>& objects) {
        auto report = e.scenes().loadFromJson(json{{"objects", objects}}, "Test", "scenes/Test.json");
        for (auto& p : report.problems) ADD_FAILURE() << p;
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
        ASSERT_TRUE(engine::LibpngCodec().write((dir / name).string(), w, h, rgba.data(), &why)) << why;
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

// Sprites through a camera on the right half of the screen, which shows 10
// world units over its 100 pixels (one unit is 10 pixels, centre (0, 0) at
// 150,50): Centre, a 1x1 sprite red on its left half and green on its right;
// Flipped, the same mirrored at (3, 0); Straddling, white at (-5, 0) across the
// viewport's left edge; Over (red, sorting order 1) and Under (green) at (-3, 3).
inline void loadSpriteScene(SceneFixture& f) {
    f.writePng("sprites/halves.png", 10, 10, [](int x, int) { return x < 5 ? kRed : kGreen; });
    f.writePng("sprites/white.png", 10, 10, [](int, int) { return kWhite; });
    json halves = {{"file", "sprites/halves.png"}, {"ppu", 10}};
    json white = {{"file", "sprites/white.png"}, {"ppu", 10}};
    auto sprite = [](const std::string& name, float x, float y, json fields) {
        fields["type"] = "SpriteRenderer";
        return json{{"name", name}, {"position", {x, y}}, {"components", json::array({fields})}};
    };
    f.load({camera({{"viewport", {0.5, 0, 0.5, 1}}}), sprite("Centre", 0, 0, {{"sprite", halves}}),
            sprite("Flipped", 3, 0, {{"sprite", halves}, {"flipX", true}}), sprite("Straddling", -5, 0, {{"sprite", white}}),
            sprite("Over", -3, 3, {{"sprite", white}, {"color", "#ff0000"}, {"sortingOrder", 1}}),
            sprite("Under", -3, 3, {{"sprite", white}, {"color", "#00ff00"}})});
}

// An effect laid over a camera's picture: after its sprites, inside its viewport.
class TestOverlay : public engine::CameraOverlay {
public:
    std::shared_ptr<engine::PixelBuffer> buffer = std::make_shared<engine::PixelBuffer>();
    float mix = 1;
    std::shared_ptr<engine::PixelBuffer> overlay() const override { return buffer; }
    float overlayMix() const override { return mix; }
    static void describe(engine::Describe<TestOverlay>&) {}
};

// Pixel buffers on screen: a camera on the left half shows a white sprite
// under a half-clear black overlay; on the right a canvas holds a green 2x1
// raw image stretched over 120..180 x 20..80 (Canvas/Page) and a red box over
// its right end (Canvas/Over, 170..200).
struct RawImageScene {
    engine::RawImage& page;
    TestOverlay& overlay;
};
inline RawImageScene loadRawImageScene(SceneFixture& f) {
    f.writePng("sprites/white.png", 10, 10, [](int, int) { return kWhite; });
    f.load({camera({{"viewport", {0, 0, 0.5, 1}}}),
            {{"name", "Sprite"},
             {"position", {0, 0}},
             {"components", json::array({{{"type", "SpriteRenderer"}, {"sprite", {{"file", "sprites/white.png"}, {"ppu", 10}}}}})}},
            canvas("Canvas", {box("Page", 120, 20, 60, 60, {{{"type", "RawImage"}, {"preserveAspect", false}}}),
                              box("Over", 170, 20, 30, 60, {image("#ff0000")})})});
    auto& page = *f.object("Canvas/Page").getComponent<engine::RawImage>();
    page.buffer = std::make_shared<engine::PixelBuffer>();
    page.buffer->resize(2, 1, 0x00ff00ff);
    auto& overlay = f.object("Camera").addComponent<TestOverlay>();
    overlay.buffer->resize(1, 1, 0x00000080);  // half-clear black
    return {page, overlay};
}

}  // namespace draw_test
