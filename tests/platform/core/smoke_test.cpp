/*
 * Checks that an engine with one object completes a frame.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"

TEST(Smoke, EngineRunsAFrame) {
    engine::Engine e;
    e.createObject("a");
    e.frame(1.0 / 60);
    EXPECT_EQ(e.time().frameCount(), 1);
}
