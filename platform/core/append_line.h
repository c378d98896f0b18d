#pragma once

#include <string>
#include <string_view>

namespace engine {

// Appends `line` and a '\n' to the file at `path` (made when missing) in one
// write, so the file only ever holds whole lines: a write cut short (a full
// disk) is taken back, and a file whose last line was cut short by an earlier
// run gets a '\n' first, so the new line starts on a line of its own. With
// `sync` it is durable on return. False and why when it could not be added.
bool appendWholeLine(const std::string& path, std::string_view line, bool sync, std::string& why);

}  // namespace engine
