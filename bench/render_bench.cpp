// Drawing figures: one frame of a gameplay-like scene drawn offscreen by the
// software renderer, against the 16.7 ms budget of 60 frames a second.
// Run: ./build/benchmarks --benchmark_filter=Render
//
// RenderFrame/state:NAME draws data/scenes/GamePlay.json at one moment of a
// level (else the synthetic scene); state:synthetic is always synthetic: 300
// images, 40 texts, 20 world sprites.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/autoplay.h"
#include "game/game_setup.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/register_engine.h"
#include "platform/sdl/sdl_stage.h"
#include "state/constants.h"

namespace {

using namespace engine;
using nlohmann::json;

const std::string kData = TATTOO_SOURCE_DIR "/data";
// A gameplay frame's share of the 16.7 ms of 60 frames a second.
constexpr double kTargetShare = 15;

// Up to `count` SVG pictures of the game's own art, so the pictures are real ones.
std::vector<std::string> someArt(size_t count) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(kData + "/sprites", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() == ".svg") out.push_back(std::filesystem::relative(it->path(), kData).string());
        if (out.size() >= count) break;
    }
    return out;
}

json syntheticScene() {
    std::vector<std::string> art = someArt(24);
    json canvasChildren = json::array();
    for (int i = 0; i < 300; ++i) {
        json img = {{"type", "Image"}, {"color", i % 3 ? "#ffffffff" : "#ff8080c0"}};
        if (!art.empty() && i % 2 == 0) img["sprite"] = art[size_t(i) % art.size()];
        canvasChildren.push_back({{"name", "Image" + std::to_string(i)},
                                  {"position", {float(i % 20) * 96, float(i / 20) * 70}},
                                  {"rotation", i % 7 == 0 ? 15.0f : 0.0f},
                                  {"rect", {{"anchor", {0, 0}}, {"pivot", {0, 0}}, {"size", {120, 90}}}},
                                  {"components", json::array({img})}});
    }
    for (int i = 0; i < 40; ++i)
        canvasChildren.push_back(
            {{"name", "Text" + std::to_string(i)},
             {"position", {float(i % 8) * 240, 100 + float(i / 8) * 180}},
             {"rect", {{"anchor", {0, 0}}, {"pivot", {0, 0}}, {"size", {230, 80}}}},
             {"components",
              json::array({{{"type", "Text"}, {"text", "Customer " + std::to_string(i) + ": rose on the arm"}, {"fontSize", 28}}})}});
    json objects = json::array();
    objects.push_back(
        {{"name", "Camera"}, {"tag", "MainCamera"}, {"components", json::array({{{"type", "Camera"}, {"orthographicSize", 5.4}}})}});
    for (int i = 0; i < 20; ++i) {
        json sr = {{"type", "SpriteRenderer"}, {"sortingOrder", i % 3}};
        if (!art.empty()) sr["sprite"] = art[size_t(i) % art.size()];
        objects.push_back({{"name", "Sprite" + std::to_string(i)},
                           {"position", {-8 + float(i % 10) * 1.8f, -3 + float(i / 10) * 4}},
                           {"components", json::array({sr})}});
    }
    objects.push_back({{"name", "Canvas"},
                       {"components", json::array({{{"type", "Canvas"}, {"referenceResolution", {1920, 1080}}}})},
                       {"children", canvasChildren}});
    return {{"objects", objects}};
}

// The moments of a level the frame is drawn at, each reached by the built-in
// player from the door: the customer walking in, talking at the counter, the
// design being inked, the page being coloured, and the studio zooming out.
enum class LevelMoment { WalkIn, Conversation, Inking, Colouring, Zoom, Synthetic };

