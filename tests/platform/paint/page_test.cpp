/*
 * Exercises a colouring page: filling regions, brushing and erasing, undo and redo, history
 * limits, the changed rectangle, and the final picture with its PNG. Most tests use a small page
 * whose regions are known by coordinate, snapshot its paint layer before an action, and compare
 * the whole layer afterwards, so a stray pixel anywhere is caught. Strokes follow one order:
 * beginStroke or beginErase, then strokeTo, then endStroke, which makes the undo step. The page
 * also tracks which regions hold a single colour, and several tests mix fills with undo to check
 * that this knowledge follows the pixels.
 */
#include "platform/paint/page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <random>

#include "paint_test_support.h"
#include "platform/image/png_stored.h"
#include "platform/paint/raster.h"
#include "tests/support/png_decode.h"

namespace {

using namespace engine::paint;
using paint_test::kGold;
using paint_test::kRed;
using paint_test::kTeal;
using paint_test::kWhite;
using paint_test::layer;

// 48x32: a 1 px box (inside x 9..23, y 7..21) and a wall at x = 36, giving
// three regions: inside the box, the area around it, and the strip on the right.
Page boxPage(HistoryLimits limits = {}) {
    std::vector<std::uint8_t> mask(48 * 32, 0);
    // No bounds check here: coordinates must lie within 48 x 32.
    auto set = [&](int x, int y) { mask[static_cast<std::size_t>(y * 48 + x)] = 255; };
    // One loop draws the four sides. The columns take i - 2 as y, so i from 8 to 24 gives rows 6
    // to 22 and the corners meet the two horizontal sides.
    for (int i = 8; i <= 24; ++i) {
        set(i, 6);
        set(i, 22);
        set(8, i - 2);
        set(24, i - 2);
    }
    // The wall runs the full height, or the strip would join the area around the box.
    for (int y = 0; y < 32; ++y) set(36, y);
    return Page::fromOutline(48, 32, std::move(mask), kWhite, limits);
}

class PageTest : public ::testing::Test {
protected:
    // Must stay the first member: the region ids below are initialised from it in declaration
    // order.
    Page page = boxPage();
    const std::uint32_t box = page.regionAt(15, 14);
    const std::uint32_t around = page.regionAt(2, 2);
    const std::uint32_t strip = page.regionAt(40, 10);

    // Page indices whose paint changed since `before`.
    std::vector<std::size_t> changedSince(const std::vector<std::uint32_t>& before) const {
        // Compares index by index, so the snapshot has to come from a page of the same size, taken
        // before the action under test.
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (before[i] != page.paintLayer()[i]) out.push_back(i);
        }
        return out;
    }
    // Undoes y * 48 + x: index 687 is pixel (687 % 48, 687 / 48) = (15, 14).
    std::uint32_t regionOf(std::size_t i) const { return page.regionAt(static_cast<int>(i % 48), static_cast<int>(i / 48)); }
};

TEST(PageRegions, DiagonalOutlineHolds4ConnectedFill) {
    // The diamond's sides touch only at corners; a 4-connected fill must not
    // leak through them, so its inside is a region of its own.
    Page page = paint_test::pageFromArt({
        "................",
        ".######.........",
        ".#....#...#.....",
        ".#....#..#.#....",
        ".#....#.#...#...",
        ".######..#.#....",
        "..........#.....",
        "................",
    });
    // The inside of the rectangle, the inside of the diamond, and the rest of the page.
    EXPECT_EQ(page.regionCount(), 3u);
    const auto before = layer(page);
    ASSERT_TRUE(page.fill(10, 4, kRed));
    EXPECT_EQ(page.regionPixelCount(page.regionAt(10, 4)), 5u);
    // Counted over the whole layer, so a leak into another region would raise the number above the
    // five pixels of the diamond.
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != page.paintLayer()[i];
    EXPECT_EQ(changed, 5u);
    EXPECT_EQ(page.pixelAt(10, 3), kRed);
    // This pixel touches the filled (10, 3) only at a corner, which is where an 8-connected fill
    // would get out.
    EXPECT_EQ(page.pixelAt(9, 2), kWhite);
    EXPECT_EQ(page.regionPixelCount(page.regionAt(3, 3)), 12u);
    EXPECT_EQ(page.regionBounds(page.regionAt(3, 3)), (Rect{2, 2, 4, 3}));
}

