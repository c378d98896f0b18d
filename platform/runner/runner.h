#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class ComponentRegistry;
class Engine;
class FrameStage;
class Platform;
class StateRegistry;
using RegisterComponents = void (*)(ComponentRegistry&);

// The command line, parsed. Window and autoplay code and the game's own
// services read the options meant for them from here (Platform::makeStage,
// RunHooks).
struct RunOptions {
    bool headless = false;
    std::string scene;               // --scene NAME|INDEX; empty: build index 0
    std::string scriptFile;          // --script FILE
    std::optional<uint64_t> seed;    // --seed N; unset: 1 headless or under a script, fresh in a window
    int fps = 60;                    // --fps N: headless frame rate (and the window's target)
    std::string saveDir;             // --save-dir DIR; after start-up, the folder in use (empty: none)
    std::optional<bool> network;     // --network on|off; unset: ask the machine
    bool analyticsAvailable = true;  // --analytics available|unavailable: the analytics client's readiness answer
    std::optional<double> seconds;   // --seconds S: run that long, then quit
    std::string dataDir;             // --data DIR, else $TATTOO_DATA, else the source tree's data/
    // --state MEMBER=VALUE (repeatable): the game's shared state before the first frame,
    // as a script's `state set` does.
    std::vector<std::pair<std::string, std::string>> state;
    bool help = false;
    // For the window and the autoplay bot; the runner only carries them.
    bool autoplay = false;
    bool fullscreen = false;
    int width = 0;  // 0: the window's own choice
    int height = 0;
    std::string renderer = "auto";  // --renderer software|gl|auto: how a window is drawn
    bool render = false;            // draw even when headless (off-screen), for screenshots
    std::string screenshot;         // --screenshot FILE: taken at the end of the run
};

// A command line that cannot be used; the message says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws UsageError on an unknown flag or a bad value. `args` excludes the program name.
RunOptions parseRunOptions(const std::vector<std::string>& args);
const char* usageText();

// Where the game's own start-up code plugs into the runner without editing
// it (the platform's part is the Platform in the GameSetup). Order in a run:
// the engine is made, components registered, the platform's services, store
// and stage set up; then onEngineReady; then the script's pre-frame
// commands, the start scene, and the frames.
struct RunHooks {
    // Once everything is set up, before any scene loads: add frame hooks,
    // the autoplay bot. The runner has already made the InputSystem that
    // takes Services::input each frame (after the stage).
    std::function<void(Engine&, const RunOptions&)> onEngineReady;
};

// Everything a run needs from the game, built by main: nothing reaches the
// runner through process-wide state.
struct GameSetup {
    RegisterComponents registerComponents = nullptr;  // every component type of the game
    StateRegistry* state = nullptr;                   // the shared state scripts and --state address; null: none
    std::shared_ptr<Platform> platform;               // the machine's back ends; null: Platform's own (headless, kept in memory)
    RunHooks hooks;
};

// A run set up from the command line and ready for its first frame.
// runMain plays it to the end in one call; a host that owns the loop (the
// browser, which calls back once per animation frame) starts it and steps it
// frame by frame instead. Either way the setup, the frames and the end (the
// --screenshot, shutdown, the store's flush) are the same.
class PreparedRun {
public:
    // Parses the command line and sets up the engine, the store, the window's
    // stage and the build order. Null when the run is over before its first
    // frame (--help, a bad argument, script or build order), `code` saying how.
    static std::unique_ptr<PreparedRun> prepare(int argc, char** argv, const GameSetup& game, int& code);
    ~PreparedRun();  // finishes a run nobody finished
    PreparedRun(const PreparedRun&) = delete;
    PreparedRun& operator=(const PreparedRun&) = delete;

    // Every frame to the end (a script, --seconds, a quit or a signal), then finish().
    int play();
    // Frame by frame, without a script: start() runs the start-up frame, each
    // step() one frame of that much real time. An exit code once the run is
    // over (finish() is then done), else nothing. loadStartScene() before
    // start() loads the start scene on its own, so a host can hand control
    // back between the load and the start-up frame.
    std::optional<int> loadStartScene();
    std::optional<int> start();
    std::optional<int> step(double realSeconds);
    // The --screenshot, shutdown and the store's flush; once.
    int finish(int code);

    Engine& engine();
    const RunOptions& options() const;

private:
    struct Parts;
    explicit PreparedRun(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> p_;
};

// The executable's entry: parses the command line, sets up the engine, runs
// the session (see session.h) and flushes the store at the end. Exit codes:
// 0 fine, 1 an expectation failed, 2 bad script / argument / scene data,
// 3 another copy of the game has the save folder, 130 stopped by a signal
// (SIGINT or SIGTERM; the store is flushed first, also when the signal comes
// during the end of the run).
int runMain(int argc, char** argv, const GameSetup& game);

}  // namespace engine