struct MomentInfo {
    LevelMoment moment;
    const char* name;   // the benchmark's state:NAME
    const char* label;  // what the frame shows
};
constexpr MomentInfo kMoments[] = {
    {LevelMoment::WalkIn, "walkin", "GamePlay.json, the customer walking in (2 s)"},
    {LevelMoment::Conversation, "conversation", "GamePlay.json, the customer talking (20 s)"},
    {LevelMoment::Inking, "inking", "GamePlay.json, inking"},
    {LevelMoment::Colouring, "colouring", "GamePlay.json, colouring the page"},
    {LevelMoment::Zoom, "zoom", "GamePlay.json, the studio zooming out"},
    {LevelMoment::Synthetic, "synthetic", "synthetic"},
};

struct RenderScene {
    Engine engine{EngineConfig{kData, 1}};
    std::unique_ptr<SdlStage> stage;
    // Stays null for a synthetic scene that was asked for directly. The engine member does not
    // hide the namespace here, because lookup before :: ignores objects.
    std::unique_ptr<engine::InputSystem> input;
    // Empty until a scene is chosen. A text starting with "synthetic" also tells the constructor
    // to load the fallback.
    std::string label;
    double firstDrawMs = 0;  // every picture rasterised and every text set

    RenderScene(int width, int height, const MomentInfo& moment) {
        registerEngineComponents(engine.registry());
        setUpGameEngine(engine);
        DisplayOptions o;
        o.window = false;
        o.width = width;
        o.height = height;
        std::string why;
        stage = SdlStage::create(engine, o, &why);
        if (!stage) throw std::runtime_error(why);
        if (moment.moment != LevelMoment::Synthetic) {
            try {
                playTo(moment);
                label = moment.label;
            } catch (const std::exception& e) {
                label = std::string("synthetic (GamePlay.json did not load: ") + e.what() + ")";
            }
        }
        if (label.empty() || label.rfind("synthetic", 0) == 0) {
            engine.scenes().loadFromJson(syntheticScene(), "Synthetic", "synthetic");
            if (label.empty()) label = "synthetic";
        }
        engine.frame(1.0 / 60);  // start-up
        auto t0 = std::chrono::steady_clock::now();
        stage->draw(engine);
        firstDrawMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        // A size drawn for a while gets a raster of its own (kRasterSettleFrames):
        // the frames timed are the steady ones after that.
        for (int i = 0; i < 30; ++i) stage->draw(engine);
        // TATTOO_BENCH_SHOTS=FOLDER keeps a picture of each moment, to see what is timed.
        if (const char* shots = std::getenv("TATTOO_BENCH_SHOTS")) {
            std::string ignored;
            stage->screenshot(engine,
                              std::string(shots) + "/" + moment.name + "-" + std::to_string(width) + "x" + std::to_string(height) + ".png",
                              ignored);
        }
    }

private:
    void frames(int count) {
        for (int f = 0; f < count; ++f) engine.frame(1.0 / 60);
    }

    void playTo(const MomentInfo& moment) {
        engine.scenes().loadBuildOrder();
        Constants::LevelMode = "FreeMode";
        input = std::make_unique<engine::InputSystem>(engine, *engine.services().input);
        auto report = engine.scenes().loadNow("GamePlay");
        if (!report.problems.empty()) throw std::runtime_error(std::to_string(report.problems.size()) + " scene problems");
        AutoplayBot& bot = AutoplayBot::attach(engine);
        engine.frame(0);
        auto until = [&](AutoplayBot::Phase phase) {
            for (int f = 0; f < 60 * 120 && bot.phase() != phase; ++f) engine.frame(1.0 / 60);
            if (bot.phase() != phase) throw std::runtime_error("the built-in player did not get there");
        };
        switch (moment.moment) {
            case LevelMoment::WalkIn: frames(60 * 2); break;
            case LevelMoment::Conversation: frames(60 * 20); break;
            case LevelMoment::Inking:
                until(AutoplayBot::Phase::Ink);
                frames(60 * 2);
                break;
            case LevelMoment::Colouring:
                until(AutoplayBot::Phase::Colour);
                for (int f = 0; f < 60 * 30; ++f) {
                    GameObject* page = engine.find("PaintingPage/PageCanvas/Page");
                    if (page && page->activeInHierarchy()) break;
                    engine.frame(1.0 / 60);
                }
                frames(60 * 2);
                break;
            case LevelMoment::Zoom:
                until(AutoplayBot::Phase::ZoomOut);
                frames(8);  // the camera on its way out (about 0.3 s), before the success panel
                break;
            case LevelMoment::Synthetic: break;
        }
    }
};

