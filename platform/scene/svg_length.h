#pragma once

#include <string>
#include <string_view>

namespace engine {

// One pixel length of an svg element's text (`tag` from "<svg" to before its
// ">"), rounded to whole pixels; throws AssetError naming `path`.
int svgLength(std::string_view tag, const char* attr, const std::string& path);

}  // namespace engine
