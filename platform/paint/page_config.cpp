/*
 * Turns a page's JSON into a PageConfig and draws the shapes of such a config into an outline
 * mask. loadPageConfig reads the text and hands the parsed tree to parsePageConfig, which walks it
 * with one Reader. The Reader's checks build on each other, from single numbers up to whole
 * shapes, and pass along the JSON path so that a failure can name the bad value. The first bad
 * value throws, so a caller gets a complete config or none. rasteriseOutline works from a config
 * alone and reduces its shapes to straight segments, stamped into the mask as spans of pixels.
 */
#include "platform/paint/page_config.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "platform/core/read_file.h"
#include "platform/paint/raster.h"

namespace engine::paint {

namespace {

using nlohmann::json;

// Far beyond any real page; keeps every later conversion to int well defined.
constexpr double kMaxCoordinate = 100000.0;
constexpr double kMaxStroke = 1000.0;

std::string childPath(const std::string& parent, const std::string& key) { return parent.empty() ? key : parent + "." + key; }

std::string indexPath(const std::string& parent, std::size_t index) { return parent + "[" + std::to_string(index) + "]"; }

class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    // An empty path means the document itself, and its part of the message is left out.
    [[noreturn]] void fail(const std::string& path, const std::string& what) const {
        throw PageConfigError(source_ + ": " + (path.empty() ? "" : path + ": ") + what);
    }

    // Null means that the key is absent. A key present with a JSON null is found, and then fails
    // its type check instead of falling back to a default.
    const json* find(const json& object, const std::string& key) const {
        const auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    const json& require(const json& object, const std::string& parent, const std::string& key, const char* expected) const {
        const json* value = find(object, key);
        if (value == nullptr) fail(childPath(parent, key), std::string("missing, expected ") + expected);
        return *value;
    }

    double number(const json& value, const std::string& path) const {
        if (!value.is_number()) fail(path, "expected a number");
        const double v = value.get<double>();
        if (!std::isfinite(v) || std::abs(v) > kMaxCoordinate) fail(path, "number out of range");
        return v;
    }

    double number(const json& object, const std::string& parent, const std::string& key) const {
        return number(require(object, parent, key, "a number"), childPath(parent, key));
    }

    double positive(const json& object, const std::string& parent, const std::string& key) const {
        const double v = number(object, parent, key);
        if (v <= 0.0) fail(childPath(parent, key), "must be greater than 0");
        return v;
    }

    int side(const json& object, const std::string& key) const {
        const json& value = require(object, "", key, "an integer");
        const std::string expected = "expected an integer from 1 to " + std::to_string(kMaxPageSide);
        // 1024.0 is refused because the parser stores it as a float. An unsigned value too big for
        // int64_t turns negative in the conversion below and fails the range test.
        if (!value.is_number_integer()) fail(key, expected);
        const auto v = value.get<std::int64_t>();
        if (v < 1 || v > kMaxPageSide) fail(key, expected);
        return static_cast<int>(v);
    }

    Rgba colour(const json& value, const std::string& path) const {
        if (value.is_string()) {
            if (auto c = parseHexColour(value.get<std::string>())) return *c;
        }
        fail(path, "expected a colour like \"#d62828\"");
    }

    Point point(const json& value, const std::string& path) const {
        if (!value.is_array() || value.size() != 2) fail(path, "expected a point [x, y]");
        return {number(value[0], indexPath(path, 0)), number(value[1], indexPath(path, 1))};
    }

    // The count is checked before any point is read, so a list that is too short is reported as
    // such even when its points are bad too.
    std::vector<Point> points(const json& shape, const std::string& parent, std::size_t minimum) const {
        const std::string path = childPath(parent, "points");
        const json& list = require(shape, parent, "points", "an array of points");
        if (!list.is_array()) fail(path, "expected an array of points");
        if (list.size() < minimum) fail(path, "needs at least " + std::to_string(minimum) + " points");
        std::vector<Point> out;
        out.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) out.push_back(point(list[i], indexPath(path, i)));
        return out;
    }

    // The type picks which keys are read, and others in the object are ignored: a circle with an
    // rx still loads from cx, cy and r.
    Shape shape(const json& value, const std::string& path) const {
        if (!value.is_object()) fail(path, "expected a shape object");
        const json& type = require(value, path, "type", "a shape type");
        if (!type.is_string()) fail(childPath(path, "type"), "expected a shape type string");
        const std::string kind = type.get<std::string>();
        if (kind == "circle") {
            return CircleShape{{number(value, path, "cx"), number(value, path, "cy")}, positive(value, path, "r")};
        }
        if (kind == "ellipse") {
            EllipseShape e{
                {number(value, path, "cx"), number(value, path, "cy")}, positive(value, path, "rx"), positive(value, path, "ry")};
            if (find(value, "rotation") != nullptr) e.rotationDegrees = number(value, path, "rotation");
            return e;
        }
        if (kind == "polygon") return PolygonShape{points(value, path, 3)};
        if (kind == "polyline") return PolylineShape{points(value, path, 2)};
        if (kind == "line") {
            return LineShape{{number(value, path, "x1"), number(value, path, "y1")},
                             {number(value, path, "x2"), number(value, path, "y2")}};
        }
        fail(childPath(path, "type"), "unknown shape type \"" + kind + "\" (expected circle, ellipse, polygon, polyline or line)");
    }

private:
    // Only a reference, so the string passed in has to outlive the Reader, as parsePageConfig's
    // sourceName does.
    const std::string& source_;
};

// Enough segments that the chord sags well under a tenth of a pixel.
int ellipseSegments(double largestRadius) {
    // Below the ceiling, a chord is about two pixels long at most. Radius 100 gives ceil(314.16) =
    // 315 segments and a sag near 0.005 pixels. The floor of 32 keeps tiny ellipses round, and the
    // ceiling of 16384, reached near radius 5215, bounds the work for huge ones.
    return static_cast<int>(std::clamp(std::ceil(std::numbers::pi * largestRadius), 32.0, 16384.0));
}

// The first point is not repeated at the end, so the outline has to be drawn as a closed path.
std::vector<Point> ellipsePoints(const EllipseShape& e) {
    const int n = ellipseSegments(std::max(e.radiusX, e.radiusY));
    const double theta = e.rotationDegrees * std::numbers::pi / 180.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    std::vector<Point> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = 2.0 * std::numbers::pi * i / n;
        const double ex = e.radiusX * std::cos(t);
        const double ey = e.radiusY * std::sin(t);
        // Scaled on the ellipse's own axes first, then turned and moved to the centre. As y points
        // down, a positive angle turns clockwise on screen: at 90 degrees the first point,
        // (radiusX, 0), lands radiusX below the centre.
        out[static_cast<std::size_t>(i)] = {e.centre.x + ex * c - ey * s, e.centre.y + ex * s + ey * c};
    }
    return out;
}

}  // namespace

