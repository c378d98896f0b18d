#include "platform/image/png_stored.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/desktop/libpng_codec.h"
#include "tests/support/png_decode.h"

namespace {

const engine::image::StoredPngCodec codec{};
using engine::image::PngImage;

std::vector<std::uint8_t> noise(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> px(size_t(w) * size_t(h) * 4);
    for (auto& v : px) v = std::uint8_t(rng());
    return px;
}

// The browser build's PNGs: any reader takes them (OpenCV here), and the game
// reads them back. Sizes around the 65535-byte stored block, and one pixel.
TEST(StoredPng, WhatItWritesEveryReaderTakesAndItReadsBack) {
    for (auto [w, h] : {std::pair{1, 1}, {127, 129}, {16383, 1}, {16384, 1}, {300, 200}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto px = noise(w, h, unsigned(w * 31 + h));
        std::vector<std::uint8_t> bytes;
        std::string why;
        ASSERT_TRUE(codec.encode(w, h, px.data(), bytes, &why)) << why;
        PngImage theirs, ours;
        ASSERT_TRUE(testing_support::decodePng(bytes, theirs, &why)) << why;
        EXPECT_EQ(theirs.width, w);
        EXPECT_EQ(theirs.rgba, px);
        ASSERT_TRUE(codec.decode(bytes.data(), bytes.size(), ours, &why)) << why;
        EXPECT_EQ(ours.rgba, px);
    }
}

// The row filters a PNG writer may choose are undone (put in by hand here,
// one a row, over the stored blocks of our own file).
TEST(StoredPng, ReadsEveryRowFilter) {
    const int w = 5, h = 5;
    auto px = noise(w, h, 7);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(codec.encode(w, h, px.data(), bytes));
    // Re-filter row y with filter y (0 none .. 4 Paeth) in place, then fix the stream's checks.
    const size_t row = size_t(w) * 4, idat = 8 + 25 + 8 + 2 + 5;  // signature, IHDR chunk, IDAT head, zlib head, block head
    std::vector<std::uint8_t> prior(row, 0);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* cur = px.data() + size_t(y) * row;
        std::uint8_t* out = bytes.data() + idat + size_t(y) * (row + 1);
        out[0] = std::uint8_t(y);
        for (size_t i = 0; i < row; ++i) {
            int a = i >= 4 ? cur[i - 4] : 0, b = prior[i], c = i >= 4 ? prior[i - 4] : 0, p = a + b - c;
            int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            int pred = y == 0 ? 0 : y == 1 ? a : y == 2 ? b : y == 3 ? (a + b) / 2 : (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
            out[1 + i] = std::uint8_t(cur[i] - pred);
        }
        prior.assign(cur, cur + row);
    }
    PngImage ours;
    std::string why;
    ASSERT_TRUE(codec.decode(bytes.data(), bytes.size(), ours, &why)) << why;
    EXPECT_EQ(ours.rgba, px);
}

TEST(StoredPng, RefusesWhatItCannotRead) {
    auto px = noise(20, 10, 3);
    std::vector<std::uint8_t> stored;
    ASSERT_TRUE(codec.encode(20, 10, px.data(), stored));
    // libpng's file of a flat picture, deflated (noise would come out in stored blocks, which are read).
    std::vector<std::uint8_t> flat(20 * 10 * 4, 90), compressed;
    ASSERT_TRUE(engine::LibpngCodec().encode(20, 10, flat.data(), compressed));
    std::vector<std::uint8_t> truncated(stored.begin(), stored.begin() + long(stored.size() / 2));
    std::vector<std::uint8_t> notPng(stored.begin() + 1, stored.end());
    struct Case {
        const char* name;
        const std::vector<std::uint8_t>& bytes;
        std::uint64_t maxPixels;
        const char* says;
    } cases[] = {
        {"compressed", compressed, 1u << 24, "compressed"},
        {"truncated", truncated, 1u << 24, "truncated"},
        {"not a PNG", notPng, 1u << 24, "not a PNG"},
        {"too large", stored, 100, "out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PngImage out;
        std::string why;
        EXPECT_FALSE(codec.decode(c.bytes.data(), c.bytes.size(), out, &why, c.maxPixels));
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        EXPECT_TRUE(out.rgba.empty());
    }
}

}  // namespace