TEST_F(PageTest, FillRecoloursExactlyTheRegion) {
    ASSERT_EQ(page.regionCount(), 3u);
    const auto before = layer(page);
    ASSERT_TRUE(page.fill(15, 14, kRed));
    const auto changed = changedSince(before);
    EXPECT_EQ(changed.size(), 15u * 15u);
    for (std::size_t i : changed) EXPECT_EQ(regionOf(i), box);
    EXPECT_EQ(page.pixelAt(8, 14), kOutlineColour);
    // pixelAt gives the picture with the outline on top, colourAt the paint below it; on an
    // outline pixel the two differ.
    EXPECT_EQ(page.colourAt(8, 14), kWhite);
    EXPECT_EQ(page.undoSteps(), 1u);

    // The region around the box wraps it on all sides.
    ASSERT_TRUE(page.fill(0, 31, kTeal));
    // The tap was in the bottom left corner. The colour must reach the right side of the box and
    // the space above it, but not cross the wall at x = 36.
    EXPECT_EQ(page.pixelAt(30, 14), kTeal);
    EXPECT_EQ(page.pixelAt(15, 3), kTeal);
    EXPECT_EQ(page.pixelAt(40, 10), kWhite);
}

TEST_F(PageTest, TapOnOutlineOrOffPageChangesNothing) {
    const auto before = layer(page);
    // Two outline pixels, one step past each of the four edges, and extreme values for which an
    // index computed before the range check would overflow.
    const std::pair<int, int> taps[] = {{8, 10}, {36, 0}, {-1, 5}, {48, 5}, {5, -1}, {5, 32}, {INT_MIN, INT_MAX}};
    for (auto [x, y] : taps) {
        EXPECT_FALSE(page.fill(x, y, kRed)) << x << "," << y;
        EXPECT_EQ(page.regionAt(x, y), 0u);
    }
    EXPECT_EQ(layer(page), before);
    EXPECT_FALSE(page.canUndo());
    // A tap off the page is an ordinary miss and returns false, but reading a pixel there is an
    // error and throws.
    EXPECT_THROW(page.pixelAt(48, 0), std::out_of_range);
    EXPECT_THROW(page.colourAt(0, -1), std::out_of_range);
}

TEST_F(PageTest, RefillWithSameColourAddsNoStep) {
    ASSERT_TRUE(page.fill(15, 14, kRed));
    EXPECT_FALSE(page.fill(20, 20, kRed));
    EXPECT_EQ(page.undoSteps(), 1u);

    // A brush that covers the whole box leaves it one colour without the page
    // knowing; the fill has to look and still find nothing to change.
    ASSERT_TRUE(page.beginStroke(15.5f, 14.5f, kTeal, 20.0f));
    ASSERT_TRUE(page.endStroke());
    const auto before = layer(page);
    // False must come from comparing the pixels, since brushing marks the region as possibly
    // mixed.
    EXPECT_FALSE(page.fill(10, 10, kTeal));
    EXPECT_EQ(page.undoSteps(), 2u);
    EXPECT_EQ(layer(page), before);
}

// The page remembers which regions are one colour so fills can skip reading
// them; undo and redo must never leave that belief wrong.
TEST_F(PageTest, BrushedRegionStaysKnownMixedThroughUndoAndRedo) {
    ASSERT_TRUE(page.fill(15, 14, kRed));
    page.beginStroke(12.5f, 12.5f, kTeal, 2.0f);
    ASSERT_TRUE(page.endStroke());
    page.beginStroke(18.5f, 18.5f, kGold, 2.0f);
    ASSERT_TRUE(page.endStroke());

    // Undoing the second stroke leaves the first: red must repaint it.
    ASSERT_TRUE(page.undo());
    // The first stroke has to be there still, or the fill below would prove nothing.
    ASSERT_EQ(page.colourAt(12, 12), kTeal);
    EXPECT_TRUE(page.fill(15, 14, kRed));
    EXPECT_EQ(page.colourAt(12, 12), kRed);

    // Redoing a stroke brings back a mixed region: a fill in the stroke's ink
    // still has the rest of the region to paint.
    page.beginStroke(12.5f, 12.5f, kTeal, 2.0f);
    ASSERT_TRUE(page.endStroke());
    ASSERT_TRUE(page.undo());
    ASSERT_TRUE(page.redo());
    // Only a small disc is teal here and the rest of the box is red, so a page that took the box
    // for teal all over would wrongly skip this fill.
    EXPECT_TRUE(page.fill(15, 14, kTeal));
    EXPECT_EQ(page.colourAt(20, 20), kTeal);
}

