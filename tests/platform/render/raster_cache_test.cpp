#include "platform/render/raster_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/render/cached_picture_raster.h"

namespace fs = std::filesystem;
using engine::RasterDiskCache;

namespace {

struct RasterCacheTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() /
                   ("raster-cache-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path picture = dir / "dot.svg";
    std::vector<uint32_t> pixels = std::vector<uint32_t>(6 * 4);
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(picture) << "<svg width='6' height='4'/>";
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xff000000u | uint32_t(i * 0x010203);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(RasterCacheTest, ARasterComesBackForTheSameContentAndSizeOnly) {
    RasterDiskCache cache((dir / "cache").string());
    const uint64_t key = cache.fileKey(picture.string());
    // 0 is what a file without a key gives, as the missing one does below.
    ASSERT_NE(key, 0u);
    std::vector<uint32_t> out;
    EXPECT_FALSE(cache.load(key, 6, 4, out));
    // The last argument is the distance between rows in bytes: 6 pixels of 4 bytes, 24.
    ASSERT_TRUE(cache.store(key, 6, 4, pixels.data(), 6 * 4));
    ASSERT_TRUE(cache.load(key, 6, 4, out));
    EXPECT_EQ(out, pixels);
    EXPECT_FALSE(cache.load(key, 6, 5, out)) << "another size is another raster";

    // A later run: the file's key is its content, so an edited picture is a new one.
    RasterDiskCache later((dir / "cache").string());
    EXPECT_EQ(later.fileKey(picture.string()), key);
    // The temporary stream closes at the end of the statement, so the new content is on the disk
    // before the key is taken.
    std::ofstream(picture) << "<svg width='6' height='4'><rect/></svg>";
    RasterDiskCache edited((dir / "cache").string());
    EXPECT_NE(edited.fileKey(picture.string()), key);
    EXPECT_EQ(edited.fileKey((dir / "missing.svg").string()), 0u);

    RasterDiskCache off("");
    EXPECT_EQ(off.fileKey(picture.string()), 0u);
    EXPECT_FALSE(off.store(key, 6, 4, pixels.data(), 6 * 4));
}

TEST_F(RasterCacheTest, ADamagedCacheFileIsRemovedAndNotUsed) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*damage)(const fs::path&);
    };
    const Case cases[] = {
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 5); }},
        {"a pixel changed",
         [](const fs::path& f) {
             // Opening for both reading and writing keeps the content, so one byte changes and the
             // length stays right: the size alone cannot give this damage away.
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(40);
             io.put('\x7f');
         }},
        {"a byte too many", [](const fs::path& f) { std::ofstream(f, std::ios::app | std::ios::binary) << 'x'; }},
        {"emptied", [](const fs::path& f) { std::ofstream(f, std::ios::trunc); }},
        {"another header",
         [](const fs::path& f) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.write("NOTARAST", 8);
         }},
    };
    for (const Case& c : cases) {
        // A new cache for each case starts its damaged count at 0, so 1 below means this file
        // alone.
        RasterDiskCache cache((dir / "cache").string());
        const uint64_t key = cache.fileKey(picture.string());
        // The load in the previous case removed the file, so each case stores a whole one before
        // damaging it.
        ASSERT_TRUE(cache.store(key, 6, 4, pixels.data(), 6 * 4));
        const fs::path file = cache.pathOf(key, 6, 4);
        c.damage(file);
        std::vector<uint32_t> out;
        EXPECT_FALSE(cache.load(key, 6, 4, out)) << c.what;
        EXPECT_FALSE(fs::exists(file)) << c.what;
        EXPECT_EQ(cache.stats().damaged, 1u) << c.what;
    }
}

