#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/script/ad_commands.h"
#include "platform/script/expectations.h"
#include "platform/script/outcome.h"

namespace engine {

class Engine;
class FrameClock;
class StateRegistry;
struct Command;
struct Script;
struct SceneLoadReport;

using ScreenshotFn = std::function<bool(Engine&, const std::string& file, std::string& why)>;

// Loads a scene now (a script's `load`, or the start scene), by name or build
// index. A file that cannot be used or has scene-data problems fails the run
// (exit 2) with a message naming the file; `blame` is the command to name.
Step loadSceneNow(Engine& engine, const std::string& which, const Command* blame, bool startScene);
// Scene-data problems of a load (unknown names, dangling references) fail the
// run (exit 2), naming the file and the first problem.
Step checkSceneData(const SceneLoadReport& report, const Command* blame);

// Plays a script's commands one at a time. Commands that run frames ask the
// session for each (`frame`), so the session keeps the clock and the checks
// that end a run.
class ScriptPlayer {
public:
    using FrameFn = std::function<Step(const Command& during)>;
    ScriptPlayer(Engine& engine, const Script& script, const StateRegistry& state, FrameClock& clock, ScreenshotFn screenshot,
                 std::FILE* out, FrameFn frame);

    // What a script names that the engine can check before anything runs:
    // shared-state members, keys, screenshots without rendering.
    Step check() const;
    Step exec(const Command& c);
    // A `load` ran, so the start scene is not needed.
    bool loadedScene() const { return loadedScene_; }

private:
    Step call(const Command& c);
    Step scrub(const Command& c);

    Engine& e_;
    const Script& script_;
    const StateRegistry& state_;
    FrameClock& clock_;
    ScreenshotFn screenshot_;
    std::FILE* out_;
    FrameFn frame_;
    Expectations expectations_;
    AdCommands ads_;
    Vec2 pointer_;
    bool loadedScene_ = false;
};

}  // namespace engine
