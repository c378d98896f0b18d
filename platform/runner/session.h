#pragma once

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/script/player.h"

namespace engine {

class Engine;
class StateRegistry;
struct Script;

struct SessionConfig {
    int fps = 60;                                      // frames per second of real time
    std::optional<double> seconds;                     // end the run after this much real time
    std::string startScene;                            // name or build index; empty: build index 0
    bool loadStartScene = true;                        // false: the caller has built the scene itself
    bool paced = false;                                // keep to the wall clock (a run nobody scripted)
    bool measuredSteps = false;                        // real steps from the wall clock (a window without a script)
    bool strictSceneData = true;                       // a scene load with problems during the run ends it (exit 2)
    ScreenshotFn screenshot;                           // null: no rendering
    const StateRegistry* state = nullptr;              // null: the game has no shared state
    std::FILE* out = stdout;                           // dump
    std::FILE* err = stderr;                           // why a run ended badly
    const volatile std::sig_atomic_t* stop = nullptr;  // set by a signal handler to end the run
};

// Runs the engine from its start-up frame (real step 0, so start-up happens
// at game time 0) to the end of the script, the time limit or a quit; without
// either a script or a limit it runs until the game quits. Commands before the
// first wait/frames/scrub run before the start-up frame; the start scene
// loads just before the first command that needs it, so a script can set the
// shared state and the store first. Returns an ExitCode.
int runSession(Engine& engine, const Script* script, const SessionConfig& config);

class Session;

// A run without a script that the caller steps one frame at a time, for a
// host that owns the loop (a browser calls back once per animation frame).
// The frames are the same as runSession's: start() loads the start scene and
// runs the start-up frame, each step() one frame of the real time given
// (bounded as a window's measured steps are). A host that must not hold the
// loop long (the page) may call loadStartScene() first, so the scene's load
// and the start-up frame come in separate calls. Each returns an ExitCode
// once the run is over (the game quit, --seconds ran out, a signal), else
// nothing.
class SessionDriver {
public:
    SessionDriver(Engine& engine, const SessionConfig& config);
    ~SessionDriver();
    SessionDriver(const SessionDriver&) = delete;
    SessionDriver& operator=(const SessionDriver&) = delete;
    std::optional<int> loadStartScene();
    std::optional<int> start();
    std::optional<int> step(double realSeconds);

private:
    std::unique_ptr<Session> session_;
};

}  // namespace engine
