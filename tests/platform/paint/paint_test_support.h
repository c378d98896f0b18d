#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/paint/page.h"

namespace paint_test {

inline constexpr engine::paint::Rgba kWhite{255, 255, 255, 255};
inline constexpr engine::paint::Rgba kRed{214, 40, 40, 255};
inline constexpr engine::paint::Rgba kTeal{42, 157, 143, 255};
inline constexpr engine::paint::Rgba kGold{252, 191, 73, 255};

// A page drawn as text: '#' is outline, anything else is paintable.
inline engine::paint::Page pageFromArt(const std::vector<std::string>& rows, engine::paint::HistoryLimits limits = {}) {
    const int h = static_cast<int>(rows.size());
    const int w = static_cast<int>(rows.front().size());
    std::vector<std::uint8_t> mask;
    for (const std::string& row : rows) {
        for (char c : row) mask.push_back(c == '#' ? 255 : 0);
    }
    return engine::paint::Page::fromOutline(w, h, std::move(mask), kWhite, limits);
}

inline std::vector<std::uint32_t> layer(const engine::paint::Page& page) { return {page.paintLayer().begin(), page.paintLayer().end()}; }

// A fresh directory per test for page files and PNGs; ctest may run tests in
// parallel processes, so the name carries the process id.
inline std::filesystem::path scratchDir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("tattoo_paint_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace paint_test
