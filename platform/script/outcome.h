#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine {

struct Command;

// Exit codes of a run.
enum ExitCode : int {
    kExitOk = 0,
    kExitExpectationFailed = 1,
    kExitBadInput = 2,         // bad script, bad argument, or scene data that cannot be used
    kExitSaveFolderInUse = 3,  // another copy of the game has the save folder
    kExitInterrupted = 130,
};

// How a run came to a stop before the end of its script: it ended (the game
// quit, the time limit ran out, a signal) or something failed.
struct Outcome {
    enum class Kind { Ended, Failed };
    Kind kind = Kind::Ended;
    std::string message;               // Ended: why the run ended; Failed: what went wrong
    int code = kExitOk;                // Failed: the exit code
    const Command* command = nullptr;  // Failed: the command it happened in; null: the run's own (the start scene)
    bool bySignal = false;

    static Outcome ended(std::string why, bool bySignal = false) { return {Kind::Ended, std::move(why), kExitOk, nullptr, bySignal}; }
    static Outcome failed(int code, const Command* c, std::string message) { return {Kind::Failed, std::move(message), code, c, false}; }
};
// What a command or a frame leaves: empty to go on, or how the run stops.
using Step = std::optional<Outcome>;

}  // namespace engine
