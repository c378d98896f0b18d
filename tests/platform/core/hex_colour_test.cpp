/*
 * Checks that a hash and six or eight hex digits become four colour bytes, or a colour with parts
 * from 0 to 1, and that other text gives no value.
 */
#include "platform/core/hex_colour.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::array<std::uint8_t, 4>;

TEST(HexColour, ReadsSixOrEightDigitsOfEitherCase) {
    struct Case {
        const char* text;
        Bytes bytes;
    };
    const Case cases[] = {
        {"#000000", {0, 0, 0, 255}},       {"#ff000080", {255, 0, 0, 128}},     {"#C1121F", {193, 18, 31, 255}},
        {"#aBcDeF01", {171, 205, 239, 1}}, {"#ffffffff", {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        auto b = engine::hexColourBytes(c.text);
        ASSERT_TRUE(b) << c.text;
        EXPECT_EQ(*b, c.bytes) << c.text;
    }
    EXPECT_EQ(engine::colorFromHex("#ff000080"), (engine::Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(engine::colorFromHex("#336699")->a, 1.0f) << "no alpha written is opaque";
}

TEST(HexColour, AnythingElseIsNoColour) {
    // Five, seven and nine digits sit right beside the accepted lengths, and the trailing newline
    // shows that the whole text must match, not just its beginning.
    for (const char* text : {"", "#", "ff0000", "#ff000", "#ff00000", "#ff0000801", "#gg0000", "#ff 000", "red", "#ff0000\n", "0xff0000"}) {
        EXPECT_FALSE(engine::hexColourBytes(text)) << '"' << text << '"';
        EXPECT_FALSE(engine::colorFromHex(text)) << '"' << text << '"';
    }
}

}  // namespace
