/*
 * Checks the PNG encoder and decoder against each other and against files put together byte by
 * byte. Generated pictures go through memory and through a file and must come back unchanged.
 * Hand-made files then cover what the encoder does not produce, such as RGB without alpha and
 * split data, and a table of broken ones ties each kind of damage to its error message.
 */
#include "platform/image/png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <random>

#include "paint_test_support.h"

namespace {

using engine::image::decodePng;
using engine::image::encodePng;
using engine::image::PngImage;

// Returns w * h RGBA pixels, four bytes each, row by row. The generator is seeded, so the same
// arguments give the same picture on every run.
std::vector<std::uint8_t> testImage(int w, int h, unsigned seed) {
    // Gradients, flat areas and noise, so every row filter gets chosen somewhere.
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[static_cast<std::size_t>(y * w + x) * 4];
            // Every third band of four rows is noise: rows 8 to 11, then 20 to 23 and so on.
            // Pictures of eight rows or fewer have none.
            const bool noisy = (y / 4) % 3 == 2;
            // The cast keeps the low byte, so the gradient wraps: x = 86 gives 258, stored as 2.
            p[0] = static_cast<std::uint8_t>(noisy ? rng() : x * 3);
            p[1] = static_cast<std::uint8_t>(noisy ? rng() : y * 5);
            p[2] = static_cast<std::uint8_t>(x < w / 2 ? 200 : x + y);
            p[3] = static_cast<std::uint8_t>(noisy ? rng() : 255 - x);
        }
    }
    return px;
}

TEST(Png, RoundTripKeepsEveryByte) {
    const auto dir = paint_test::scratchDir("png_round_trip");
    // From a single pixel through a single column to odd sizes, so rows without a left neighbour
    // and a picture without a row above are both covered.
    for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {1, 40}, {97, 61}}) {
        const auto pixels = testImage(w, h, static_cast<unsigned>(w * 131 + h));
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(encodePng(w, h, pixels.data(), bytes));
        PngImage image;
        std::string error;
        ASSERT_TRUE(decodePng(bytes.data(), bytes.size(), image, &error)) << error;
        EXPECT_EQ(image.width, w);
        EXPECT_EQ(image.height, h);
        EXPECT_EQ(image.rgba, pixels) << w << "x" << h;

        // Each size writes to the same path, so a later write must replace the earlier picture.
        const std::string path = (dir / "shot.png").string();
        ASSERT_TRUE(engine::image::writePng(path, w, h, pixels.data(), &error)) << error;
        PngImage fromFile;
        ASSERT_TRUE(engine::image::readPng(path, fromFile, &error)) << error;
        EXPECT_EQ(fromFile.rgba, pixels);
    }
}

// Builds a PNG by hand, for formats and damage writePng never produces.
std::vector<std::uint8_t> handMadePng(std::uint32_t w, std::uint32_t h, std::uint8_t depth, std::uint8_t type,
                                      std::uint8_t interlace, const std::vector<std::uint8_t>& rawRows) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // PNG stores its numbers with the highest byte first.
    auto u32 = [&](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
    };
    // The length counts the data alone, while the CRC covers the type and the data. That is why at
    // is taken after the length is written and four is added to the size.
    auto chunk = [&](const char* type4, const std::vector<std::uint8_t>& data) {
        u32(static_cast<std::uint32_t>(data.size()));
        const std::size_t at = out.size();
        out.insert(out.end(), type4, type4 + 4);
        out.insert(out.end(), data.begin(), data.end());
        u32(static_cast<std::uint32_t>(crc32(0, out.data() + at, static_cast<uInt>(data.size() + 4))));
    };
    std::vector<std::uint8_t> ihdr;
    for (std::uint32_t v : {w, h}) {
        for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<std::uint8_t>(v >> s));
    }
    // Bit depth, colour type, compression, filter method and interlace, in the header's fixed
    // order, after the eight bytes of width and height.
    ihdr.insert(ihdr.end(), {depth, type, 0, 0, interlace});
    chunk("IHDR", ihdr);
    // compressBound gives the worst case; compress2 then sets size to the bytes really used, and
    // the buffer is cut to that.
    uLongf size = compressBound(static_cast<uLong>(rawRows.size()));
    std::vector<std::uint8_t> packed(size);
    compress2(packed.data(), &size, rawRows.data(), static_cast<uLong>(rawRows.size()), 9);
    packed.resize(size);
    // Split the data over two IDAT chunks, as big encoders do.
    chunk("tEXt", {'h', 'i', 0, 'x'});
    // Both halves belong to one zlib stream, so a decoder has to join them before inflating. The
    // text chunk ahead of them must be skipped.
    chunk("IDAT", {packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(size / 2)});
    chunk("IDAT", {packed.begin() + static_cast<std::ptrdiff_t>(size / 2), packed.end()});
    chunk("IEND", {});
    return out;
}

