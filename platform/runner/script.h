#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

// A script that cannot be run; the message starts with "FILE:LINE: ".
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The argument of a `call`, as written: the operation's own kind decides at
// run time whether it fits (an integer also serves as a number).
struct CallArg {
    enum class Kind { None, Int, Number, Bool, String, Object };
    Kind kind = Kind::None;
    int64_t i = 0;
    double f = 0;
    bool b = false;
    std::string s;  // string text, or the object path after '@'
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
        AnalyticsAnswer,   // analytics available|unavailable
        ExpectAdRequest,   // expect ad-request FORMAT UNIT [KEY=VALUE ...|none]
        ExpectAdRequests,  // expect ad-requests N
        ExpectAd,          // expect ad FORMAT|none
        ExpectEvent,       // expect event "NAME"
        ExpectEvents,      // expect events N
    };
    Kind kind = Kind::Dump;
    int line = 0;
    std::string source;  // the command as written, for messages

    std::string name;      // key, member, path, scene, file name or log text
    std::string member;    // call: "Type.Operation" or "Type#1.Operation"
    std::string value;     // state value
    bool atPoint = false;  // pointer at `point` rather than at the object `name`
    Vec2 point;
    int64_t integer = 0;  // seed, fps, frames, pref values
    double number = 0;    // seconds, time scale
    bool flag = false;    // network on, expected active, expected pref absent
    CallArg arg;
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

// Reads the whole script; the first problem throws ScriptError naming the
// line, so a bad script stops before anything runs.
Script parseScript(std::string_view text, const std::string& fileName);
Script loadScript(const std::string& path);

}  // namespace engine