// A stroke paints every region it passes, one undo step; the outline stays.
TEST_F(PageTest, StrokeCrossesRegionsAndLeavesTheOutline) {
    const auto before = layer(page);
    ASSERT_TRUE(page.beginStroke(12.5f, 14.5f, kRed, 3.0f));
    EXPECT_TRUE(page.strokeTo(44.5f, 14.5f));
    EXPECT_TRUE(page.endStroke());
    // In pairs: 12 and 23 lie in the box, 25 and 35 around it, 37 and 44 in the strip. Four of
    // them sit right beside an outline column, where paint could go missing.
    for (int x : {12, 23, 25, 35, 37, 44}) EXPECT_EQ(page.colourAt(x, 14), kRed) << "x " << x;
    for (int x : {8, 24, 36}) {
        EXPECT_TRUE(page.isPaper(x, 14)) << "the outline's own pixels keep no paint, x " << x;
        EXPECT_EQ(page.pixelAt(x, 14), kOutlineColour);
    }
    // Region 0 is the outline, so the loop below proves that no changed pixel lies on it.
    const auto changed = changedSince(before);
    ASSERT_FALSE(changed.empty());
    for (std::size_t i : changed) EXPECT_NE(regionOf(i), 0u);
    EXPECT_EQ(page.undoSteps(), 1u);
    ASSERT_TRUE(page.undo());
    EXPECT_EQ(layer(page), before);

    // A stroke may start on the outline: it paints both sides.
    ASSERT_TRUE(page.beginStroke(8.5f, 14.5f, kTeal, 2.0f));
    EXPECT_TRUE(page.endStroke());
    EXPECT_EQ(page.colourAt(7, 14), kTeal);
    EXPECT_EQ(page.colourAt(9, 14), kTeal);
}

// What the page believes about one-colour regions stays true when a stroke
// over several of them is undone and redone.
TEST_F(PageTest, CrossRegionStrokeKeepsFillsRightThroughUndoAndRedo) {
    ASSERT_TRUE(page.fill(15, 14, kGold));
    const auto gold = layer(page);
    page.beginStroke(12.5f, 14.5f, kRed, 3.0f);
    // Crosses the box's right side at x = 24, so one step changes two regions and undo has to
    // restore what is known about both.
    page.strokeTo(30.5f, 14.5f);
    ASSERT_TRUE(page.endStroke());
    ASSERT_TRUE(page.undo());
    EXPECT_EQ(layer(page), gold);
    EXPECT_FALSE(page.fill(15, 14, kGold)) << "the box is gold again, all of it";
    // paperWord() is the packed value that stands for untouched paper; unpacked, it can be passed
    // to fill as a colour.
    EXPECT_FALSE(page.fill(2, 2, unpackRgba(page.paperWord()))) << "and around it is paper";
    ASSERT_TRUE(page.redo());
    ASSERT_EQ(page.colourAt(28, 14), kRed);
    EXPECT_TRUE(page.fill(2, 2, kTeal));
    EXPECT_EQ(page.colourAt(28, 14), kTeal) << "the fill covers the stroked part of the region";
    EXPECT_TRUE(page.fill(15, 14, kGold)) << "the box is mixed after the redo";
    EXPECT_EQ(page.colourAt(12, 14), kGold);
}

TEST_F(PageTest, StrokeThatCannotStartPaintsNothing) {
    const auto before = layer(page);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Start {
        float x, y, radius;
    };
    // The page spans x from 0 up to but not including 48, so 48.0 is already off it. A NaN fails
    // each ordinary comparison, so a range test written as "is it outside" would let it in.
    const Start starts[] = {{-0.5f, 3, 4}, {48.0f, 3, 4}, {15, 32.5f, 4}, {15, 14, 0}, {15, 14, -2}, {nan, 3, 4}, {15, 14, nan}};
    for (const Start& s : starts) {
        EXPECT_FALSE(page.beginStroke(s.x, s.y, kRed, s.radius)) << s.x << "," << s.y << " r " << s.radius;
        // The point itself is valid; the call is refused because no stroke is going on.
        EXPECT_FALSE(page.strokeTo(15.5f, 14.5f));
        EXPECT_FALSE(page.endStroke());
    }
    EXPECT_EQ(layer(page), before);
    EXPECT_FALSE(page.canUndo());

    ASSERT_TRUE(page.beginStroke(15.5f, 14.5f, kRed, 2.0f));
    // A bad point is refused without ending the stroke, which still becomes a step thanks to its
    // first dab.
    EXPECT_FALSE(page.strokeTo(nan, 3.0f));
    EXPECT_TRUE(page.endStroke());
}

