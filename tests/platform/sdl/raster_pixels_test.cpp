#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/raster_worker.h"

namespace {

const std::string kData = TATTOO_SOURCE_DIR "/data";

// Rows of an ARGB8888 surface, without the padding of its pitch.
std::vector<Uint32> pixelsOf(SDL_Surface* s) {
    std::vector<Uint32> out(size_t(s->w) * size_t(s->h));
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.data() + size_t(y) * size_t(s->w), static_cast<const Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch),
                    size_t(s->w) * 4);
    return out;
}

// The worker turns the SVG loader's pixels into the renderer's format where
// they lie: the same pixels as SDL's own conversion, at the raster's size
// and stretched to another (see-through edges and colours both ways round).
TEST(RasterWorker, AnSvgRasterHasThePixelsOfSdlsOwnConversion) {
    for (const char* file : {"sprites/studio/storefront.svg", "sprites/ui/star_full.svg"}) {
        const std::string path = kData + "/" + file;
        SDL_RWops* src = SDL_RWFromFile(path.c_str(), "rb");
        ASSERT_NE(src, nullptr) << path;
        SDL_Surface* loaded = IMG_LoadSizedSVG_RW(src, 300, 200);
        SDL_RWclose(src);
        ASSERT_NE(loaded, nullptr) << path;
        SDL_Surface* expected = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(expected, nullptr);
        const engine::Vec2 native{float(expected->w), float(expected->h)};

        std::string why;
        SDL_Surface* made = engine::RasterWorker::rasterise(path, true, native, expected->w, expected->h, 4096, why);
        ASSERT_NE(made, nullptr) << why;
        EXPECT_EQ(made->format->format, SDL_PIXELFORMAT_ARGB8888);
        EXPECT_EQ(pixelsOf(made), pixelsOf(expected)) << file;
        SDL_FreeSurface(made);

        // One pixel narrower: rasterised as above, then stretched.
        SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, expected->w - 1, expected->h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_EQ(SDL_SoftStretchLinear(expected, nullptr, stretched, nullptr), 0);
        made = engine::RasterWorker::rasterise(path, true, native, expected->w - 1, expected->h, 4096, why);
        ASSERT_NE(made, nullptr) << why;
        EXPECT_EQ(pixelsOf(made), pixelsOf(stretched)) << file;
        SDL_FreeSurface(made);
        SDL_FreeSurface(stretched);
        SDL_FreeSurface(expected);
    }
}

}  // namespace

namespace {

// Pages given back read as zeros; the bytes of pages only partly inside the
// range (a neighbour's, or the allocator's) keep their values.
TEST(RasterWorker, ReleasedPagesReadAsZerosAndTheirNeighboursAreKept) {
#if !defined(__linux__)
    GTEST_SKIP() << "pages are given back on Linux only";
#endif
    const size_t size = size_t(4) << 20;
    std::vector<Uint8> buffer(size, 0xAB);
    const size_t from = 1000, length = size - 3000;
    engine::releasePages(buffer.data() + from, length);
    const size_t page = size_t(sysconf(_SC_PAGESIZE)),
                 firstWhole = (reinterpret_cast<uintptr_t>(buffer.data()) + from + page - 1) / page * page -
                              reinterpret_cast<uintptr_t>(buffer.data());
    EXPECT_EQ(buffer[from - 1], 0xAB);
    EXPECT_EQ(buffer[from], 0xAB) << "the first page is only partly inside";
    EXPECT_EQ(buffer[firstWhole], 0);
    EXPECT_EQ(buffer[size / 2], 0);
    EXPECT_EQ(buffer[from + length], 0xAB);
    EXPECT_EQ(buffer[size - 1], 0xAB);
}

}  // namespace
