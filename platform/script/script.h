#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/operation_args.h"

namespace engine {

// A script that cannot be run; the message starts with "FILE:LINE: ".
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Command {
    enum class Kind {
        Seed,
        Fps,
        Network,
        PrefSet,
        PrefDel,
        PrefClear,
        PrefFlush,
        StateSet,
        Load,
        Wait,
        Frames,
        TimeScale,
        AppPause,
        AppResume,
        Call,
        Key,
        PointerDown,
        PointerMove,
        PointerUp,
        Click,
        Scrub,
        ExpectLog,
        ExpectActive,
        ExpectPref,
        ExpectState,
        ExpectScene,
        Dump,
        Screenshot,
        AdsFill,           // ads fill UNIT
        AdsFail,           // ads fail UNIT
        AdsClose,          // ads close
        AdsWatch,          // ads watch
        AdsOpen,           // ads open
        AnalyticsAnswer,   // analytics available|unavailable
        ExpectAdRequest,   // expect ad-request FORMAT UNIT [KEY=VALUE ...|none]
        ExpectAdRequests,  // expect ad-requests N
        ExpectAd,          // expect ad FORMAT|none
        ExpectBanners,     // expect banners SIZE...|none
        ExpectEvent,       // expect event "NAME"
        ExpectEvents,      // expect events N
    };
    Kind kind = Kind::Dump;
    int line = 0;
    std::string source;  // the command as written, for messages

    std::string name;      // key, member, path, scene, file name or log text
    std::string member;    // call: "Type.Operation" or "Type#1.Operation", as written
    MemberRef operation;   // call: the same, read
    std::string value;     // state value
    bool atPoint = false;  // pointer at `point` rather than at the object `name`
    Vec2 point;
    int64_t integer = 0;  // seed, fps, frames, pref values
    double number = 0;    // seconds, time scale
    bool flag = false;    // network on, expected active, expected pref absent
    WrittenArg arg;
    // expect ad-request: the extras the request must carry exactly (checkExtras), in any order.
    std::vector<std::pair<std::string, std::string>> extras;
    bool checkExtras = false;

    // Runs frames (the only commands during which game time passes).
    bool advancesTime() const { return kind == Kind::Wait || kind == Kind::Frames || kind == Kind::Scrub; }
    // Needs the scene: the start scene is loaded before the first such command.
    bool needsScene() const;
    bool isExpectation() const;
};

struct Script {
    std::string file;  // as shown in messages
    std::vector<Command> commands;
};

// What one command may ask of a run: the most frames of a `frames`, the
// highest fps (also --fps), the longest `wait` or `scrub` (those frames at that
// fps: 100,000 s) and the largest `timescale` (past it a frame's game step
// outgrows the physics catch-up bound many times over).
inline constexpr int64_t kMaxFrames = 100000000;
inline constexpr int kMaxFps = 1000;
inline constexpr double kMaxScriptSeconds = double(kMaxFrames / kMaxFps);
inline constexpr double kMaxTimeScale = 100;

// Reads the whole script; the first problem throws ScriptError naming the
// line, so a bad script stops before anything runs. Numbers out of range
// (a wait no frame count can hold, a time scale past kMaxTimeScale) are such problems.
Script parseScript(std::string_view text, const std::string& fileName);
Script loadScript(const std::string& path);

}  // namespace engine