// The brush covers the pixels whose centre lies within the radius of the
// dragged path: checked against the plain distance to each segment.
TEST(PageStroke, CoversDiscsAlongThePath) {
    // The first point begins the stroke and the others are dragged to; a single point makes one
    // round dab.
    struct Path {
        std::vector<Point> points;
        float radius;
    };
    const Path paths[] = {
        {{{20.3, 20.7}}, 5.3f},
        {{{4.2, 30.1}, {58.9, 30.6}}, 2.2f},
        {{{30.1, 3.3}, {31.4, 60.2}}, 7.1f},
        {{{5.5, 5.2}, {50.3, 41.9}, {12.6, 58.4}}, 3.7f},
        {{{1.2, 62.7}, {90.3, -20.4}}, 4.4f},  // runs off the page
        {{{32.2, 32.1}, {32.2, 32.1}, {33.0, 32.6}}, 0.6f},
    };
    // The page gets float coordinates; measure from the same rounded points.
    auto distance = [](double px, double py, Point a, Point b) {
        // Narrowing to float and back gives the very values the page received; the exact decimals
        // would shift the edge slightly.
        a = {static_cast<float>(a.x), static_cast<float>(a.y)};
        b = {static_cast<float>(b.x), static_cast<float>(b.y)};
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        // Projects the pixel onto the segment and clamps to its ends. With a = (0, 0), b = (10, 0)
        // and pixel (12, 3), the raw value 1.2 becomes 1 and the distance is hypot(2, 3) = 3.61. A
        // repeated point has length 0 and must not be divided by.
        const double t = len2 == 0 ? 0 : std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0, 1.0);
        return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
    };
    for (const Path& path : paths) {
        // An empty mask gives one region over the whole page, so the brush shape alone decides
        // what is painted.
        Page page = Page::fromOutline(64, 64, std::vector<std::uint8_t>(64 * 64, 0), kWhite);
        ASSERT_TRUE(page.beginStroke(static_cast<float>(path.points[0].x), static_cast<float>(path.points[0].y), kRed, path.radius));
        for (std::size_t k = 1; k < path.points.size(); ++k) {
            page.strokeTo(static_cast<float>(path.points[k].x), static_cast<float>(path.points[k].y));
        }
        page.endStroke();
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Starting from the distance to the first point also covers a path with no
                // segments.
                double d = distance(x + 0.5, y + 0.5, path.points[0], path.points[0]);
                for (std::size_t k = 1; k < path.points.size(); ++k) {
                    d = std::min(d, distance(x + 0.5, y + 0.5, path.points[k - 1], path.points[k]));
                }
                // Pixels almost exactly on the edge are left out, because float rounding may put
                // them on either side.
                if (std::abs(d - static_cast<double>(path.radius)) < 1e-4) continue;
                EXPECT_EQ(page.colourAt(x, y) == kRed, d < path.radius) << "pixel " << x << "," << y << " d " << d;
            }
        }
    }
}

TEST_F(PageTest, EraserBringsBackPaperAcrossRegions) {
    ASSERT_TRUE(page.fill(15, 14, kRed));
    ASSERT_TRUE(page.fill(2, 2, kTeal));
    const auto before = layer(page);
    ASSERT_TRUE(page.beginErase(15.5f, 14.5f, 4.0f));
    page.strokeTo(30.5f, 14.5f);
    ASSERT_TRUE(page.endStroke());
    const auto changed = changedSince(before);
    ASSERT_FALSE(changed.empty());
    for (std::size_t i : changed) {
        EXPECT_TRUE(page.isPaper(static_cast<int>(i % 48), static_cast<int>(i / 48)));
        EXPECT_EQ(page.colourAt(static_cast<int>(i % 48), static_cast<int>(i / 48)), kWhite);
    }
    // The brush began inside the box, so reaching x = 26 means it went across the side at x = 24.
    EXPECT_TRUE(page.isPaper(26, 14)) << "over the box's outline and on";
    // The path ends at 30.5 and the radius is 4, while this pixel's centre is 5 away.
    EXPECT_EQ(page.colourAt(35, 14), kTeal) << "beyond the brush";
    ASSERT_TRUE(page.undo());
    EXPECT_EQ(layer(page), before);
}

