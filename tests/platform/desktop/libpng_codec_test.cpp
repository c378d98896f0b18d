/*
 * Checks the PNG codec from both sides: pictures it encodes are read back by a separate decoder,
 * and pictures written by OpenCV are read by it. testImage supplies repeatable RGBA pixels and
 * scratch a folder for the tests that write files. The refusal cases compare the error text as
 * well as the return value, so rewording a message in the codec breaks them.
 */
#include "platform/desktop/libpng_codec.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "tests/support/png_decode.h"

namespace {

const engine::LibpngCodec codec{};
using engine::image::PngImage;

// The C++ standard fixes the numbers mt19937 yields, so a seed gives the same picture on any
// machine.
std::vector<std::uint8_t> testImage(int w, int h, unsigned seed) {
    // Gradients, flat areas and noise, so the encoder picks every row filter somewhere.
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[static_cast<std::size_t>(y * w + x) * 4];
            // Four-row bands, two smooth and one noisy: rows 0 to 7 are smooth, 8 to 11 noise, 12
            // to 19 smooth again. Pictures of up to eight rows hold no noise.
            const bool noisy = (y / 4) % 3 == 2;
            // The cast keeps the low eight bits, so the ramps wrap: x = 100 gives 300, stored as
            // 44.
            p[0] = static_cast<std::uint8_t>(noisy ? rng() : x * 3);
            p[1] = static_cast<std::uint8_t>(noisy ? rng() : y * 5);
            p[2] = static_cast<std::uint8_t>(x < w / 2 ? 200 : x + y);
            p[3] = static_cast<std::uint8_t>(noisy ? rng() : 255 - x);
        }
    }
    return px;
}

std::filesystem::path scratch(const std::string& name) {
    // The process id keeps runs side by side apart. The folder is emptied first because a test
    // that stops at an ASSERT skips its own cleanup.
    auto dir = std::filesystem::temp_directory_path() / ("tattoo_png_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// What we write, another decoder reads back byte for byte, see-through pixels
// included; an opaque picture is written without its alpha and reads back the same.
TEST(Png, AnIndependentDecoderReadsBackEveryByte) {
    const auto dir = scratch("round_trip");
    for (bool opaque : {false, true})
        for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {1, 40}, {97, 61}, {300, 2}}) {
            auto pixels = testImage(w, h, static_cast<unsigned>(w * 131 + h));
            if (opaque) {
                for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
            } else {
                // The 1x1 picture needs this: testImage gives its only pixel alpha 255, which
                // would count as opaque.
                pixels[3] = 128;  // one see-through pixel keeps the alpha
            }
            std::vector<std::uint8_t> bytes;
            std::string error;
            ASSERT_TRUE(codec.encode(w, h, pixels.data(), bytes, &error)) << error;
            // 8 bits a channel; colour type 6 (RGBA) in the header, or 2 (RGB) when opaque.
            ASSERT_GT(bytes.size(), 26u);
            // The header fields follow an 8-byte signature, a 4-byte length, a 4-byte chunk type,
            // and 4 bytes each of width and height: 24 bytes, so depth is byte 24 and colour type
            // byte 25.
            EXPECT_EQ(bytes[24], 8);
            EXPECT_EQ(bytes[25], opaque ? 2 : 6);
            PngImage image;
            ASSERT_TRUE(testing_support::decodePng(bytes, image, &error)) << error;
            EXPECT_EQ(image.width, w);
            EXPECT_EQ(image.height, h);
            EXPECT_EQ(image.rgba, pixels) << w << "x" << h;

            // The name is the same for every size, so from the second round on write has to
            // replace an existing file.
            const std::string path = (dir / "shot.png").string();
            ASSERT_TRUE(codec.write(path, w, h, pixels.data(), &error)) << error;
            PngImage fromFile;
            ASSERT_TRUE(testing_support::readPng(path, fromFile, &error)) << error;
            EXPECT_EQ(fromFile.rgba, pixels);
        }
    std::filesystem::remove_all(dir);
}

