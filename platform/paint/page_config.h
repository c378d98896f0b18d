#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/paint/colour.h"

namespace engine::paint {

// Page coordinates are pixels, y down; angles are degrees, clockwise on screen.
struct Point {
    double x = 0;
    double y = 0;
};

struct CircleShape {
    Point centre;
    double radius = 0;
};

struct EllipseShape {
    Point centre;
    double radiusX = 0;
    double radiusY = 0;
    double rotationDegrees = 0;
};

struct PolygonShape {
    std::vector<Point> points;  // closed: the last point joins the first
};

struct PolylineShape {
    std::vector<Point> points;
};

struct LineShape {
    Point from;
    Point to;
};

using Shape = std::variant<CircleShape, EllipseShape, PolygonShape, PolylineShape, LineShape>;

// One colouring page as authored in data/pages/*.json.
struct PageConfig {
    std::string name{};
    int width = 0;
    int height = 0;
    double stroke = 6;  // outline width in pixels
    Rgba background{255, 255, 255, 255};
    std::vector<Shape> shapes{};
    std::vector<Rgba> suggestedColours{};
};

inline constexpr int kMaxPageSide = 8192;

// Thrown for unreadable or malformed page files. The message starts with the
// file name and the JSON path of the bad value, e.g.
// "pages/x.json: shapes[3].r: expected a number".
class PageConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

PageConfig loadPageConfig(const std::string& path);
PageConfig parsePageConfig(const nlohmann::json& json, const std::string& sourceName);

// The outline mask of a page: width * height bytes, 255 where any shape's
// stroke covers the pixel centre (distance to the outline <= stroke / 2), else 0.
std::vector<std::uint8_t> rasteriseOutline(const PageConfig& config);

}  // namespace engine::paint