// Ink of the paper's colour is still ink; the eraser and undo bring paper back.
TEST_F(PageTest, BackgroundColouredInkIsNotPaper) {
    EXPECT_TRUE(page.isPaper(15, 14));
    ASSERT_TRUE(page.fill(15, 14, kWhite)) << "white on fresh paper is a change";
    EXPECT_FALSE(page.isPaper(15, 14));
    EXPECT_EQ(page.colourAt(15, 14), kWhite);
    EXPECT_EQ(page.pixelAt(15, 14), kWhite);
    EXPECT_FALSE(page.fill(20, 20, kWhite)) << "and then no change";
    ASSERT_TRUE(page.beginErase(15.5f, 14.5f, 2.0f));
    ASSERT_TRUE(page.endStroke());
    EXPECT_TRUE(page.isPaper(15, 14));
    EXPECT_FALSE(page.isPaper(20, 20));
    // Four bytes a pixel, alpha last: (14 * 48 + 15) * 4 + 3 = 2751.
    EXPECT_EQ(page.composite()[(14 * 48 + 15) * 4 + 3], 255) << "paper is drawn as the opaque background";
    // The first undo takes back the erasing and the second the white fill, leaving paper.
    ASSERT_TRUE(page.undo());
    ASSERT_TRUE(page.undo());
    EXPECT_TRUE(page.isPaper(15, 14));
    EXPECT_TRUE(page.fill(15, 14, kWhite)) << "the region is known to be paper again";
}

TEST_F(PageTest, UndoRedoWalksBackAndForthExactly) {
    // Entry k holds the layer after k steps, so entry 0 is the fresh page.
    std::vector<std::vector<std::uint32_t>> states{layer(page)};
    auto record = [&](bool changed) {
        // A failed ASSERT leaves only this lambda, not the test, so a step that changed nothing is
        // reported and not recorded.
        ASSERT_TRUE(changed);
        states.push_back(layer(page));
    };
    record(page.fill(15, 14, kRed));
    page.beginStroke(12.5f, 12.5f, kTeal, 2.5f);
    page.strokeTo(20.5f, 18.5f);
    record(page.endStroke());
    record(page.fill(15, 14, kGold));  // over a stroked region: old colours differ
    page.beginStroke(2.5f, 2.5f, kRed, 3.0f);
    page.strokeTo(40.0f, 28.0f);
    record(page.endStroke());
    page.beginErase(14.5f, 14.5f, 5.0f);
    record(page.endStroke());
    page.beginStroke(18.5f, 10.5f, kTeal, 4.0f);  // partly over the first stroke
    page.strokeTo(18.5f, 20.5f);
    record(page.endStroke());
    record(page.fill(40, 10, kTeal));

    // Seven steps make eight states. Undoing step k must give state k - 1 exactly, whichever mix
    // of fills, strokes and erasing lies between.
    for (std::size_t k = states.size() - 1; k > 0; --k) {
        ASSERT_TRUE(page.undo());
        ASSERT_EQ(layer(page), states[k - 1]) << "after undoing step " << k;
    }
    EXPECT_FALSE(page.canUndo());
    EXPECT_FALSE(page.undo());
    for (std::size_t k = 1; k < states.size(); ++k) {
        ASSERT_TRUE(page.redo());
        ASSERT_EQ(layer(page), states[k]) << "after redoing step " << k;
    }
    EXPECT_FALSE(page.canRedo());

    // Undoing everything leaves a page that is paper everywhere again, and the
    // page must know it: a fill with paper is then no change.
    while (page.undo()) {
    }
    // Returning false here takes both right pixels and a right record of which regions are a
    // single colour.
    const Rgba paper = unpackRgba(page.paperWord());
    EXPECT_FALSE(page.fill(15, 14, paper));
    EXPECT_FALSE(page.fill(2, 2, paper));
}

TEST_F(PageTest, NewStepClearsRedo) {
    page.fill(15, 14, kRed);
    const auto afterRed = layer(page);
    page.fill(15, 14, kTeal);
    ASSERT_TRUE(page.undo());
    EXPECT_TRUE(page.canRedo());
    ASSERT_TRUE(page.fill(2, 2, kGold));
    EXPECT_FALSE(page.canRedo());
    EXPECT_FALSE(page.redo());
    ASSERT_TRUE(page.undo());
    // The undone teal fill is gone, so taking back the gold one leads to the red box.
    EXPECT_EQ(layer(page), afterRed);
}