// The drawing thread's own CPU time: on the shared build machine a pinned
// core is not ours alone, and wall time counts the others' turns.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One frame drawn again and again at one moment of a level; frame_ms is the
// drawing thread's CPU time a frame (Time, beside it, is wall time).
void RenderFrame(benchmark::State& state, const MomentInfo& moment) {
    const int width = int(state.range(0)), height = int(state.range(1));
    RenderScene scene(width, height, moment);
    double seconds = 0;
    const auto before = scene.stage->renderer().stats();
    for (auto _ : state) {
        const double t0 = threadSeconds();
        scene.stage->draw(scene.engine);
        seconds += threadSeconds() - t0;
    }
    const double ms = seconds * 1000 / double(state.iterations());
    const auto& counts = scene.stage->drawer().counts();
    const double budgetShare = ms / (1000.0 / 60) * 100;
    state.counters["frame_ms"] = ms;
    state.counters["budget_%"] = budgetShare;
    state.counters["target_%"] = kTargetShare;
    state.counters["first_frame_ms"] = scene.firstDrawMs;
    // Pictures rasterised while timing: 0 when every raster serves again.
    const auto after = scene.stage->renderer().stats();
    const double frames = double(std::max<int64_t>(1, state.iterations()));
    state.counters["rasters_per_frame"] = double(after.pictureLoads - before.pictureLoads) / frames;
    // Copies SDL stretched (its slow path), and draws left out under later opaque ones, a frame.
    state.counters["scaled_per_frame"] = double(after.scaledCopies - before.scaledCopies) / frames;
    state.counters["hidden_per_frame"] = double(after.drawsHidden - before.drawsHidden) / frames;
    state.counters["raster_MB"] = double(scene.stage->renderer().stats().pictureBytes) / (1 << 20);
    state.counters["images"] = counts.images;
    state.counters["texts"] = counts.texts;
    state.counters["sprites"] = counts.sprites;
    const bool meets = budgetShare <= kTargetShare;
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + " " + scene.label + (meets ? ", meets" : ", misses") +
                   " the target (<= 15% of the frame)");
}

// Every gameplay moment at 1280x720; the inking one also at 1080p and on a
// phone held sideways (844x390, as the browser test draws); the synthetic scene
// at 720p and 1080p.
const bool kRenderFrameRegistered = [] {
    for (const MomentInfo& m : kMoments) {
        auto* b = benchmark::RegisterBenchmark((std::string("RenderFrame/state:") + m.name).c_str(),
                                               [&m](benchmark::State& s) { RenderFrame(s, m); });
        b->ArgNames({"w", "h"})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();
        if (m.moment == LevelMoment::Inking) b->Args({1920, 1080})->Args({844, 390});
        if (m.moment == LevelMoment::Synthetic) b->Args({1920, 1080});
    }
    return true;
}();

// A whole frame of the engine with drawing: steps, input and draw.
void RenderEngineFrame(benchmark::State& state) {
    RenderScene scene(int(state.range(0)), int(state.range(1)), kMoments[2]);
    scene.engine.addStage(scene.stage.get());
    for (auto _ : state) scene.engine.frame(1.0 / 60);
    scene.engine.removeStage(scene.stage.get());
    state.SetLabel(scene.label);
}
BENCHMARK(RenderEngineFrame)->ArgNames({"w", "h"})->Args({1280, 720})->Args({844, 390})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
