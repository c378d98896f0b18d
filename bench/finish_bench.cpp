// The four seconds after a level succeeds, in the shipped studio with a
// painted page on the arm: the stars, the confetti and the before/after
// card (shrinking the kept pictures once, then wiping a few columns a
// frame). Reported: the worst frame and the mean, with the card (arg 1) and
// without it (arg 0), so what the card adds to the success moment shows.
// Run: ./build/benchmarks --benchmark_filter=SuccessMoment
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "game/game_setup.h"
#include "gameplay/selected_level_customers.h"
#include "platform/core/engine.h"
#include "platform/scene/scene_manager.h"
#include "screens/ui_helper.h"
#include "state/constants.h"

namespace {

void BM_SuccessMomentFrames(benchmark::State& state) {
    const bool withCard = state.range(0) != 0;
    double worst = 0, total = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Engine e(engine::EngineConfig{TATTOO_SOURCE_DIR "/data", 1});
        setUpGameEngine(e);
        e.scenes().loadBuildOrder();
        Constants::LevelMode = "None";
        Constants::LevelNumber = 1;
        Constants::isLevelFailed = Constants::isLevelCompleted = false;
        e.scenes().loadNow("GamePlay");
        for (int i = 0; i < 2; ++i) e.frame(1.0 / 60);
        SelectedLevelCustomers& d = *SelectedLevelCustomers::Instance;
        d.currentBodyPart = 6;
        e.find("GameCanvas/BodySelectionPanel")->setActive(true);
        d.BodyParts.at(6)->setActive(true);
        d.OnClickDragTattoOn(20);
        for (int i = 0; i < 60; ++i) e.frame(1.0 / 60);
        d.HandSnitizerOffPaintOnDelay();
        for (int i = 0; i < 3; ++i) e.frame(1.0 / 60);
        if (!withCard) e.find("Canvas/SuccessPanel/Reveal")->setActive(false);
        state.ResumeTiming();
        UIHelper::Instance->levelCompleteFunction();
        for (int i = 0; i < 240; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            e.frame(1.0 / 60);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            worst = std::max(worst, ms);
            total += ms;
            ++frames;
        }
        state.PauseTiming();
        e.shutdown();
        state.ResumeTiming();
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = frames ? total / double(frames) : 0;
}
BENCHMARK(BM_SuccessMomentFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