// Anything but a regular file where a raster should be (here a FIFO, which
// an open would wait on for a writer) is a miss, at once.
TEST_F(RasterCacheTest, AFileThatIsNotRegularIsAMissWithoutWaiting) {
    RasterDiskCache cache((dir / "cache").string());
    const uint64_t key = cache.fileKey(picture.string());
    ASSERT_TRUE(cache.store(key, 6, 4, pixels.data(), 6 * 4));
    const fs::path file = cache.pathOf(key, 6, 4);
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // Should the load wait on the FIFO after all, a writer comes by later and lets it go.
    std::atomic<bool> done{false}, hadToLetGo{false};
    std::thread rescuer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        while (!done) {
            const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                hadToLetGo = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    std::vector<uint32_t> out;
    EXPECT_FALSE(cache.load(key, 6, 4, out));
    done = true;
    rescuer.join();
    EXPECT_FALSE(hadToLetGo) << "the load waited for a writer";
}

// Each 6x4 raster is a 128-byte file; a budget of three of them.
TEST_F(RasterCacheTest, TheFolderKeepsWithinItsBudgetDroppingTheLeastRecentlyUsed) {
    const fs::path folder = dir / "cache";
    // Times an hour back, set a minute apart, give the three files a clear order of age. Files
    // stored within moments of each other might carry equal times.
    const auto then = fs::file_time_type::clock::now() - std::chrono::hours(1);
    uint64_t keys[5];
    {
        RasterDiskCache cache(folder.string(), 3 * 128);
        for (uint64_t i = 0; i < 3; ++i) {
            // Made-up keys, 0x1001, 0x1003 and so on: store takes any of these without a picture
            // file behind it.
            keys[i] = 0x1000 + 2 * i + 1;
            ASSERT_TRUE(cache.store(keys[i], 6, 4, pixels.data(), 6 * 4));
            fs::last_write_time(cache.pathOf(keys[i], 6, 4), then + std::chrono::minutes(i));  // stored in that order
        }
        EXPECT_EQ(cache.stats().trimmed, 0u) << "at the budget is within it";
    }
    // A later run uses the oldest, then stores two more: the two least recently used go.
    RasterDiskCache cache(folder.string(), 3 * 128);
    std::vector<uint32_t> out;
    // This load has to count as a use. It moves keys[0] from oldest to newest and leaves keys[1]
    // and keys[2] next in line to go.
    ASSERT_TRUE(cache.load(keys[0], 6, 4, out));
    // Five files would take 640 bytes against a budget of 384, so two have to go to get back to
    // three.
    for (uint64_t i = 3; i < 5; ++i) {
        keys[i] = 0x1000 + 2 * i + 1;
        ASSERT_TRUE(cache.store(keys[i], 6, 4, pixels.data(), 6 * 4));
    }
    EXPECT_TRUE(fs::exists(cache.pathOf(keys[0], 6, 4))) << "used in this run";
    EXPECT_FALSE(fs::exists(cache.pathOf(keys[1], 6, 4)));
    EXPECT_FALSE(fs::exists(cache.pathOf(keys[2], 6, 4)));
    EXPECT_TRUE(fs::exists(cache.pathOf(keys[3], 6, 4)));
    EXPECT_TRUE(fs::exists(cache.pathOf(keys[4], 6, 4)));
    EXPECT_EQ(cache.stats().trimmed, 2u);
    // Files that are not rasters are not the cache's to remove.
    std::ofstream(folder / "notes.txt") << std::string(1000, 'x');
    RasterDiskCache again(folder.string(), 3 * 128);
    // The folder is full again, so this store has to trim. The notes alone are larger than the
    // whole budget and must still be left in place.
    ASSERT_TRUE(again.store(0x2001, 6, 4, pixels.data(), 6 * 4));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
}

TEST_F(RasterCacheTest, RowsAreStoredWithoutTheirPadding) {
    // Rows 8 pixels apart, 6 used: what comes back is 6 a row.
    std::vector<uint32_t> padded(8 * 4, 0xdeadbeef);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) padded[size_t(y * 8 + x)] = pixels[size_t(y * 6 + x)];
    RasterDiskCache cache((dir / "cache").string());
    const uint64_t key = cache.fileKey(picture.string());
    // Rows start 32 bytes apart here while only 24 bytes of each are pixels; a store that ignored
    // the distance would take in the 0xdeadbeef filler.
    ASSERT_TRUE(cache.store(key, 6, 4, padded.data(), 8 * 4));
    std::vector<uint32_t> out;
    ASSERT_TRUE(cache.load(key, 6, 4, out));
    EXPECT_EQ(out, pixels);

    // Read back into rows 7 pixels apart (a texture's pitch): the padding is left alone.
    std::vector<uint32_t> texture(7 * 4, 0x12345678);
    // This form of load writes into the caller's memory, with rows 28 bytes apart.
    ASSERT_TRUE(cache.load(key, 6, 4, texture.data(), 7 * 4));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) EXPECT_EQ(texture[size_t(y * 7 + x)], pixels[size_t(y * 6 + x)]) << x << "," << y;
        // Column 6 is the padding pixel and must keep its filler.
        EXPECT_EQ(texture[size_t(y * 7 + 6)], 0x12345678u);
    }
    // A row needs 24 bytes and 20 are offered, so rows would overwrite one another; the load is
    // refused.
    EXPECT_FALSE(cache.load(key, 6, 4, texture.data(), 5 * 4)) << "rows closer than a row";
}

