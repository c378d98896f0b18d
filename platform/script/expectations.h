#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class Engine;
class StateRegistry;
struct Command;

// Checks a script's `expect` commands against the running game. `expect log`
// only matches lines logged after the previous match, so it remembers where
// that was.
class Expectations {
public:
    Expectations(Engine& engine, const StateRegistry& state) : e_(engine), state_(state) {}

    // Empty when the expectation holds; otherwise what was seen instead.
    std::optional<std::string> check(const Command& c);

private:
    std::optional<std::string> checkLog(const Command& c);

    Engine& e_;
    const StateRegistry& state_;
    uint64_t logCursor_ = 0;
    int logMatchLine_ = 0;
};

}  // namespace engine
