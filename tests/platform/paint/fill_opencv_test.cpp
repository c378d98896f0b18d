// Tap-to-fill must cover exactly what cv::floodFill covers (4-connected, zero
// tolerance) on the outline image; OpenCV is only the reference here.
#ifdef TATTOO_HAVE_OPENCV

#include <gtest/gtest.h>

#include <random>

#include <opencv2/imgproc.hpp>

#include "paint_test_support.h"
#include "platform/paint/page.h"
#include "platform/paint/page_config.h"

namespace {

using namespace engine::paint;

// One test parameter: an outline picture and the name that failure messages show for it.
struct OutlineImage {
    std::string name;
    cv::Mat mask;  // CV_8UC1, 255 = outline, 0 = paintable
};

// GoogleTest finds this by argument lookup and prints the name; without it a failing parameter
// would be shown as raw bytes.
void PrintTo(const OutlineImage& image, std::ostream* os) { *os << image.name; }

// Copies from datastart to dataend, which is the whole buffer. That equals rows times cols only
// for a matrix without row padding that is not a view into a larger one, as the ones built below
// are.
std::vector<std::uint8_t> bytesOf(const cv::Mat& m) { return {m.datastart, m.dataend}; }

// Each pixel is outline with probability density. The fixed seed makes a failure repeatable.
OutlineImage noise(int w, int h, double density, unsigned seed) {
    std::mt19937 rng(seed);
    std::bernoulli_distribution wall(density);
    // OpenCV takes rows before columns, here and in at(y, x), while the page calls take x first.
    cv::Mat m(h, w, CV_8UC1);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) m.at<std::uint8_t>(y, x) = wall(rng) ? 255 : 0;
    }
    return {"noise " + std::to_string(density), m};
}

// Thin circles and lines drawn by OpenCV itself, 8- and 4-connected: the
// 8-connected ones have diagonal steps a 4-connected fill must not slip through.
OutlineImage thinShapes(int w, int h, int lineType, unsigned seed) {
    std::mt19937 rng(seed);
    // Radii run from 2 to a third of the width, for example 2 to 32 at width 96. Shapes may run
    // over the picture's edge, where OpenCV clips them.
    std::uniform_int_distribution<int> px(0, w - 1), py(0, h - 1), pr(2, w / 3);
    cv::Mat m = cv::Mat::zeros(h, w, CV_8UC1);
    for (int i = 0; i < 12; ++i) {
        cv::circle(m, {px(rng), py(rng)}, pr(rng), 255, 1, lineType);
        cv::line(m, {px(rng), py(rng)}, {px(rng), py(rng)}, 255, 1, lineType);
    }
    return {"thin shapes type " + std::to_string(lineType), m};
}

// Our own rasteriser: random circles, rotated ellipses and lines.
OutlineImage strokedShapes(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> px(0, w), py(0, h), pr(3, w / 3.0), angle(0, 180);
    PageConfig config{.name = "random", .width = w, .height = h, .stroke = 1.7};
    for (int i = 0; i < 10; ++i) {
        config.shapes.push_back(CircleShape{{px(rng), py(rng)}, pr(rng)});
        // The second radius is a separate draw divided by three, so at width 128 it stays below
        // about 14.2 and most ellipses come out narrow.
        config.shapes.push_back(EllipseShape{{px(rng), py(rng)}, pr(rng), pr(rng) / 3, angle(rng)});
        config.shapes.push_back(LineShape{{px(rng), py(rng)}, {px(rng), py(rng)}});
    }
    const auto mask = rasteriseOutline(config);
    // This Mat constructor only wraps the vector's memory, so clone() must copy it before mask is
    // destroyed at the end of the function. The const_cast is there because the constructor takes
    // a non-const pointer; nothing writes through it.
    return {"stroked shapes", cv::Mat(h, w, CV_8UC1, const_cast<std::uint8_t*>(mask.data())).clone()};
}

// A maze carved on a grid of 1 px corridors and walls, then some corridors
// walled off so it falls apart into winding pieces.
OutlineImage maze(int cells, unsigned seed) {
    std::mt19937 rng(seed);
    // Cell (cx, cy) sits at pixel (2cx + 1, 2cy + 1) and the even rows and columns are walls, so
    // 24 cells give 49 pixels a side.
    const int size = cells * 2 + 1;
    cv::Mat m(size, size, CV_8UC1, cv::Scalar(255));
    std::vector<bool> seen(static_cast<std::size_t>(cells * cells), false);
    std::vector<std::pair<int, int>> stack{{0, 0}};
    seen[0] = true;
    m.at<std::uint8_t>(1, 1) = 0;
    while (!stack.empty()) {
        // A depth-first walk from the top of the stack. The pair is copied, not referenced,
        // because the push_back below may move the stack's storage.
        auto [cx, cy] = stack.back();
        std::vector<std::pair<int, int>> next;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = cx + dx, ny = cy + dy;
            // The bounds are tested before seen is indexed; a negative nx would otherwise read a
            // wrong cell.
            if (nx >= 0 && ny >= 0 && nx < cells && ny < cells && !seen[static_cast<std::size_t>(ny * cells + nx)]) {
                next.push_back({nx, ny});
            }
        }
        // A dead end steps back to the previous cell. The loop ends once the start cell is popped,
        // and by then each cell has been reached.
        if (next.empty()) {
            stack.pop_back();
            continue;
        }
        auto [nx, ny] = next[rng() % next.size()];
        seen[static_cast<std::size_t>(ny * cells + nx)] = true;
        // Opens the wall pixel between the two cells, then the new cell itself. Going from cell
        // (2, 0) to (3, 0) clears pixels (6, 1) and (7, 1).
        m.at<std::uint8_t>(cy * 2 + 1 + (ny - cy), cx * 2 + 1 + (nx - cx)) = 0;
        m.at<std::uint8_t>(ny * 2 + 1, nx * 2 + 1) = 0;
        stack.push_back({nx, ny});
    }
    // At most 24 corridor pixels are closed, since a random pixel may already be wall.
    for (int i = 0; i < cells; ++i) {
        m.at<std::uint8_t>(static_cast<int>(rng() % size), static_cast<int>(rng() % size)) = 255;
    }
    return {"maze", m};
}

