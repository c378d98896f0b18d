#include <benchmark/benchmark.h>

#include "game/autoplay.h"
#include "game/game_setup.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "state/constants.h"

namespace {

// One free-mode level from the door to the success panel, played by the
// built-in player headless at 60 frames per second.
void BM_AutoplayedFreeModeLevel(benchmark::State& state) {
    long frames = 0;
    double gameSeconds = 0;
    for (auto _ : state) {
        engine::Engine e(engine::EngineConfig{TATTOO_SOURCE_DIR "/data", 3});
        setUpGameEngine(e);
        engine::InputSystem input(e, *e.services().input);
        e.scenes().loadBuildOrder();
        Constants::LevelMode = "FreeMode";
        Constants::LevelNumber = 1;
        e.scenes().loadNow("GamePlay");
        AutoplayBot& bot = AutoplayBot::attach(e);
        long n = 0;
        e.frame(0);
        while (bot.phase() != AutoplayBot::Phase::Finished && n < 60 * 600) {
            e.frame(1.0 / 60);
            e.services().input->clear();
            ++n;
        }
        if (!bot.succeeded()) state.SkipWithError("the level did not succeed");
        frames += n;
        gameSeconds += e.time().gameTime();
        e.shutdown();
    }
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    // Game seconds per second of this thread's time; the whole process (start-up
    // and store included) is bench/headless_bench.py, target 2000x.
    state.counters["x_realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["target_x"] = 2000;
}
BENCHMARK(BM_AutoplayedFreeModeLevel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