// A decoder that paints every pixel from a counter, so each real decode differs.
struct CountingRaster final : engine::image::PictureRaster {
    int calls = 0;
    bool fails = false;
    std::thread::id decodedOn;
    bool rasterise(const std::string&, int width, int height, engine::image::PngImage& out, std::string& why) override {
        ++calls;
        decodedOn = std::this_thread::get_id();
        if (fails) {
            why = "cannot decode the file";
            return false;
        }
        out.width = width;
        out.height = height;
        out.rgba.assign(size_t(width) * size_t(height) * 4, uint8_t(calls));
        return true;
    }
};

TEST_F(RasterCacheTest, ComposedPicturesAreDecodedOncePerFileAndSize) {
    auto counting = std::make_unique<CountingRaster>();
    // Taken before the move: the wrapper owns the decoder from then on, and this reference is good
    // only as long as the wrapper lives.
    CountingRaster& inner = *counting;
    engine::CachedPictureRaster pictures(std::move(counting), (dir / "cache").string());
    engine::image::PngImage first, again, other;
    std::string why;
    ASSERT_TRUE(pictures.rasterise(picture.string(), 6, 4, first, why));
    ASSERT_TRUE(pictures.rasterise(picture.string(), 6, 4, again, why));
    EXPECT_EQ(inner.calls, 1) << "the second one comes from the disk";
    EXPECT_EQ(again.width, 6);
    EXPECT_EQ(again.height, 4);
    // A second decode would have filled this with 2 instead of 1.
    EXPECT_EQ(again.rgba, first.rgba);
    ASSERT_TRUE(pictures.rasterise(picture.string(), 5, 4, other, why));
    EXPECT_EQ(inner.calls, 2) << "another size is decoded";

    // The renderer's rasters of the same file at the same size are another format: never served here.
    RasterDiskCache renderer((dir / "cache").string());
    const uint64_t key = renderer.fileKey(picture.string());
    std::vector<uint32_t> unused;
    EXPECT_FALSE(renderer.load(key, 6, 4, unused));

    // A decoder that fails says why and nothing is kept for the next run.
    inner.fails = true;
    // Emptied so that the message checked below can only come from this call.
    why.clear();
    // The decoder ignores the path, so it is the flag that makes it fail; the test shows that its
    // reason reaches the caller through the wrapper.
    EXPECT_FALSE(pictures.rasterise((dir / "missing.svg").string(), 6, 4, other, why));
    EXPECT_EQ(why, "cannot decode the file");

    // Without a cache folder every picture is decoded.
    auto plain = std::make_unique<CountingRaster>();
    CountingRaster& plainInner = *plain;
    engine::CachedPictureRaster uncached(std::move(plain), "");
    ASSERT_TRUE(uncached.rasterise(picture.string(), 6, 4, other, why));
    ASSERT_TRUE(uncached.rasterise(picture.string(), 6, 4, other, why));
    EXPECT_EQ(plainInner.calls, 2);
}

// A picture asked for ahead is decoded on another thread and kept; the ask
// itself then only reads it. One already kept is not decoded again.
TEST_F(RasterCacheTest, APictureAskedForAheadIsDecodedOffTheCallersThread) {
    auto counting = std::make_unique<CountingRaster>();
    CountingRaster& inner = *counting;
    engine::CachedPictureRaster pictures(std::move(counting), (dir / "cache").string());
    pictures.prepare(picture.string(), 6, 4);
    engine::image::PngImage out;
    std::string why;
    ASSERT_TRUE(pictures.rasterise(picture.string(), 6, 4, out, why));
    EXPECT_EQ(inner.calls, 1);
    EXPECT_NE(inner.decodedOn, std::this_thread::get_id());
    EXPECT_EQ(out.rgba, std::vector<uint8_t>(6 * 4 * 4, 1)) << "the pixels made ahead";
    pictures.prepare(picture.string(), 6, 4);
    ASSERT_TRUE(pictures.rasterise(picture.string(), 6, 4, out, why));
    EXPECT_EQ(inner.calls, 1);
}

}  // namespace
