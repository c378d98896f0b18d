#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace engine {

// What became of reading a file.
enum class FileRead { Ok, CannotOpen, CannotRead };

// Reads a whole file, or its first `maxBytes`, into `out` with one open and
// as few reads as its size allows (a scene load reads a few hundred files:
// a stream per file cost a tenth of a headless level). `out` is empty unless
// the result is Ok.
FileRead readFile(const std::string& path, std::string& out, size_t maxBytes = std::numeric_limits<size_t>::max());

}  // namespace engine
