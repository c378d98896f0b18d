/*
 * Drives an engine frame by frame and counts the names a Recorder leaves in a journal, to check
 * when delayed calls, repeating calls and coroutines run. The tests advance time in steps of 1/60
 * s, so a due time turns into a frame count: 0.5 s is 30 frames. Each test starts from an empty
 * journal, because the fixture runs one frame and clears it first.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "tests/support/recorder.h"

using engine::Engine;
using testing_support::Recorder;

namespace {

struct Scheduling : ::testing::Test {
    std::vector<std::string> journal;  // outlives the engine, whose teardown still writes to it
    Engine e;
    Recorder* r = nullptr;
    Scheduling() {
        testing_support::registerTestComponents(e.registry());
        r = &e.createObject("o").addComponent<Recorder>();
        r->journal = &journal;
        // A frame of zero length lets start-up notes land in the journal without moving the game
        // clock; clear() then drops them.
        e.frame(0);
        journal.clear();
    }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) e.frame(dt);
    }
    int count(const std::string& what) { return int(std::count(journal.begin(), journal.end(), what)); }
};

// One run after the first frame and 4 after three more: even without a delay the chain cannot run
// on inside a single frame.
TEST_F(Scheduling, ZeroSecondChainRunsOneLinkPerFrame) {
    r->invoke("Chain", 0);
    frames(1);
    EXPECT_EQ(count("r.Chain"), 1);
    frames(3);
    EXPECT_EQ(count("r.Chain"), 4);
}

TEST_F(Scheduling, StepsRunWhenGameClockReachesThem) {
    r->invoke("Ping", 0.5);
    frames(29);
    EXPECT_EQ(count("r.Ping"), 0);
    frames(1);
    EXPECT_EQ(count("r.Ping"), 1) << "due at exactly 0.5 s, the 30th frame";
}

TEST_F(Scheduling, RepeatingRunsAtMostOncePerTurn) {
    // The 0.001 s period fits about 16 times into a frame, yet 5 frames give 5 runs: missed
    // periods are not made up.
    r->invokeRepeating("Ping", 0, 0.001);
    frames(5);
    EXPECT_EQ(count("r.Ping"), 5);
    r->cancelInvoke();
    frames(5);
    EXPECT_EQ(count("r.Ping"), 5);
    EXPECT_FALSE(r->isInvoking());
}

TEST_F(Scheduling, NothingBecomesDueWhileScaleIsZeroAndLaterStepsShift) {
    r->invoke("Ping", 1);
    r->invokeRepeating("Add", 0, 0);  // takes an argument: refused
    // These 30 frames use up 0.5 s of the 1 s delay. The 600 frames at scale 0 add nothing, so the
    // call still needs 30 more, checked as 29 and then 1.
    frames(30);
    e.time().setTimeScale(0);
    frames(600);
    EXPECT_EQ(count("r.Ping"), 0);
    e.time().setTimeScale(1);
    frames(29);
    EXPECT_EQ(count("r.Ping"), 0);
    frames(1);
    EXPECT_EQ(count("r.Ping"), 1);
    EXPECT_EQ(r->count, 0);
}

TEST_F(Scheduling, RepeatingStepStopsDuringPause) {
    r->invokeRepeating("Ping", 0, 0);
    frames(2);
    e.time().setTimeScale(0);
    frames(10);
    EXPECT_EQ(count("r.Ping"), 2);
}

TEST_F(Scheduling, UnknownNameIsLoggedNotRun) {
    r->invoke("Nope", 0);
    frames(1);
    EXPECT_NE(e.log().recent().back().text.find("no operation \"Nope\""), std::string::npos);
}

TEST_F(Scheduling, DestroyedComponentDropsItsSteps) {
    r->invoke("Ping", 0.1);
    r->gameObject().destroy();
    // 20 frames are 0.33 s, well past the 0.1 s delay.
    frames(20);
    EXPECT_EQ(count("r.Ping"), 0);
    EXPECT_EQ(e.scheduler().pendingCount(), 0u);
}

// The coroutine keeps a reference to the recorder, so it must not resume once that component is
// gone.
engine::Routine waitTwice(Recorder& r) {
    r.note("routine begin");
    co_await engine::WaitSeconds{1};
    r.note("routine 1s");
    co_await engine::WaitSeconds{0};
    r.note("routine next turn");
}

TEST_F(Scheduling, RoutinesWaitGameTimeAndEndWithTheirComponent) {
    r->startRoutine(waitTwice(*r));
    EXPECT_EQ(count("r.routine begin"), 1) << "runs at once up to its first wait";
    frames(59);
    EXPECT_EQ(count("r.routine 1s"), 0);
    frames(1);
    EXPECT_EQ(count("r.routine 1s"), 1);
    EXPECT_EQ(count("r.routine next turn"), 0);
    frames(1);
    EXPECT_EQ(count("r.routine next turn"), 1);

    r->startRoutine(waitTwice(*r));
    r->gameObject().destroy();
    frames(120);
    EXPECT_EQ(count("r.routine 1s"), 1) << "the second routine ended with its component";
}

}  // namespace
