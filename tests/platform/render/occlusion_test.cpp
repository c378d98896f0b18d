#include "platform/render/occlusion.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// Each pixel of a 400x300 grid: how many of `rects` hold it.
std::vector<int> coverage(const std::vector<PixelRect>& rects) {
    std::vector<int> grid(400 * 300, 0);
    for (const PixelRect& r : rects)
        for (int y = std::max(0, r.y); y < std::min(300, r.y + r.h); ++y)
            for (int x = std::max(0, r.x); x < std::min(400, r.x + r.w); ++x) ++grid[size_t(y * 400 + x)];
    return grid;
}

struct Draw {
    PixelRect bounds;
    bool exact, covers;
};

// Looks at `later` (the frame's last draw first), then at `draw`.
Occlusion::Seen lookUnder(Occlusion& o, const std::vector<Draw>& later, const Draw& draw) {
    o.reset();
    for (const Draw& d : later) o.look(d.bounds, d.exact, d.covers);
    return o.look(draw.bounds, draw.exact, draw.covers);
}

}  // namespace

TEST(Occlusion, LeavesOutWhatLaterOpaqueDrawsHide) {
    using Seen = Occlusion::Seen;
    const Draw backdrop{{0, 0, 400, 300}, true, true};
    const Draw panel{{100, 100, 200, 100}, true, true};
    std::vector<Draw> specks;  // squares down a diagonal: each cuts a copy under them all into more parts
    for (int i = 0; i < int(Occlusion::kMaxCovers); ++i) specks.push_back({{20 + 45 * i, 20 + 35 * i, 30, 30}, true, true});
    struct Case {
        const char* what;
        std::vector<Draw> later;
        Draw draw;
        Seen seen;
    };
    const Case cases[] = {
        {"under a backdrop", {backdrop}, {{10, 10, 50, 50}, false, false}, Seen::Hidden},
        {"the very same pixels", {panel}, {panel.bounds, false, true}, Seen::Hidden},
        {"one pixel out of the cover", {panel}, {{99, 100, 200, 100}, false, false}, Seen::Whole},
        {"under a see-through draw", {{backdrop.bounds, true, false}}, {{10, 10, 50, 50}, true, true}, Seen::Whole},
        {"a fill round a panel (not drawn in parts)", {panel}, {{0, 0, 400, 300}, false, true}, Seen::Whole},
        {"a copy round a panel", {panel}, {{0, 0, 400, 300}, true, true}, Seen::InParts},
        {"a copy under two panels that hide all of it",
         {{{0, 0, 200, 300}, true, true}, {{200, 0, 200, 300}, true, true}},
         {{50, 50, 300, 200}, true, false},
         Seen::Hidden},
        {"a copy of which too little is covered", {{{0, 0, 10, 10}, true, true}}, {{0, 0, 400, 300}, true, false}, Seen::Whole},
        {"a copy cut into too many parts", specks, {{0, 0, 400, 300}, true, false}, Seen::Whole},
    };
    Occlusion o;
    for (const Case& c : cases) EXPECT_EQ(lookUnder(o, c.later, c.draw), c.seen) << c.what;
}

// The parts a copy is drawn in are the pixels no cover holds, each once.
TEST(Occlusion, PartsAreExactlyWhatTheCoversLeave) {
    const std::vector<std::vector<PixelRect>> coverSets = {
        {{100, 100, 200, 100}},                        // a panel in the middle
        {{-50, -50, 200, 200}, {300, 200, 200, 200}},  // two corners, overhanging
        {{0, 100, 400, 50}, {150, 0, 50, 300}},        // a cross
        {{50, 50, 300, 200}, {100, 100, 100, 100}},    // a panel inside a larger one
        {{0, 0, 100, 100}, {120, 0, 100, 100}, {240, 0, 100, 100}, {0, 150, 400, 40}},
    };
    const PixelRect bounds{10, 20, 380, 260};
    for (size_t i = 0; i < coverSets.size(); ++i) {
        Occlusion o;
        for (const PixelRect& cover : coverSets[i]) o.look(cover, true, true);
        ASSERT_EQ(o.look(bounds, true, false), Occlusion::Seen::InParts) << "set " << i;
        const std::vector<int> parts = coverage(o.parts());
        const std::vector<int> covered = coverage(coverSets[i]);
        const std::vector<int> inBounds = coverage({bounds});
        for (size_t p = 0; p < parts.size(); ++p) {
            const int want = inBounds[p] && !covered[p] ? 1 : 0;
            ASSERT_EQ(parts[p], want) << "set " << i << " at " << p % 400 << "," << p / 400;
        }
    }
}

// Past kMaxCovers the smallest cover makes way for a larger one: what the large one hides stays hidden.
TEST(Occlusion, KeepsTheLargestCovers) {
    Occlusion o;
    for (size_t i = 0; i < Occlusion::kMaxCovers; ++i) o.look({int(i) * 10, 290, 5, 5}, true, true);
    o.look({0, 0, 400, 200}, true, true);
    EXPECT_EQ(o.look({50, 50, 100, 100}, false, false), Occlusion::Seen::Hidden);
    EXPECT_EQ(o.look({int(Occlusion::kMaxCovers - 1) * 10, 290, 5, 5}, false, false), Occlusion::Seen::Hidden)
        << "the other small ones are still there";
}

TEST(Occlusion, PixelsAroundFloatCorners) {
    EXPECT_EQ(pixelsAround(10, 20, 30, 40), (PixelRect{9, 19, 22, 22})) << "a pixel to spare on each side";
    EXPECT_EQ(pixelsAround(10.5f, 20.25f, 30.5f, 40.75f), (PixelRect{9, 19, 23, 23}));
    const PixelRect huge = pixelsAround(-1e30f, -1e30f, 1e30f, 1e30f);
    EXPECT_EQ(huge.x, -100000000) << "clamped, no overflow";
    EXPECT_GT(huge.w, 0);
}
