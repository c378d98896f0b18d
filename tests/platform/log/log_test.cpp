#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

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

// Logs are compared between runs and builds: every clock must read as printf's "%.3f" writes it,
// halves of a thousandth and the frame clock's sums of sixtieths included.
TEST(SecondsText, WritesWhatPrintfWrites) {
    std::vector<double> values = {0.0005, 0.0015, 0.0025, 1.0005, 2.0045, 104.5335, -0.0005, 1e15 + 0.5, 1e-300};
    double clock = 0;
    for (int frame = 0; frame < 200000; ++frame) values.push_back(clock += 1.0 / 60);
    uint64_t bits = 0x9e3779b97f4a7c15ull;
    for (int i = 0; i < 200000; ++i) {
        bits ^= bits << 13, bits ^= bits >> 7, bits ^= bits << 17;
        values.push_back(double(bits % 100000000) / 1e4 + double(bits >> 40) * 1e-12);
    }
    for (double v : values) {
        char want[400];
        std::snprintf(want, sizeof want, "%.3f", v);
        ASSERT_EQ(engine::secondsText(v), want) << std::hexfloat << v;
    }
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