PageConfig parsePageConfig(const nlohmann::json& root, const std::string& sourceName) {
    const Reader in(sourceName);
    if (!root.is_object()) in.fail("", "expected a JSON object at the top level");

    PageConfig config;
    const json& name = in.require(root, "", "name", "a string");
    if (!name.is_string() || name.get<std::string>().empty()) in.fail("name", "expected a non-empty string");
    config.name = name.get<std::string>();
    config.width = in.side(root, "width");
    config.height = in.side(root, "height");

    // When absent, the default from PageConfig stays. A stroke that is given must be above 0 and
    // at most 1000.
    if (in.find(root, "stroke") != nullptr) {
        config.stroke = in.positive(root, "", "stroke");
        if (config.stroke > kMaxStroke) in.fail("stroke", "number out of range");
    }
    if (const json* bg = in.find(root, "background")) config.background = in.colour(*bg, "background");

    if (const json* shapes = in.find(root, "shapes")) {
        if (!shapes->is_array()) in.fail("shapes", "expected an array of shapes");
        config.shapes.reserve(shapes->size());
        for (std::size_t i = 0; i < shapes->size(); ++i) {
            config.shapes.push_back(in.shape((*shapes)[i], indexPath("shapes", i)));
        }
    }

    // A page without colours, or without a suggested list in them, is no error and leaves
    // suggestedColours empty.
    if (const json* colours = in.find(root, "colours")) {
        if (!colours->is_object()) in.fail("colours", "expected an object");
        if (const json* suggested = in.find(*colours, "suggested")) {
            if (!suggested->is_array()) in.fail("colours.suggested", "expected an array of colours");
            for (std::size_t i = 0; i < suggested->size(); ++i) {
                config.suggestedColours.push_back(in.colour((*suggested)[i], indexPath("colours.suggested", i)));
            }
        }
    }
    return config;
}

PageConfig loadPageConfig(const std::string& path) {
    std::string text;
    switch (readFile(path, text)) {
        case FileRead::CannotOpen: throw PageConfigError(path + ": cannot open file");
        case FileRead::CannotRead:
        case FileRead::TooLarge: throw PageConfigError(path + ": cannot read file");
        case FileRead::Ok: break;
    }
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        throw PageConfigError(path + ": invalid JSON: " + e.what());
    }
    return parsePageConfig(root, path);
}

std::vector<std::uint8_t> rasteriseOutline(const PageConfig& config) {
    // parsePageConfig keeps sizes in this range, but a config can also be made in memory. The
    // limit holds the mask to 8192 * 8192 bytes, 64 MiB.
    if (config.width < 1 || config.height < 1 || config.width > kMaxPageSide || config.height > kMaxPageSide) {
        throw std::invalid_argument("rasteriseOutline: page size out of range");
    }
    const auto w = static_cast<std::size_t>(config.width);
    std::vector<std::uint8_t> mask(w * static_cast<std::size_t>(config.height), 0);
    const double radius = config.stroke / 2.0;

    auto segment = [&](Point a, Point b) {
        // x1 is one past the last pixel of the span, as std::fill takes a half-open range.
        // Overlapping strokes write the same 255, so the order of the shapes makes no difference.
        forEachCapsuleSpan(a.x, a.y, b.x, b.y, radius, config.width, config.height, [&](int y, int x0, int x1) {
            std::fill(mask.begin() + static_cast<std::ptrdiff_t>(y * w + x0), mask.begin() + static_cast<std::ptrdiff_t>(y * w + x1), 255);
        });
    };
    auto path = [&](const std::vector<Point>& pts, bool closed) {
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) segment(pts[i], pts[i + 1]);
        // With only two points, closing would retrace the one segment already drawn.
        if (closed && pts.size() > 2) segment(pts.back(), pts.front());
        // A lone point becomes a segment of zero length, a dot as wide as the stroke. Parsed
        // shapes have at least two points, so this serves configs made in memory.
        if (pts.size() == 1) segment(pts[0], pts[0]);
    };

    for (const Shape& shape : config.shapes) {
        std::visit(
            [&](const auto& s) {
                using T = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<T, CircleShape>) {
                    path(ellipsePoints({s.centre, s.radius, s.radius, 0.0}), true);
                } else if constexpr (std::is_same_v<T, EllipseShape>) {
                    path(ellipsePoints(s), true);
                } else if constexpr (std::is_same_v<T, PolygonShape>) {
                    path(s.points, true);
                } else if constexpr (std::is_same_v<T, PolylineShape>) {
                    path(s.points, false);
                } else {
                    segment(s.from, s.to);
                }
            },
            shape);
    }
    return mask;
}

}  // namespace engine::paint
