/*
 * Checks how a page's JSON text becomes a PageConfig, how bad input is reported, and how the
 * shapes become an outline mask. Good text goes through parsePageConfig and is compared field by
 * field; bad text is written to a file so that loadPageConfig can put the path in its message. The
 * raster cases probe single pixels of rasteriseOutline's mask, and the last test takes a file all
 * the way through Page::load to its regions. Small helpers wrap fragments of JSON into a 64 x 64
 * page, so a case spells out just the part it is about.
 */
#include "platform/paint/page_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "paint_test_support.h"
#include "platform/paint/page.h"

namespace {

using namespace engine::paint;

// The shapes must come back in file order, since each std::get below names the type expected at
// that index and throws if another one is there.
TEST(PageConfig, ParsesEveryShapeAndTheDefaults) {
    const auto config = parsePageConfig(nlohmann::json::parse(R"({
        "name": "flowers_0", "width": 512, "height": 256, "stroke": 4.5, "background": "#fff8e7",
        "shapes": [
          {"type": "circle", "cx": 256, "cy": 128, "r": 80},
          {"type": "ellipse", "cx": 200, "cy": 180, "rx": 60, "ry": 30, "rotation": 30},
          {"type": "polygon", "points": [[10,10],[100,10],[50,90]]},
          {"type": "polyline", "points": [[10,10],[20,30]]},
          {"type": "line", "x1": 0, "y1": 1, "x2": 10, "y2": 11}],
        "colours": {"suggested": ["#d62828", "#2a9d8f80"]}})"),
                                        "flowers_0.json");
    EXPECT_EQ(config.name, "flowers_0");
    EXPECT_EQ(config.width, 512);
    EXPECT_EQ(config.height, 256);
    EXPECT_EQ(config.stroke, 4.5);
    // The hex pairs are red, green and blue: ff, f8, e7 are 255, 248, 231, and a colour with six
    // digits gets alpha 255.
    EXPECT_EQ(config.background, (Rgba{255, 248, 231, 255}));
    ASSERT_EQ(config.shapes.size(), 5u);
    EXPECT_EQ(std::get<CircleShape>(config.shapes[0]).radius, 80);
    const auto& ellipse = std::get<EllipseShape>(config.shapes[1]);
    EXPECT_EQ(ellipse.rotationDegrees, 30);
    EXPECT_EQ(ellipse.radiusY, 30);
    EXPECT_EQ(std::get<PolygonShape>(config.shapes[2]).points.size(), 3u);
    EXPECT_EQ(std::get<PolylineShape>(config.shapes[3]).points[1].y, 30);
    EXPECT_EQ(std::get<LineShape>(config.shapes[4]).to.y, 11);
    // Eight digits carry their own alpha: the last pair of #2a9d8f80 is 80 in hex, 128.
    EXPECT_EQ(config.suggestedColours, (std::vector<Rgba>{{214, 40, 40, 255}, {42, 157, 143, 128}}));

    // Name, width and height are enough for a page; stroke, background and shapes fall back to
    // defaults.
    const auto bare = parsePageConfig(nlohmann::json::parse(R"({"name": "b", "width": 8, "height": 8})"), "b");
    EXPECT_EQ(bare.stroke, 6);
    EXPECT_EQ(bare.background, (Rgba{255, 255, 255, 255}));
    EXPECT_TRUE(bare.shapes.empty());
}

// One refused page: what the file holds and how the error must begin.
struct BadPage {
    std::string text;     // file contents; empty with missing = true for no file at all
    std::string message;  // expected message after "<path>: "
    bool missing = false;
};

// Adds fields to a minimal valid page, putting the comma in only when there are fields. Passing
// "stroke": 0 gives {"name": "p", "width": 64, "height": 64, "stroke": 0}, so the added field is
// the one thing wrong.
std::string page(const std::string& fields) {
    return R"({"name": "p", "width": 64, "height": 64)" + (fields.empty() ? "" : ", " + fields) + "}";
}

// The list is pasted between the brackets as it stands, so it need not be valid: shapes("3") makes
// an array holding a number where a shape belongs.
std::string shapes(const std::string& list) { return page(R"("shapes": [)" + list + "]"); }

// A valid shape for filling the places before a bad one, which shows that the error counts the
// shapes ahead of it.
constexpr const char* kLine = R"({"type": "line", "x1": 0, "y1": 0, "x2": 1, "y2": 1})";

class BadPageFile : public ::testing::TestWithParam<BadPage> {};