class FillMatchesFloodFill : public ::testing::TestWithParam<OutlineImage> {};

TEST_P(FillMatchesFloodFill, OnEveryRegion) {
    const cv::Mat& outline = GetParam().mask;
    Page page = Page::fromOutline(outline.cols, outline.rows, bytesOf(outline), paint_test::kWhite);
    const auto pristine = paint_test::layer(page);
    const Rgba ink = paint_test::kRed;
    const std::uint32_t packedInk = packRgba(ink);

    // Seed every region once, at a random pixel of it, plus a couple of taps
    // on the outline (which OpenCV would happily fill; we must not).
    std::mt19937 rng(11);
    // Region ids start at 1, so the extra slot lets an id index the list directly. Slot 0 stays
    // empty because outline pixels go to their own list.
    std::vector<std::vector<cv::Point>> pixelsOf(page.regionCount() + 1);
    std::vector<cv::Point> outlinePixels;
    for (int y = 0; y < outline.rows; ++y) {
        for (int x = 0; x < outline.cols; ++x) {
            const std::uint32_t r = page.regionAt(x, y);
            EXPECT_EQ(r == 0, outline.at<std::uint8_t>(y, x) != 0);
            (r == 0 ? outlinePixels : pixelsOf[r]).push_back({x, y});
        }
    }
    ASSERT_GT(page.regionCount(), 1u) << GetParam().name;
    for (int i = 0; i < 3 && !outlinePixels.empty(); ++i) {
        const cv::Point p = outlinePixels[rng() % outlinePixels.size()];
        EXPECT_FALSE(page.fill(p.x, p.y, ink));
    }

    for (std::uint32_t region = 1; region <= page.regionCount(); ++region) {
        ASSERT_FALSE(pixelsOf[region].empty());
        const cv::Point seed = pixelsOf[region][rng() % pixelsOf[region].size()];
        cv::Mat reference = outline.clone();
        // floodFill writes into its picture, hence a fresh clone for each region. 128 is neither 0
        // nor 255, so the filled pixels can be told apart from both paper and outline; the return
        // value is the number of pixels filled.
        const int area = cv::floodFill(reference, seed, cv::Scalar(128), nullptr, cv::Scalar(0), cv::Scalar(0), 4);

        ASSERT_TRUE(page.fill(seed.x, seed.y, ink));
        int covered = 0;
        for (int y = 0; y < outline.rows; ++y) {
            for (int x = 0; x < outline.cols; ++x) {
                const bool ours = page.paintLayer()[static_cast<std::size_t>(y * outline.cols + x)] == packedInk;
                const bool theirs = reference.at<std::uint8_t>(y, x) == 128;
                covered += ours;
                ASSERT_EQ(ours, theirs) << GetParam().name << ": seed (" << seed.x << ", " << seed.y << "), pixel (" << x << ", " << y
                                        << ")";
            }
        }
        EXPECT_EQ(covered, area);
        EXPECT_EQ(page.regionPixelCount(region), static_cast<std::size_t>(area));
        // The comparison above takes any ink-coloured pixel as part of this fill, so the layer
        // must be back to its first state before the next region is tried.
        ASSERT_TRUE(page.undo());
        ASSERT_EQ(paint_test::layer(page), pristine);
    }
}

// Pages one pixel wide or high test the edges, and unequal sides expose swapped coordinates. Cases
// are named by index because test names may not hold the spaces and dots found in the pictures'
// names.
INSTANTIATE_TEST_SUITE_P(Paint, FillMatchesFloodFill,
                         ::testing::Values(noise(61, 47, 0.35, 1), noise(64, 64, 0.5, 2), noise(1, 50, 0.3, 3), noise(50, 1, 0.3, 4),
                                           thinShapes(96, 80, cv::LINE_8, 5), thinShapes(80, 96, cv::LINE_4, 6), strokedShapes(128, 96, 7),
                                           maze(24, 8)),
                         [](const auto& info) { return "Page" + std::to_string(info.index); });

}  // namespace

#endif  // TATTOO_HAVE_OPENCV
