/*
 * Carries out script commands against the running engine, one exec call for each. Most commands
 * act at once and return; waits, frame counts and scrubs call frame_ repeatedly and stop as soon
 * as it returns an outcome. check must pass before exec is used, because exec dereferences
 * looked-up keys, state members and the screenshot function without testing them again. pointer_
 * carries the last aimed position from one command to the next. An empty Step means go on, and a
 * filled one tells how the run stops.
 */
#include "platform/script/player.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/operation_args.h"
#include "platform/script/pointer_input.h"
#include "platform/script/script.h"
#include "platform/script/state_registry.h"
#include "platform/script/tree_dump.h"
#include "platform/time/frame_clock.h"

namespace engine {

namespace {

using K = Command::Kind;

// Eight digits at most, so 99999999 is the largest value and std::stoi cannot overflow. A scene
// named with up to eight digits alone is therefore read as a build index.
bool isIndex(const std::string& s) {
    return !s.empty() && s.size() < 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? std::string("none") : out;
}

}  // namespace

Step loadSceneNow(Engine& e, const std::string& which, const Command* blame, bool startScene) {
    std::string what = "\"" + which + "\"";
    if (startScene) {
        const auto& order = e.scenes().buildOrder();
        // order.size() doubles as the mark for "not a usable index". With three scenes, "1" is
        // reported by its scene name and build index, while "7" or a plain name is quoted as
        // given.
        size_t i = isIndex(which) ? size_t(std::stoul(which)) : order.size();
        what = "the start scene " + (i < order.size() ? "\"" + order[i] + "\" (build index " + which + ")" : what);
    }
    SceneLoadReport report;
    try {
        report = isIndex(which) ? e.scenes().loadNow(std::stoi(which)) : e.scenes().loadNow(which);
    } catch (const std::exception& ex) {
        return Outcome::failed(kExitBadInput, blame, "cannot load " + what + ": " + ex.what());
    }
    // The new scene is already active here; data problems fail the run even though the load itself
    // went through.
    return checkSceneData(report, blame);
}

Step checkSceneData(const SceneLoadReport& report, const Command* blame) {
    if (report.problems.empty()) return std::nullopt;
    return Outcome::failed(
        kExitBadInput, blame,
        report.file + " has " + std::to_string(report.problems.size()) + " scene-data problem(s); the first: " + report.problems.front());
}

// The engine, script, state and clock are kept by reference and must outlive the player. Building
// ads_ notes how many ad and event lines exist, so the player has to be created before the run
// records its own.
ScriptPlayer::ScriptPlayer(Engine& engine, const Script& script, const StateRegistry& state, FrameClock& clock, ScreenshotFn screenshot,
                           std::FILE* out, FrameFn frame)
    : e_(engine), script_(script), state_(state), clock_(clock), screenshot_(std::move(screenshot)), out_(out), frame_(std::move(frame)),
      expectations_(engine, state), ads_(engine) {}

// Walks the whole script without running anything, so a misspelt name in the last command is
// reported before the first one has an effect.
Step ScriptPlayer::check() const {
    for (const Command& c : script_.commands) {
        switch (c.kind) {
            case K::StateSet:
            case K::ExpectState:
                if (!state_.find(c.name))
                    return Outcome::failed(kExitBadInput, &c,
                                           "no shared-state member \"" + c.name + "\" (known: " + joined(state_.names()) + ")");
                break;
            case K::Screenshot:
                if (!screenshot_) return Outcome::failed(kExitBadInput, &c, "screenshot needs --render or a window");
                break;
            case K::Key:
                if (!keyNamed(c.name)) return Outcome::failed(kExitBadInput, &c, "unknown key \"" + c.name + "\" (" + kKeyNames + ")");
                break;
            default: break;
        }
    }
    return std::nullopt;
}

// Resolves object, component, operation and argument in that order, and each failed step is bad
// input with its own message. These lookups depend on the scene at that moment, which is why check
// cannot make them in advance.
Step ScriptPlayer::call(const Command& c) {
    GameObject* o = e_.find(c.name);
    if (!o) return Outcome::failed(kExitBadInput, &c, "no object at \"" + c.name + "\"");
    const MemberRef& ref = c.operation;
    Component* target = findComponent(*o, ref.type, ref.index);
    if (!target)
        return Outcome::failed(
            kExitBadInput, &c,
            "\"" + o->path() + "\" has no " + ref.type + " component" + (ref.index ? " #" + std::to_string(ref.index) : ""));
    const OperationInfo* op = target->typeInfo()->findOperation(ref.member);
    if (!op) {
        std::vector<std::string> known;
        // The operations that do exist are listed, so the message shows the right spelling.
        for (auto& x : target->typeInfo()->operations) known.push_back(x.name);
        return Outcome::failed(kExitBadInput, &c, ref.type + " has no operation \"" + ref.member + "\" (it has: " + joined(known) + ")");
    }
    Arg arg;
    std::string why;
    if (!bindArg(
            op->arg, c.arg, kScriptArgSyntax, ref.type + "." + ref.member, [&](const std::string& path) { return e_.find(path); }, arg,
            why))
        return Outcome::failed(kExitBadInput, &c, why);
    // A failure inside the operation is the game's own: logged, and the run goes on.
    e_.callOperation(*target, op->name, arg);
    return std::nullopt;
}

Step ScriptPlayer::scrub(const Command& c) {
    std::string why;
    std::optional<Vec2> centre = aimAt(e_, c, why);
    if (!centre) return Outcome::failed(kExitBadInput, &c, why);
    const int fps = clock_.fps();
    // The length is fixed up front from seconds and frame rate: 0.5 s at 60 fps is 30 moves. A
    // time that rounds to 0 frames moves nothing.
    const int64_t n = std::llround(c.number * fps);
    auto& input = *e_.services().input;
    for (int64_t k = 0; k < n; ++k) {
        // Frame 0 uses the aim just taken. Later frames look the object up again, and if it is
        // gone or has no screen point, the last known centre stays in use.
        if (k > 0 && e_.find(c.name))
            if (auto p = input.screenPointOf(e_, c.name)) centre = *p;  // follow it if it moves
        pointer_ = scrubPoint(*centre, k, fps);
        // The move is pushed before the frame runs, one move to each frame.
        input.push(PointerInput{PointerAction::Move, pointer_});
        if (Step s = frame_(c)) return s;
    }
    return std::nullopt;
}

Step ScriptPlayer::exec(const Command& c) {
    // The pointer goes to the command's object or point; one it cannot aim at is a bad script.
    auto aim = [&]() -> Step {
        std::string why;
        std::optional<Vec2> at = aimAt(e_, c, why);
        if (!at) return Outcome::failed(kExitBadInput, &c, why);
        pointer_ = *at;
        return std::nullopt;
    };
    // A failed aim returns before the push, so no event is sent and pointer_ keeps its old value.
    auto pointerTo = [&](PointerAction action) -> Step {
        if (Step s = aim()) return s;
        e_.services().input->push(PointerInput{action, pointer_});
        return std::nullopt;
    };
    // A count of zero or less runs no frame. An outcome from the session ends the loop early and
    // is handed on unchanged.
    auto frames = [&](int64_t n) -> Step {
        for (int64_t i = 0; i < n; ++i)
            if (Step s = frame_(c)) return s;
        return std::nullopt;
    };
    switch (c.kind) {
        case K::Seed: e_.random().setSeed(uint64_t(c.integer)); break;
        case K::Fps: clock_.setFps(int(c.integer)); break;
        // Replaces the service, so later network checks in the run get the answer the script
        // fixed.
        case K::Network: e_.services().network = std::make_unique<FixedNetworkCheck>(c.flag); break;
        case K::PrefSet: e_.prefs().setInt(c.name, int32_t(c.integer)); break;
        case K::PrefDel: e_.prefs().deleteKey(c.name); break;
        case K::PrefClear: e_.prefs().deleteAll(); break;
        case K::PrefFlush:
            // The line comes only once the store says the write is durable, and goes out at once (not
            // at the frame's end): whoever reads it may hold the run to it. A failure logs its own error.
            if (e_.prefs().flush()) {
                e_.log().write("stored settings flushed");
                e_.log().flush();
            }
            break;
        // check has made sure the member exists. A value that set refuses by throwing counts as
        // bad input.
        case K::StateSet: try { state_.find(c.name)->set(c.value);
            } catch (const std::exception& ex) {
                return Outcome::failed(kExitBadInput, &c, ex.what());
            }
            break;
        // The load happens right here rather than through a deferred request, so the next command
        // already meets the new scene. The flag is set even if the load then fails.
        case K::Load: loadedScene_ = true; return loadSceneNow(e_, c.name, &c, false);
        // Seconds become whole frames at the current rate: 0.25 s at 60 fps gives 15. A later
        // change of the rate does not alter waits already run.
        case K::Wait: return frames(std::llround(c.number * clock_.fps()));
        case K::Frames: return frames(c.integer);
        case K::TimeScale: e_.time().setTimeScale(float(c.number)); break;
        case K::AppPause: e_.setApplicationPaused(true); break;
        case K::AppResume: e_.setApplicationPaused(false); break;
        case K::Call: return call(c);
        case K::Key: {
            // Dereferenced without a test because check rejects unknown key names.
            Key k = *keyNamed(c.name);
            // The back key works even in runs without an input dispatch.
            if (k == Key::Escape || k == Key::Back) e_.services().backKeyDown = true;
            e_.services().input->keyDown(k);
            break;
        }
        case K::PointerDown: return pointerTo(PointerAction::Down);
        case K::PointerMove: return pointerTo(PointerAction::Move);
        // Releases at the last pointer position without aiming again, so an up after a move or a
        // scrub lands where that ended.
        case K::PointerUp: e_.services().input->push(PointerInput{PointerAction::Up, pointer_}); break;
        case K::Click:
            if (Step s = aim()) return s;
            e_.services().input->tap(pointer_);
            break;
        case K::Scrub: return scrub(c);
        case K::ExpectLog:
        case K::ExpectActive:
        case K::ExpectPref:
        case K::ExpectState:
        case K::ExpectScene:
            // A failed expectation has its own exit code, which lets a caller tell a game that
            // behaved differently from a script that could not run.
            if (std::optional<std::string> seen = expectations_.check(c)) return Outcome::failed(kExitExpectationFailed, &c, *seen);
            break;
        case K::AdsFill:
        case K::AdsFail:
        case K::AdsClose:
        case K::AdsWatch:
        case K::AdsOpen:
        case K::AnalyticsAnswer:
        case K::ExpectAd:
        case K::ExpectBanners:
        case K::ExpectAdRequest:
        case K::ExpectEvent:
        case K::ExpectAdRequests:
        case K::ExpectEvents:
            // Actions share the expectation code too: closing an ad when none is up fails the run
            // just as a wrong expectation does.
            if (std::string why = ads_.run(c); !why.empty()) return Outcome::failed(kExitExpectationFailed, &c, why);
            break;
        case K::Dump:
            std::fputs(dumpTree(e_, c.name).c_str(), out_);
            // Flushed at once, so a reader of the output has the whole tree before the next
            // command runs.
            std::fflush(out_);
            break;
        case K::Screenshot: {
            std::string why;
            if (!screenshot_(e_, c.name, why)) return Outcome::failed(kExitBadInput, &c, "the screenshot failed: " + why);
            break;
        }
    }
    return std::nullopt;
}

}  // namespace engine
