#include "platform/sdl/raster_worker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/render/raster_cache.h"

namespace fs = std::filesystem;
using engine::RasterDiskCache;
using engine::RasterWorker;

namespace {

// The background rasteriser reads a raster the disk cache holds, as the drawing
// thread once did, and makes (and keeps, when asked) one it does not.
TEST(RasterWorker, ServesTheDiskCachesRasterAndKeepsOnlyWhatItIsAskedTo) {
    const fs::path dir = fs::temp_directory_path() / ("raster-worker-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path picture = dir / "red.svg";
    std::ofstream(picture)
        << "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='4'><rect width='8' height='4' fill='#ff0000'/></svg>";
    RasterDiskCache cache((dir / "cache").string());
    const uint64_t key = cache.fileKey(picture.string());
    const std::vector<uint32_t> blue(8 * 4, 0xff0000ffu);  // not what the file draws: only the cache has it
    ASSERT_TRUE(cache.store(key, 8, 4, blue.data(), 8 * 4));

    auto job = [&](int width, int height, bool keep) {
        RasterWorker::Job j{picture.string(), true, {8, 4}, width, height, 4096, &cache, key};
        j.keepOnDisk = keep;
        return j;
    };
    auto firstPixel = [](const RasterWorker::Done& d) {
        return d.surface ? static_cast<const uint32_t*>(d.surface->pixels)[0] & 0xffffffu : 0xdeadu;
    };
    RasterWorker worker;
    worker.add(job(8, 4, true));    // held: read
    worker.add(job(16, 8, false));  // not held: made, not kept
    worker.add(job(24, 12, true));  // not held: made and kept
    worker.waitIdle();
    std::vector<RasterWorker::Done> done = worker.takeDone();
    ASSERT_EQ(done.size(), 3u);
    EXPECT_TRUE(done[0].fromCache);
    EXPECT_EQ(firstPixel(done[0]), 0x0000ffu);
    EXPECT_FALSE(done[1].fromCache);
    EXPECT_EQ(firstPixel(done[1]), 0xff0000u);
    EXPECT_EQ(done[2].surface ? done[2].surface->w : 0, 24);
    EXPECT_FALSE(fs::exists(cache.pathOf(key, 16, 8)));
    EXPECT_TRUE(fs::exists(cache.pathOf(key, 24, 12)));
    EXPECT_EQ(cache.stats().stored, 2u);
    for (RasterWorker::Done& d : done)
        if (d.surface) SDL_FreeSurface(d.surface);
    fs::remove_all(dir);
}

}  // namespace
