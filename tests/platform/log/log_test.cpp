#include "platform/log/log.h"

#include <gtest/gtest.h>

namespace {

TEST(SecondsText, ThreeDecimalsAsTheClockColumnsShowThem) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {{0, "0.000"}, {1.5, "1.500"}, {100000, "100000.000"}, {2.0 / 3, "0.667"}, {-0.25, "-0.250"}};
    for (const Case& c : cases) EXPECT_EQ(engine::secondsText(c.seconds), c.text) << c.seconds;
    // A value far past any run is written whole, not cut at a buffer's end.
    std::string huge = engine::secondsText(-1.7976931348623157e308);
    EXPECT_EQ(huge.size(), 1u + 309u + 4u);
    EXPECT_EQ(huge.substr(0, 4), "-179");
    EXPECT_EQ(huge.substr(huge.size() - 4), ".000");
}

TEST(SecondsText, TheLogLineUsesItForBothClocks) {
    engine::LogEntry e;
    e.realTime = 2.0006;
    e.gameTime = 1.25;
    e.text = "Side Walk";
    EXPECT_EQ(engine::Log::format(e), std::string("2.001\t1.250\tSide Walk"));
    e.level = engine::LogEntry::Level::Error;
    EXPECT_EQ(engine::Log::format(e), "2.001\t1.250\terror: Side Walk");
}

}  // namespace