TEST_F(PageTest, UndoDuringStrokeUndoesTheWholeStroke) {
    const auto before = layer(page);
    ASSERT_TRUE(page.beginStroke(10.5f, 10.5f, kRed, 2.0f));
    page.strokeTo(20.5f, 10.5f);
    // The unfinished stroke already counts as something to undo, though endStroke has not been
    // called.
    EXPECT_TRUE(page.canUndo());
    // Undo closes the open stroke and takes it back as one step, which is why redo can bring back
    // the whole of it.
    ASSERT_TRUE(page.undo());
    EXPECT_FALSE(page.stroking());
    EXPECT_EQ(layer(page), before);
    ASSERT_TRUE(page.redo());
    EXPECT_EQ(page.colourAt(15, 10), kRed);
}

TEST(PageHistory, BoundedByStepCount) {
    Page page = boxPage({.maxSteps = 3});
    std::vector<std::vector<std::uint32_t>> states{layer(page)};
    for (int i = 0; i < 5; ++i) {
        // The colours alternate because a refill with the same colour would add no step.
        ASSERT_TRUE(page.fill(15, 14, i % 2 ? kRed : kTeal));
        states.push_back(layer(page));
    }
    EXPECT_EQ(page.undoSteps(), 3u);
    while (page.undo()) {
    }
    // Five fills less the three kept leave the state after the second one.
    EXPECT_EQ(layer(page), states[2]) << "the two oldest fills are gone for good";
    EXPECT_EQ(page.redoSteps(), 3u);

    // A limit of zero trims the redo side at once, not just the steps made later.
    page.setHistoryLimits({.maxSteps = 0});
    EXPECT_EQ(page.redoSteps(), 0u);
    EXPECT_EQ(page.historyBytes(), 0u);
    // Painting goes on working without history; the fill is just not recorded.
    ASSERT_TRUE(page.fill(2, 2, kGold));
    EXPECT_FALSE(page.canUndo());
}

TEST(PageHistory, BoundedByBytes) {
    Page page = boxPage();
    // Row y = 2.5 with radius 1.5 stays clear of the box, whose top is at y = 6. The lambda holds
    // page by reference, so it paints on whichever page is assigned later.
    auto stroke = [&](float y, Rgba colour) {
        page.beginStroke(2.5f, y, colour, 1.5f);
        page.strokeTo(34.5f, y);
        return page.endStroke();
    };
    ASSERT_TRUE(stroke(2.5f, kRed));
    // The budget below is measured, not written as a number, so the test holds when the format of
    // a step changes.
    const std::size_t oneStroke = page.historyBytes();
    ASSERT_GT(oneStroke, 0u);

    // Room for two and a half of these strokes: the oldest go first.
    page = boxPage({.maxSteps = 100, .maxBytes = oneStroke * 5 / 2});
    std::vector<std::vector<std::uint32_t>> states{layer(page)};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(stroke(2.5f, i % 2 ? kRed : kTeal));
        states.push_back(layer(page));
        EXPECT_LE(page.historyBytes(), oneStroke * 5 / 2);
    }
    EXPECT_EQ(page.undoSteps(), 2u);
    while (page.undo()) {
    }
    // Five strokes less the two kept lead back to the state after the third.
    EXPECT_EQ(layer(page), states[3]);

    // A step bigger than the whole budget is not kept at all.
    page = boxPage({.maxSteps = 100, .maxBytes = 8});
    EXPECT_TRUE(page.fill(2, 2, kRed));
    EXPECT_FALSE(page.canUndo());
    EXPECT_EQ(page.historyBytes(), 0u);
}

