#pragma once

#include <string>

namespace engine {

class Engine;

// The object tree as a script's `dump` prints it: the open scene and game
// time, then each object with its active flag, tag and components (enabled or
// not), children indented. `path` empty: every root; else that object only.
std::string dumpTree(Engine& engine, const std::string& path);

}  // namespace engine
