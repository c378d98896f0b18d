#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace engine {

// What became of reading a file.
enum class FileRead { Ok, CannotOpen, CannotRead, TooLarge };

// Reads a whole file, or its first `maxBytes`, into `out` with one open and
// as few reads as its size allows (a scene load reads a few hundred files:
// a stream per file cost a tenth of a headless level). `out` is empty unless
// the result is Ok.
FileRead readFile(const std::string& path, std::string& out, size_t maxBytes = std::numeric_limits<size_t>::max());

// A whole regular file of at most `limit` bytes: a larger one is TooLarge
// before anything is read (so a huge or sparse file costs no memory), and
// anything but a regular file (a FIFO, a device) is CannotOpen without
// waiting for a writer.
FileRead readRegularFile(const std::string& path, std::string& out, size_t limit);

// Scene, prefab and clip files are hand-written text far below this.
constexpr size_t kMaxSceneFileBytes = size_t(16) << 20;

}  // namespace engine