TEST_P(BadPageFile, ErrorNamesTheFileAndTheValue) {
    // The name of a parameterised test holds a slash, as in ErrorNamesTheFileAndTheValue/Case0. It
    // is replaced so that the name makes one folder, a different one for each case.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    const std::string path = (paint_test::scratchDir(name) / "page.json").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is loaded.
    if (!GetParam().missing) std::ofstream(path) << GetParam().text;
    try {
        loadPageConfig(path);
        // Reached when no exception came. An exception of another type is not caught here and
        // fails the test through GoogleTest.
        FAIL() << "accepted: " << GetParam().text;
    } catch (const PageConfigError& e) {
        // Only the start of the message is compared, because the text after "invalid JSON: " comes
        // from the parser. A longer message with the right beginning therefore passes.
        const std::string expected = path + ": " + GetParam().message;
        EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected) << e.what();
    }
}

// Indices in the expected messages count from 0, so points[0][1] is the y of the first point. A
// width of 64.5 is refused, not rounded, and a rotation of null is an error, not a request for the
// default.
INSTANTIATE_TEST_SUITE_P(
    PageConfig, BadPageFile,
    ::testing::Values(
        BadPage{"", "cannot open file", true}, BadPage{R"({"name": "p", "width": 64,)", "invalid JSON: "},
        BadPage{"[1, 2]", "expected a JSON object at the top level"},
        BadPage{R"({"width": 64, "height": 64})", "name: missing, expected a string"},
        BadPage{R"({"name": "p", "width": 0, "height": 64})", "width: expected an integer from 1 to 8192"},
        BadPage{R"({"name": "p", "width": 64.5, "height": 64})", "width: expected an integer from 1 to 8192"},
        BadPage{R"({"name": "p", "width": 64, "height": "64"})", "height: expected an integer from 1 to 8192"},
        BadPage{R"({"name": "p", "width": 64, "height": 9000})", "height: expected an integer from 1 to 8192"},
        BadPage{page(R"("stroke": 0)"), "stroke: must be greater than 0"},
        BadPage{page(R"("background": "white")"), "background: expected a colour like \"#d62828\""},
        BadPage{page(R"("shapes": {})"), "shapes: expected an array of shapes"},
        BadPage{page(R"("colours": {"suggested": ["#d62828", "#12345"]})"), "colours.suggested[1]: expected a colour like \"#d62828\""},
        BadPage{shapes("3"), "shapes[0]: expected a shape object"},
        BadPage{shapes(R"({"cx": 1})"), "shapes[0].type: missing, expected a shape type"},
        BadPage{shapes(R"({"type": "star"})"),
                "shapes[0].type: unknown shape type \"star\" (expected circle, ellipse, polygon, polyline or line)"},
        BadPage{shapes(std::string(kLine) + "," + kLine + "," + kLine + R"(, {"type": "circle", "cx": 5, "cy": 5, "r": "big"})"),
                "shapes[3].r: expected a number"},
        BadPage{shapes(R"({"type": "circle", "cx": 5, "r": 2})"), "shapes[0].cy: missing, expected a number"},
        BadPage{shapes(R"({"type": "circle", "cx": 5, "cy": 5, "r": -3})"), "shapes[0].r: must be greater than 0"},
        BadPage{shapes(R"({"type": "ellipse", "cx": 5, "cy": 5, "rx": 0, "ry": 2})"), "shapes[0].rx: must be greater than 0"},
        BadPage{shapes(R"({"type": "ellipse", "cx": 5, "cy": 5, "rx": 1, "ry": 2, "rotation": null})"),
                "shapes[0].rotation: expected a number"},
        BadPage{shapes(R"({"type": "polygon", "points": [[0,0],[1,1]]})"), "shapes[0].points: needs at least 3 points"},
        BadPage{shapes(R"({"type": "polyline", "points": [[0,0],[1]]})"), "shapes[0].points[1]: expected a point [x, y]"},
        BadPage{shapes(R"({"type": "polyline", "points": [[0,"a"],[1,1]]})"), "shapes[0].points[0][1]: expected a number"},
        BadPage{shapes(R"({"type": "line", "x1": 0, "y1": 0, "x2": 1e9, "y2": 1})"), "shapes[0].x2: number out of range"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Outline pixels are exactly those whose centre lies within stroke/2 of a
// shape. Probes sit at least 0.3 px from that boundary so the polygonal
// approximation of curves cannot decide them.
struct Probe {
    double x;  // a pixel centre, i.e. i + 0.5
    double y;
    bool outline;
};

// The json is a single shape object; the test puts the page and the stroke around it.
struct ShapeCase {
    const char* name;
    const char* json;
    std::vector<Probe> probes;
};

class OutlineRaster : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(OutlineRaster, CoversPixelsWithinHalfTheStroke) {
    // A stroke of 6 makes the limit 3 pixels on either side of the shape.
    const auto config =
        parsePageConfig(nlohmann::json::parse(page(R"("stroke": 6, "shapes": [)" + std::string(GetParam().json) + "]")), GetParam().name);
    const std::vector<std::uint8_t> mask = rasteriseOutline(config);
    ASSERT_EQ(mask.size(), 64u * 64u);
    for (const Probe& p : GetParam().probes) {
        // The mask is stored row by row, so the probe at (52.5, 32.5) reads index 32 * 64 + 52 =
        // 2100.
        const auto i = static_cast<std::size_t>(std::floor(p.y)) * 64 + static_cast<std::size_t>(std::floor(p.x));
        // For the circle of radius 20 around (32, 32), the centre (54.5, 32.5) is 22.51 away,
        // within 20 + 3, while (55.5, 32.5) is 23.51 away and stays clear. For the line ending at
        // (40, 30), the probe (42.5, 32.5) is 3.54 from the end: a square cap would cover it, a
        // round one does not.
        EXPECT_EQ(mask[i] != 0, p.outline) << "pixel centre (" << p.x << ", " << p.y << ")";
    }
}

// 30 degrees clockwise on screen (y down): the major axis end is at
// centre + 20 * (cos 30, sin 30) = (49.32, 42.0), not at (49.32, 22.0).
INSTANTIATE_TEST_SUITE_P(PageConfig, OutlineRaster,
                         ::testing::Values(ShapeCase{"circle",
                                                     R"({"type": "circle", "cx": 32, "cy": 32, "r": 20})",
                                                     {{52.5, 32.5, true},
                                                      {54.5, 32.5, true},
                                                      {55.5, 32.5, false},
                                                      {49.5, 32.5, true},
                                                      {48.5, 32.5, false},
                                                      {32.5, 32.5, false},
                                                      {32.5, 9.5, true},
                                                      {32.5, 8.5, false}}},
                                           ShapeCase{"rotated ellipse",
                                                     R"({"type": "ellipse", "cx": 32, "cy": 32, "rx": 20, "ry": 4, "rotation": 30})",
                                                     {{49.5, 42.5, true}, {49.5, 22.5, false}, {14.5, 22.5, true}, {32.5, 32.5, false}}},
                                           ShapeCase{"closed polygon",
                                                     R"({"type": "polygon", "points": [[10,10],[50,10],[50,50]]})",
                                                     {{30.5, 10.5, true}, {50.5, 30.5, true}, {30.5, 30.5, true}, {40.5, 20.5, false}}},
                                           ShapeCase{"open polyline",
                                                     R"({"type": "polyline", "points": [[10,10],[50,10],[50,50]]})",
                                                     {{30.5, 10.5, true}, {50.5, 30.5, true}, {30.5, 30.5, false}}},
                                           ShapeCase{"round caps",
                                                     R"({"type": "line", "x1": 20, "y1": 30, "x2": 40, "y2": 30})",
                                                     {{42.5, 30.5, true},
                                                      {43.5, 30.5, false},
                                                      {17.5, 30.5, true},
                                                      {16.5, 30.5, false},
                                                      {30.5, 32.5, true},
                                                      {30.5, 33.5, false},
                                                      {41.5, 31.5, true},
                                                      {42.5, 32.5, false}}}),
                         [](const auto& info) {
                             // Test names may not hold spaces, so "rotated ellipse" becomes
                             // rotated_ellipse.
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST(PageConfig, LoadedPageSplitsIntoTheEnclosedRegions) {
    const auto dir = paint_test::scratchDir("loaded_page");
    const std::string path = (dir / "rings.json").string();
    // Two nested rings joined at the top by a line.
    std::ofstream(path) << page(R"("shapes": [{"type": "circle", "cx": 32, "cy": 32, "r": 26},
                                              {"type": "circle", "cx": 32, "cy": 32, "r": 12},
                                              {"type": "line", "x1": 32, "y1": 0, "x2": 32, "y2": 20}])");
    // The outer ring reaches 26 + 3 = 29 from the centre, which leaves about three pixels of paper
    // at each page edge. The outside thus stays joined round the bottom although the line cuts it
    // at the top.
    const Page loaded = Page::load(path);
    EXPECT_EQ(loaded.width(), 64);
    // Outside, the band between the rings (cut once by the line, so still one
    // region) and the inner disc.
    EXPECT_EQ(loaded.regionCount(), 3u);
    // (32, 50) is 18 from the centre, between the inner ring's outer edge at 15 and the outer
    // ring's inner edge at 23.
    EXPECT_NE(loaded.regionAt(32, 32), loaded.regionAt(32, 50));
    // These two pixels lie left and right of the line, joined only by the way round below the
    // inner ring.
    EXPECT_EQ(loaded.regionAt(20, 17), loaded.regionAt(44, 17));
    EXPECT_EQ(loaded.regionAt(32, 50), loaded.regionAt(44, 17));
    // This pixel lies on the line itself, and outline belongs to region 0.
    EXPECT_EQ(loaded.regionAt(32, 10), 0u);
}

}  // namespace
