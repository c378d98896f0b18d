#include "platform/sdl/fill_blend.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// The renderer's own blend of a see-through fill against SDL's, pixel for
// pixel, on surfaces with and without alpha: rows of 4-pixel runs and odd
// tails, a rectangle inside the surface (its border untouched), every
// channel value and alpha from 0 to 255 under it.
TEST(FillBlend, MatchesSdlsSoftwareFill) {
    struct Case {
        SDL_Color colour;
        Uint32 format;
    };
    const Case cases[] = {
        {{255, 0, 0, 128}, SDL_PIXELFORMAT_ARGB8888},   {{32, 192, 255, 64}, SDL_PIXELFORMAT_ARGB8888},
        {{255, 255, 255, 1}, SDL_PIXELFORMAT_ARGB8888}, {{0, 0, 0, 254}, SDL_PIXELFORMAT_ARGB8888},
        {{127, 63, 31, 179}, SDL_PIXELFORMAT_ARGB8888}, {{255, 255, 255, 255}, SDL_PIXELFORMAT_ARGB8888},
        {{200, 100, 50, 0}, SDL_PIXELFORMAT_ARGB8888},  {{127, 63, 31, 179}, SDL_PIXELFORMAT_RGB888},
        {{0, 0, 0, 150}, SDL_PIXELFORMAT_RGB888},
    };
    constexpr int kWidth = 23, kHeight = 24;  // 552 pixels: every byte value in every channel
    const SDL_Rect area{1, 2, 19, 21};        // four runs of 4 and a tail of 3 a row
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "colour " << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b) << ","
                                        << int(c.colour.a) << (c.format == SDL_PIXELFORMAT_RGB888 ? " without alpha" : ""));
        SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, c.format);
        SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, c.format);
        ASSERT_TRUE(theirs && ours);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Uint32 i = Uint32(y * kWidth + x);
                Uint32 v = (i % 256) << 24 | ((i * 7) % 256) << 16 | ((i * 13 + 5) % 256) << 8 | ((i * 31 + 11) % 256);
                if (c.format == SDL_PIXELFORMAT_RGB888) v &= 0xffffff;
                static_cast<Uint32*>(theirs->pixels)[y * theirs->pitch / 4 + x] = v;
                static_cast<Uint32*>(ours->pixels)[y * ours->pitch / 4 + x] = v;
            }
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(theirs);
        ASSERT_TRUE(sdl);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
        SDL_RenderFillRect(sdl, &area);
        SDL_RenderFlush(sdl);
        SDL_DestroyRenderer(sdl);
        engine::blendFill(static_cast<uint32_t*>(ours->pixels), size_t(ours->pitch), area.x, area.y, area.w, area.h,
                          {c.colour.r, c.colour.g, c.colour.b, c.colour.a}, c.format == SDL_PIXELFORMAT_ARGB8888);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Uint32 want = static_cast<Uint32*>(theirs->pixels)[y * theirs->pitch / 4 + x];
                const Uint32 got = static_cast<Uint32*>(ours->pixels)[y * ours->pitch / 4 + x];
                if (want != got && ++wrong <= 3) ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got << ", SDL " << want;
            }
        EXPECT_EQ(wrong, 0);
        SDL_FreeSurface(theirs);
        SDL_FreeSurface(ours);
    }
}

}  // namespace