// The game's largest canvas; a full copy of it is 16 MiB.
TEST(PageHistory, FillStepCostsUnderOnePercentOfThePage) {
    PageConfig config{.name = "big", .width = 2048, .height = 2048};
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> left(40, 1000), any(40, 2008), radius(20, 120);
    // Circle centres keep to x below 1000, left of the dividing line at x = 1024, to give the page
    // many regions while the right side stays largely open.
    for (int i = 0; i < 60; ++i) config.shapes.push_back(CircleShape{{left(rng), any(rng)}, radius(rng)});
    config.shapes.push_back(LineShape{{1024, 0}, {1024, 2048}});
    config.shapes.push_back(CircleShape{{1500, 1000}, 300});
    Page page = Page::fromConfig(config);
    const int x = 2000, y = 60;
    const std::uint32_t region = page.regionAt(x, y);
    // Makes sure the region is large: the right half has about 2.1 million pixels, less roughly
    // 0.28 million for the big circle, against a third of the page at about 1.4 million.
    ASSERT_GT(page.regionPixelCount(region), 2048u * 2048u / 3);
    // 2048 * 2048 * 4 / 100 is 167,772 bytes.
    constexpr std::size_t kOnePercent = std::size_t{2048} * 2048 * 4 / 100;

    std::size_t before = page.historyBytes();
    ASSERT_TRUE(page.fill(x, y, kRed));
    EXPECT_LT(page.historyBytes() - before, 1024u) << "a fill of a one-colour region is a few bytes";

    // Scribbled details: two dozen strokes of palette inks and brush sizes.
    std::uniform_real_distribution<double> step(-40, 40), startX(1040, 2040), startY(8, 2040);
    const auto palette = defaultPalette();
    for (int s = 0; s < 24; ++s) {
        double px = startX(rng), py = startY(rng);
        const auto colour = palette[static_cast<std::size_t>(s) % palette.size()].colour;
        const int diameter = kBrushDiameters[static_cast<std::size_t>(s) % kBrushDiameters.size()];
        page.beginStroke(static_cast<float>(px), static_cast<float>(py), colour, diameter / 2.0f);
        for (int k = 0; k < 12; ++k) {
            // The random walk is held on the page, so the strokes keep adding detail to it.
            px = std::clamp(px + step(rng), 0.0, 2047.0);
            py = std::clamp(py + step(rng), 0.0, 2047.0);
            page.strokeTo(static_cast<float>(px), static_cast<float>(py));
        }
        page.endStroke();
    }
    const auto stroked = layer(page);
    before = page.historyBytes();
    // The region now holds many colours, so the step has to remember the old paint, not just one
    // former colour.
    ASSERT_TRUE(page.fill(x, y, kTeal));
    const std::size_t fillBytes = page.historyBytes() - before;
    EXPECT_LT(fillBytes, kOnePercent);
    // Puts the size into the test report, where a slow growth can be seen before the limit is hit.
    RecordProperty("fill_step_bytes_after_strokes", static_cast<int>(fillBytes));
    ASSERT_TRUE(page.undo());
    // A small step is worth nothing unless it restores each pixel.
    EXPECT_EQ(layer(page), stroked);
}

TEST_F(PageTest, DirtyRectCoversChanges) {
    // takeDirtyRect returns the changed area and clears it; dirtyRect only looks.
    EXPECT_EQ(page.takeDirtyRect(), (Rect{0, 0, 48, 32})) << "the first upload sends everything";
    EXPECT_TRUE(page.dirtyRect().empty());

    page.fill(15, 14, kRed);
    // Given as x, y, width, height: the inside of the box, without its outline.
    EXPECT_EQ(page.takeDirtyRect(), (Rect{9, 7, 15, 15}));
    page.beginStroke(40.5f, 10.5f, kTeal, 2.5f);
    page.strokeTo(40.5f, 20.5f);
    // With radius 2.5 around x = 40.5, the pixel centres from 38.5 to 42.5 are covered, five
    // columns. Downwards the path from 10.5 to 20.5 covers rows 8 to 22, fifteen of them.
    EXPECT_EQ(page.dirtyRect(), (Rect{38, 8, 5, 15})) << "visible while the stroke is going on";
    page.endStroke();
    page.takeDirtyRect();
    page.undo();
    // Undo changes pixels as well, so it must report the same area or a texture would keep showing
    // the old stroke.
    EXPECT_EQ(page.takeDirtyRect(), (Rect{38, 8, 5, 15}));
    page.undo();
    EXPECT_EQ(page.takeDirtyRect(), (Rect{9, 7, 15, 15}));
    // (8, 8) lies on the box's left side; a refused fill marks nothing as changed.
    EXPECT_FALSE(page.fill(8, 8, kRed));
    EXPECT_TRUE(page.dirtyRect().empty());
}

