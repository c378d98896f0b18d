#pragma once

// Reads PNGs back in tests with OpenCV's decoder, which shares no code with
// the game's writer: a wrong byte in what we write shows up here.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/image/png.h"

namespace testing_support {

// 8-bit RGB or RGBA pixels as RGBA rows, top to bottom (RGB comes back opaque).
inline bool decodePng(const std::vector<std::uint8_t>& bytes, engine::image::PngImage& out, std::string* error = nullptr) {
    cv::Mat m;
    if (!bytes.empty())
        m = cv::imdecode(cv::Mat(1, int(bytes.size()), CV_8UC1, const_cast<std::uint8_t*>(bytes.data())), cv::IMREAD_UNCHANGED);
    if (m.empty()) {
        if (error) *error = "OpenCV cannot decode it";
        return false;
    }
    cv::Mat rgba;
    if (m.type() == CV_8UC4)
        cv::cvtColor(m, rgba, cv::COLOR_BGRA2RGBA);
    else if (m.type() == CV_8UC3)
        cv::cvtColor(m, rgba, cv::COLOR_BGR2RGBA);
    else {
        if (error) *error = "not 8-bit RGB or RGBA (OpenCV type " + std::to_string(m.type()) + ")";
        return false;
    }
    out.width = rgba.cols;
    out.height = rgba.rows;
    out.rgba.assign(rgba.datastart, rgba.dataend);
    return true;
}

inline bool readPng(const std::string& path, engine::image::PngImage& out, std::string* error = nullptr) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = path + ": cannot open file";
        return false;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return decodePng(bytes, out, error);
}

}  // namespace testing_support
