#include "platform/time/frame_clock.h"

#include <gtest/gtest.h>

using engine::FrameClock;

namespace {

// Headless and scripted runs step exactly 1/fps, so the same script gives the
// same game time on any machine; only the start-up frame is a step of 0.
TEST(FrameClock, StepsExactlyOneOverFpsAfterAZeroStartUpStep) {
    struct Case {
        int fps;
        int usedFps;  // a non-positive fps falls back to 60
    };
    for (Case c : {Case{60, 60}, Case{1000, 1000}, Case{0, 60}, Case{-5, 60}}) {
        FrameClock clock({c.fps, false, false});
        EXPECT_EQ(clock.fps(), c.usedFps);
        EXPECT_EQ(clock.next(), 0.0) << c.fps;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(clock.next(), 1.0 / c.usedFps) << c.fps;
    }
}

TEST(FrameClock, AScriptChangesTheFpsBetweenFrames) {
    FrameClock clock({60, false, false});
    clock.next();
    clock.setFps(30);
    EXPECT_EQ(clock.next(), 1.0 / 30);
    clock.setFps(0);  // ignored: the fps stays what it was
    EXPECT_EQ(clock.fps(), 30);
}

}  // namespace