TEST(Png, BadSizesAndFoldersAreRefusedWithTheReason) {
    const auto dir = scratch("errors");
    const auto pixels = testImage(16, 16, 3);
    std::vector<std::uint8_t> bytes{1, 2, 3};
    std::string error;
    struct Case {
        int w, h;
        const char* message;
    };
    // The buffer holds only 16x16 pixels, so these sizes must be refused before any pixel is read.
    // The last one is 400 million pixels.
    for (Case c : {Case{0, 16, "size 0x16 out of range"}, Case{16, -1, "size 16x-1 out of range"},
                   Case{70000, 1, "size 70000x1 out of range"}, Case{20000, 20000, "size 20000x20000 out of range"}}) {
        EXPECT_FALSE(codec.encode(c.w, c.h, pixels.data(), bytes, &error)) << c.w << "x" << c.h;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    EXPECT_FALSE(codec.encode(4, 4, nullptr, bytes, &error));
    EXPECT_EQ(error, "no pixels");

    EXPECT_FALSE(codec.write((dir / "no" / "shot.png").string(), 16, 16, pixels.data(), &error));
    EXPECT_EQ(error, (dir / "no" / "shot.png").string() + ": cannot open for writing");
    // write puts the path in front of the reason, where encode gives the reason alone.
    EXPECT_FALSE(codec.write((dir / "shot.png").string(), 0, 16, pixels.data(), &error));
    EXPECT_EQ(error, (dir / "shot.png").string() + ": image size 0x16 out of range");
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png")) << "a refused picture leaves no file";
    std::filesystem::remove_all(dir);
}

// Our reader against OpenCV's writer (RGB files too), and
// every kind of damage refused with a reason instead of garbage pixels.
TEST(Png, TheReaderTakesAnyPngAndRefusesDamage) {
    for (int kind : {CV_8UC3, CV_8UC4}) {
        // OpenCV takes rows before columns, hence width 9 and height 5 below.
        cv::Mat m(5, 9, kind);
        cv::randu(m, 0, 255);
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(cv::imencode(".png", m, bytes));
        PngImage ours, theirs;
        std::string error;
        ASSERT_TRUE(codec.decode(bytes.data(), bytes.size(), ours, &error)) << error;
        ASSERT_TRUE(testing_support::decodePng(bytes, theirs));
        EXPECT_EQ(ours.width, 9);
        EXPECT_EQ(ours.height, 5);
        EXPECT_EQ(ours.rgba, theirs.rgba) << "channels " << m.channels();
    }

    const auto pixels = testImage(40, 30, 9);
    std::vector<std::uint8_t> good;
    ASSERT_TRUE(codec.encode(40, 30, pixels.data(), good));
    auto cut = good;
    cut.resize(good.size() / 2);
    auto flipped = good;
    flipped[good.size() / 2] ^= 0x5a;
    const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::uint64_t maxPixels;
        const char* reason;
    };
    // The last limit is 1199, one less than the 1200 pixels of a 40x30 picture, so it tests the
    // edge.
    for (const Case& c : {Case{"cut in half", cut, 1u << 24, "libpng"}, Case{"a byte changed", flipped, 1u << 24, "libpng"},
                          Case{"not a PNG", text, 1u << 24, "not a PNG"}, Case{"empty", {}, 1u << 24, "not a PNG (too short)"},
                          Case{"larger than allowed", good, 40 * 30 - 1, "image size 40x30 out of range"}}) {
        PngImage out;
        // A leftover width shows that a refused decode clears its output and does not just leave
        // it alone.
        out.width = 3;
        std::string error;
        EXPECT_FALSE(codec.decode(c.bytes.data(), c.bytes.size(), out, &error, c.maxPixels)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(out.width, 0) << c.what;
        EXPECT_TRUE(out.rgba.empty()) << c.what;
    }
}

}  // namespace