TEST(Png, ReadsRgbWithOpaqueAlpha) {
    // 2x2 RGB: row 0 unfiltered, row 1 with the Up filter (adds the row above).
    const std::vector<std::uint8_t> rows{0, 10, 20, 30, 40, 50, 60, 2, 1, 1, 1, 255, 0, 0};
    PngImage image;
    std::string error;
    const auto png = handMadePng(2, 2, 8, 2, 0, rows);
    ASSERT_TRUE(decodePng(png.data(), png.size(), image, &error)) << error;
    // The second row adds the first byte by byte: 1 + 10 = 11, while 255 + 40 = 295 wraps to 39.
    // Alpha is filled in as 255.
    EXPECT_EQ(image.rgba,
              (std::vector<std::uint8_t>{10, 20, 30, 255, 40, 50, 60, 255, 11, 21, 31, 255, 39, 50, 60, 255}));
}

TEST(Png, RefusesDamagedAndUnsupportedFiles) {
    std::vector<std::uint8_t> good;
    const auto pixels = testImage(16, 16, 3);
    ASSERT_TRUE(encodePng(16, 16, pixels.data(), good));
    // Sixteen rows of one filter byte and 64 pixel bytes, 1040 in all, which fits a 16 x 16 RGBA
    // picture. At 17 wide the rows would need 1104, hence the "too little data" case.
    const std::vector<std::uint8_t> rgbaRows(16 * (1 + 16 * 4), 0);

    auto flipped = good;
    // One changed bit leaves the chunk lengths intact, so the damage is found by the CRC and not
    // by the parser running out of bytes.
    flipped[good.size() / 2] ^= 0x40;  // inside the IDAT data
    // Filter types run from 0 to 4, so 7 is invalid even though the row has the right length.
    auto badFilter = handMadePng(1, 1, 8, 6, 0, {7, 1, 2, 3, 4});

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"empty", {}, "not a PNG file"},
        {"jpeg", {0xff, 0xd8, 0xff, 0xe0, 0, 16, 'J', 'F', 'I', 'F', 0}, "not a PNG file"},
        {"cut short",
         {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)},
         "truncated PNG chunk"},
        {"flipped bit", flipped, "bad CRC in PNG chunk"},
        {"16-bit", handMadePng(16, 16, 16, 6, 0, rgbaRows), "unsupported PNG format"},
        {"palette", handMadePng(16, 16, 8, 3, 0, rgbaRows), "unsupported PNG format"},
        {"interlaced", handMadePng(16, 16, 8, 6, 1, rgbaRows), "unsupported PNG compression, filter or interlace"},
        {"zero size", handMadePng(0, 16, 8, 6, 0, rgbaRows), "PNG size out of range"},
        {"too little data", handMadePng(17, 16, 8, 6, 0, rgbaRows), "corrupt or the wrong size"},
        {"bad filter", badFilter, "bad PNG filter type"},
    };
    for (const Case& c : cases) {
        PngImage image;
        std::string error;
        EXPECT_FALSE(decodePng(c.bytes.data(), c.bytes.size(), image, &error)) << c.name;
        // The message need only contain the expected text, so the decoder may add detail round it.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }

    const auto dir = paint_test::scratchDir("png_errors");
    PngImage image;
    std::string error;
    // The folder was just emptied, so the file is certain to be absent. File errors carry the path
    // in front of the reason.
    EXPECT_FALSE(engine::image::readPng((dir / "none.png").string(), image, &error));
    EXPECT_EQ(error, (dir / "none.png").string() + ": cannot open file");
    // The folder "no" does not exist and writePng does not create it.
    EXPECT_FALSE(engine::image::writePng((dir / "no" / "shot.png").string(), 16, 16, pixels.data(), &error));
    EXPECT_EQ(error, (dir / "no" / "shot.png").string() + ": cannot open for writing");
    // The path is writable here, so the refusal comes from the width of zero, and the message
    // gives the size as width x height.
    EXPECT_FALSE(engine::image::writePng((dir / "shot.png").string(), 0, 16, pixels.data(), &error));
    EXPECT_NE(error.find("size 0x16 out of range"), std::string::npos) << error;
}

}  // namespace
