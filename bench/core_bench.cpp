// Engine core figures: the scheduler, one frame of a busy scene, and how much
// faster than real time a headless run simulates.
// Run: ./build/benchmarks --benchmark_filter='Scheduler|Frame|Headless'
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/runner/session.h"
#include "platform/script/script.h"
#include "platform/script/state_registry.h"

namespace {

using namespace engine;

// A little work every frame, like a tool following the pointer.
class Drifter : public Component {
public:
    // Radians per second of game time: at 1, a full circle takes about 6.28 s.
    float speed = 1;
    static void describe(Describe<Drifter>& d) { d.field("speed", &Drifter::speed); }

protected:
    // Places the object on a circle of radius 0.5 around home_. Working from the fixed centre, not
    // the last position, keeps rounding errors from adding up.
    void onUpdate() override {
        phase_ += engine().time().deltaTime() * speed;
        Vec3& p = gameObject().transform.localPosition;
        p.x = home_.x + std::cos(phase_) * 0.5f;
        p.y = home_.y + std::sin(phase_) * 0.5f;
    }
    // The centre must be the grid position, which buildScene sets before it adds this component.
    void onStart() override { home_ = gameObject().transform.localPosition; }

private:
    float phase_ = 0;
    Vec3 home_;
};

// Named steps for the scheduler to run.
class Ticker : public Component {
public:
    int64_t ticks = 0;
    void Tick() { ++ticks; }
    static void describe(Describe<Ticker>& d) { d.operation("Tick", &Ticker::Tick); }
};

std::unique_ptr<Engine> makeEngine() {
    auto e = std::make_unique<Engine>();
    e->registry().add<Drifter>("Drifter");
    e->registry().add<Ticker>("Ticker");
    e->registry().add<BoxCollider2D>("BoxCollider2D");
    return e;
}

// 100 components with 100 pending steps each.
std::vector<Ticker*> addTickers(Engine& e) {
    // Borrowed pointers: the components belong to the engine, so use them only while it lives.
    std::vector<Ticker*> out;
    for (int i = 0; i < 100; ++i) out.push_back(&e.createObject("ticker" + std::to_string(i)).addComponent<Ticker>());
    return out;
}

// Zero delay and zero interval keep the 100 x 100 steps due on each turn, which the fixed 10000
// items per iteration relies on.
void BM_SchedulerTurn_10000Due(benchmark::State& state) {
    auto e = makeEngine();
    for (Ticker* t : addTickers(*e))
        for (int k = 0; k < 100; ++k) t->invokeRepeating("Tick", 0, 0);
    double now = 0;
    for (auto _ : state) {
        now += 0.001;
        e->scheduler().runTurn(*e, now);
    }
    state.counters["pending"] = double(e->scheduler().pendingCount());
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SchedulerTurn_10000Due);

// The earliest step is due at 1e6 s and each turn advances 0.001 s, so none falls due before about
// a billion turns.
void BM_SchedulerTurn_10000PendingNoneDue(benchmark::State& state) {
    auto e = makeEngine();
    for (Ticker* t : addTickers(*e))
        for (int k = 0; k < 100; ++k) t->invoke("Tick", 1e6 + k);
    double now = 0;
    for (auto _ : state) {
        now += 0.001;
        e->scheduler().runTurn(*e, now);
    }
    state.counters["pending"] = double(e->scheduler().pendingCount());
}
BENCHMARK(BM_SchedulerTurn_10000PendingNoneDue);

// objects drifting objects, every tenth with a collider; neighbours overlap.
void buildScene(Engine& e, int objects, int componentsPerObject) {
    for (int i = 0; i < objects; ++i) {
        GameObject& o = e.createObject("o" + std::to_string(i));
        // Rows of 40, spaced 0.9: object 85 lands in column 5, row 2, at (4.5, 1.8).
        o.transform.localPosition = Vec3(float(i % 40) * 0.9f, float(i / 40) * 0.9f, 0);
        // Seven speeds from 1.0 to 1.6 put the circles out of step, so distances between objects
        // keep changing.
        o.addComponent<Drifter>().speed = 1 + float(i % 7) * 0.1f;
        // Any value above 1 gives exactly two components. As 40 is a multiple of 10, colliders
        // fall in columns 0, 10, 20 and 30, so the closest pairs start 0.9 apart in one column.
        if (componentsPerObject > 1) {
            if (i % 10 == 0)
                o.addComponent<BoxCollider2D>();
            else
                o.addComponent<Ticker>().invokeRepeating("Tick", 0.5, 0.5);
        }
    }
}

void BM_Frame_1000Objects(benchmark::State& state) {
    auto e = makeEngine();
    buildScene(*e, 1000, 2);
    // Keeps the first frame's one-time work out of the timed loop.
    e->frame(0);
    for (auto _ : state) e->frame(1.0 / 60);
    state.counters["colliders"] = double(e->contacts().colliderCount());
    state.counters["overlaps"] = double(e->contacts().overlapCount());
}
BENCHMARK(BM_Frame_1000Objects)->Unit(benchmark::kMicrosecond);

// The headless runner simulating 60 s at 60 frames a second, through a script.
void BM_HeadlessRun_2000Components_60s(benchmark::State& state) {
    Script script = parseScript("wait 60\n", "bench.script");
    SessionConfig cfg;
    cfg.loadStartScene = false;
    StateRegistry noState;
    cfg.state = &noState;
    double simulating = 0;  // wall-clock seconds spent in the runs themselves
    for (auto _ : state) {
        state.PauseTiming();
        auto e = makeEngine();
        buildScene(*e, 1000, 2);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        int code = runSession(*e, &script, cfg);
        simulating += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // This does not leave the loop body, so the teardown below still runs.
        if (code != kExitOk) state.SkipWithError("the run failed");
        state.PauseTiming();
        // Destroyed here while the clock is paused; left to the end of the scope, it would be
        // timed.
        e.reset();
        state.ResumeTiming();
    }
    // The 60 must match the script's wait: 10 runs taking 0.5 s in all give 1200.
    if (simulating > 0) state.counters["x_realtime"] = 60.0 * double(state.iterations()) / simulating;
}
BENCHMARK(BM_HeadlessRun_2000Components_60s)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