TEST_F(PageTest, CompositeDrawsTheOutlineOnTop) {
    page.fill(2, 2, kTeal);
    page.beginStroke(15.5f, 14.5f, kRed, 3.0f);
    page.endStroke();
    const std::vector<std::uint8_t> all = page.composite();
    ASSERT_EQ(all.size(), 48u * 32u * 4u);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 48; ++x) {
            const Rgba want = page.isOutline(x, y) ? kOutlineColour : page.colourAt(x, y);
            const std::uint8_t* got = &all[static_cast<std::size_t>(y * 48 + x) * 4];
            ASSERT_EQ((Rgba{got[0], got[1], got[2], got[3]}), want) << x << "," << y;
            // The single-pixel read and the full picture must agree, since callers may use either.
            ASSERT_EQ(page.pixelAt(x, y), want);
        }
    }

    // A sub-rectangle into a padded buffer, as a texture upload of the dirty part.
    const Rect area{6, 5, 7, 4};
    // Seven pixels take 28 bytes and 12 more pad the row, making 40.
    const std::size_t stride = 7 * 4 + 12;
    // The filler value shows up any write beyond a row's pixels.
    std::vector<std::uint8_t> part(stride * 4, 0xee);
    page.compositeRect(area, part.data(), stride);
    for (int y = 0; y < area.h; ++y) {
        EXPECT_TRUE(std::equal(part.begin() + static_cast<std::ptrdiff_t>(y * stride),
                               part.begin() + static_cast<std::ptrdiff_t>(y * stride + 28),
                               all.begin() + static_cast<std::ptrdiff_t>(((area.y + y) * 48 + area.x) * 4)));
        EXPECT_EQ(part[y * stride + 28], 0xee) << "padding untouched";
    }
    // One runs past the right edge (40 + 9 = 49), one starts above the page, one has no width.
    for (const Rect bad : {Rect{40, 0, 9, 1}, Rect{0, -1, 1, 1}, Rect{0, 0, 0, 5}}) {
        EXPECT_THROW(page.compositeRect(bad, part.data(), stride), std::invalid_argument);
    }
    // One byte less than a row needs, so rows would overlap.
    EXPECT_THROW(page.compositeRect(area, part.data(), 7 * 4 - 1), std::invalid_argument);
}

TEST_F(PageTest, SavePngRoundTrip) {
    page.fill(2, 2, kGold);
    page.beginStroke(15.5f, 14.5f, Rgba{10, 20, 30, 128}, 5.0f);
    page.endStroke();
    const auto dir = paint_test::scratchDir("save_png");
    const std::string path = (dir / "page.png").string();
    std::string error;
    ASSERT_TRUE(page.savePng(engine::image::StoredPngCodec(), path, &error)) << error;
    engine::image::PngImage image;
    ASSERT_TRUE(testing_support::readPng(path, image, &error)) << error;
    EXPECT_EQ(image.width, 48);
    EXPECT_EQ(image.height, 32);
    // The decoded file is compared with composite(), so the saved picture includes the outline and
    // the opaque background.
    EXPECT_EQ(image.rgba, page.composite());

    // The folder "missing" is never created, so the write must fail and the error has to name the
    // path.
    EXPECT_FALSE(page.savePng(engine::image::StoredPngCodec(), (dir / "missing" / "page.png").string(), &error));
    EXPECT_NE(error.find("missing/page.png"), std::string::npos) << error;
}

TEST(PageOutline, RejectsBadSizes) {
    // A 4 x 4 page needs 16 bytes and gets 15.
    EXPECT_THROW(Page::fromOutline(4, 4, std::vector<std::uint8_t>(15), kWhite), std::invalid_argument);
    EXPECT_THROW(Page::fromOutline(0, 4, {}, kWhite), std::invalid_argument);
    // The mask has the right length here, so the side above the limit is the one reason to refuse.
    EXPECT_THROW(Page::fromOutline(kMaxPageSide + 1, 1, std::vector<std::uint8_t>(kMaxPageSide + 1), kWhite), std::invalid_argument);
    // All outline: no regions, nothing to fill or paint.
    Page solid = Page::fromOutline(3, 3, std::vector<std::uint8_t>(9, 1), kWhite);
    // The mask holds 1, not 255: any value other than 0 counts as outline.
    EXPECT_EQ(solid.regionCount(), 0u);
    EXPECT_FALSE(solid.fill(1, 1, kRed));
    solid.beginStroke(1.5f, 1.5f, kRed, 3.0f);
    EXPECT_FALSE(solid.strokeTo(2.5f, 2.5f));
    EXPECT_FALSE(solid.endStroke()) << "a stroke over nothing but outline is no step";
    EXPECT_FALSE(solid.canUndo());
}

}  // namespace
