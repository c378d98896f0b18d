#include "platform/runner/session.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <thread>

#include "platform/runner/ad_commands.h"
#include "platform/runner/script.h"
#include "platform/runner/state_registry.h"
#include "platform/core/engine.h"

namespace engine {

namespace {

using K = Command::Kind;
using Clock = std::chrono::steady_clock;

// How the run stops early: a code to return now, or the run's natural end.
struct Stop {
    int code;
};
struct Ended {
    std::string reason;
    bool bySignal = false;
};

// A load the game asked for that failed keeps the old scene and only logs;
// a scripted run must not go on as if nothing happened.
class LoadFailureWatch final : public LogSink {
public:
    void write(const LogEntry& e) override {
        if (e.level == LogEntry::Level::Error && message.empty() && e.text.rfind("scene load failed", 0) == 0) message = e.text;
    }
    std::string message;
};

// Scrubbing draws small circles, fast enough that every frame moves the pointer.
constexpr float kScrubRadius = 8;
constexpr double kScrubPeriod = 0.2;

bool isIndex(const std::string& s) {
    return !s.empty() && s.size() < 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string fixed3(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

bool sameValue(const std::string& seen, const std::string& want) {
    if (seen == want) return true;
    char* e1 = nullptr;
    char* e2 = nullptr;
    double a = std::strtod(seen.c_str(), &e1), b = std::strtod(want.c_str(), &e2);
    if (seen.empty() || want.empty() || *e1 || *e2) return false;
    return std::abs(a - b) <= 1e-6 * std::max({1.0, std::abs(a), std::abs(b)});
}

class Session {
public:
    Session(Engine& e, const Script* script, const SessionConfig& cfg)
        : e_(e), script_(script), cfg_(cfg), fps_(cfg.fps > 0 ? cfg.fps : 60), state_(cfg.state ? *cfg.state : noState_),
          watch_(std::make_shared<LoadFailureWatch>()) {
        e_.log().addSink(watch_);
    }
    ~Session() { e_.log().removeSink(watch_); }

    int run() {
        try {
            try {
                validate();
                const size_t n = script_ ? script_->commands.size() : 0;
                for (; pc_ < n && !command(pc_).advancesTime(); ++pc_) {
                    if (command(pc_).needsScene()) ensureScene(&command(pc_));
                    exec(command(pc_));
                }
                const Command* first = pc_ < n ? &command(pc_) : nullptr;
                ensureScene(first);
                frame(first);
                for (; pc_ < n; ++pc_) exec(command(pc_));
                if (!script_)
                    for (;;) frame(nullptr);
                return kExitOk;
            } catch (const Ended& end) {
                return endedEarly(end);
            }
        } catch (const Stop& s) {
            return s.code;
        } catch (const std::exception& ex) {
            std::fprintf(cfg_.err, "tattoo-studio: the run stopped: %s\n", ex.what());
            return kExitBadInput;
        }
    }

private:
    const Command& command(size_t i) const { return script_->commands[i]; }

    [[noreturn]] void fail(int code, const Command* c, const std::string& message) {
        if (c)
            std::fprintf(cfg_.err, "%s:%d: %s: %s\n", script_->file.c_str(), c->line, c->source.c_str(), message.c_str());
        else
            std::fprintf(cfg_.err, "tattoo-studio: %s\n", message.c_str());
        std::fflush(cfg_.err);
        throw Stop{code};
    }

    // What a script names that the engine can check before anything runs.
    void validate() {
        if (!script_) return;
        for (const Command& c : script_->commands) {
            switch (c.kind) {
                case K::StateSet:
                case K::ExpectState:
                    if (!state_.find(c.name)) {
                        std::string known;
                        for (auto& n : state_.names()) known += (known.empty() ? "" : ", ") + n;
                        fail(kExitBadInput, &c,
                             "no shared-state member \"" + c.name + "\" (known: " + (known.empty() ? "none" : known) + ")");
                    }
                    break;
                case K::Screenshot:
                    if (!cfg_.screenshot) fail(kExitBadInput, &c, "screenshot needs --render or a window");
                    break;
                case K::Key:
                    if (!keyNamed(c.name))
                        fail(kExitBadInput, &c, "unknown key \"" + c.name + "\" (escape, back, left, right, up, down, enter, space)");
                    break;
                default: break;
            }
        }
    }

    int endedEarly(const Ended& end) {
        if (!script_) return kExitOk;
        if (end.bySignal) {
            std::fprintf(cfg_.err, "tattoo-studio: stopped (%s) during %s line %d\n", end.reason.c_str(), script_->file.c_str(),
                         pc_ < script_->commands.size() ? command(pc_).line : 0);
            return kExitInterrupted;
        }
        for (size_t i = pc_; i < script_->commands.size(); ++i)
            if (command(i).isExpectation()) {
                const Command& c = command(i);
                std::fprintf(cfg_.err, "%s:%d: %s: not checked: the run ended first (%s)\n", script_->file.c_str(), c.line,
                             c.source.c_str(), end.reason.c_str());
                return kExitExpectationFailed;
            }
        return kExitOk;
    }

    void ensureScene(const Command* during) {
        if (sceneReady_) return;
        sceneReady_ = true;
        if (cfg_.loadStartScene) load(cfg_.startScene.empty() ? std::string("0") : cfg_.startScene, during, true);
    }

    void load(const std::string& which, const Command* c, bool start) {
        const Command* blame = start ? nullptr : c;
        std::string what = "\"" + which + "\"";
        if (start) {
            const auto& order = e_.scenes().buildOrder();
            size_t i = isIndex(which) ? size_t(std::stoul(which)) : order.size();
            what = "the start scene " + (i < order.size() ? "\"" + order[i] + "\" (build index " + which + ")" : what);
        }
        SceneLoadReport report;
        try {
            report = isIndex(which) ? e_.scenes().loadNow(std::stoi(which)) : e_.scenes().loadNow(which);
        } catch (const std::exception& ex) {
            fail(kExitBadInput, blame, "cannot load " + what + ": " + ex.what());
        }
        if (!report.problems.empty())
            fail(kExitBadInput, blame,
                 report.file + " has " + std::to_string(report.problems.size()) +
                     " scene-data problem(s); the first: " + report.problems.front());
    }

    // One frame; the start-up frame has a real step of 0.
    void frame(const Command* during) {
        if (cfg_.stop && *cfg_.stop) throw Ended{"a signal", true};
        if (e_.quitRequested()) throw Ended{"the game quit at game time " + fixed3(e_.time().gameTime())};
        double dt = 1.0 / fps_;
        if (!started_) {
            dt = 0;
            lastFrame_ = deadline_ = Clock::now();
        } else {
            if (cfg_.paced) {
                Clock::time_point now = Clock::now();
                deadline_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps_));
                if (now - deadline_ > std::chrono::milliseconds(250)) deadline_ = now;  // too far behind to catch up
                std::this_thread::sleep_until(deadline_);
            }
            // A measured step runs from one frame's start to the next, sleep included.
            Clock::time_point now = Clock::now();
            if (cfg_.measuredSteps) dt = std::clamp(std::chrono::duration<double>(now - lastFrame_).count(), 0.0, 0.25);
            lastFrame_ = now;
            if (cfg_.seconds && e_.time().realTime() + dt > *cfg_.seconds + 1e-9)
                throw Ended{"--seconds " + fixed3(*cfg_.seconds) + " ran out"};
        }
        started_ = true;
        e_.frame(dt);
        e_.services().input->clear();

        if (cfg_.strictSceneData) {
            if (!watch_->message.empty()) fail(kExitBadInput, during, watch_->message);
            const SceneLoadReport& r = e_.scenes().lastReport();
            if (!r.problems.empty())
                fail(kExitBadInput, during,
                     r.file + " has " + std::to_string(r.problems.size()) + " scene-data problem(s); the first: " + r.problems.front());
        }
    }

    void frames(int64_t n, const Command* c) {
        for (int64_t i = 0; i < n; ++i) frame(c);
    }

    Vec2 aim(const Command& c) {
        if (c.atPoint) return c.point;
        if (!e_.find(c.name)) fail(kExitBadInput, &c, "no object at \"" + c.name + "\"");
        std::optional<Vec2> p = e_.services().input->screenPointOf(e_, c.name);
        if (!p) fail(kExitBadInput, &c, "\"" + c.name + "\" is not on screen (inactive, or no camera or canvas places it)");
        return *p;
    }

    void pushPointer(PointerAction action, Vec2 at) {
        pointer_ = at;
        e_.services().input->push(PointerInput{action, at});
    }

    static std::optional<Key> keyNamed(std::string name) {
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        static const std::pair<const char*, Key> names[] = {{"escape", Key::Escape}, {"back", Key::Back},    {"left", Key::Left},
                                                            {"right", Key::Right},   {"up", Key::Up},        {"down", Key::Down},
                                                            {"enter", Key::Enter},   {"return", Key::Enter}, {"space", Key::Space}};
        for (auto& [n, k] : names)
            if (name == n) return k;
        return std::nullopt;
    }

    void call(const Command& c) {
        GameObject* o = e_.find(c.name);
        if (!o) fail(kExitBadInput, &c, "no object at \"" + c.name + "\"");
        size_t dot = c.member.rfind('.');
        std::string type = c.member.substr(0, dot), opName = c.member.substr(dot + 1);
        size_t index = 0;
        if (size_t hash = type.find('#'); hash != std::string::npos) {
            std::string n = type.substr(hash + 1);
            if (!isIndex(n)) fail(kExitBadInput, &c, "expected Type#N.Operation, found \"" + c.member + "\"");
            index = size_t(std::stoul(n));
            type = type.substr(0, hash);
        }
        Component* target = nullptr;
        size_t skip = index;
        for (auto& comp : o->components())
            if (comp->typeInfo() && comp->typeInfo()->name == type && skip-- == 0) {
                target = comp.get();
                break;
            }
        if (!target)
            fail(kExitBadInput, &c, "\"" + o->path() + "\" has no " + type + " component" + (index ? " #" + std::to_string(index) : ""));
        const OperationInfo* op = target->typeInfo()->findOperation(opName);
        if (!op) {
            std::string known;
            for (auto& x : target->typeInfo()->operations) known += (known.empty() ? "" : ", ") + x.name;
            fail(kExitBadInput, &c, type + " has no operation \"" + opName + "\" (it has: " + (known.empty() ? "none" : known) + ")");
        }
        const CallArg& a = c.arg;
        Arg arg;
        auto mismatch = [&](const char* need) { fail(kExitBadInput, &c, type + "." + opName + " " + need); };
        switch (op->arg) {
            case ArgKind::None:
                if (a.kind != CallArg::Kind::None) mismatch("takes no argument");
                break;
            case ArgKind::Int:
                if (a.kind != CallArg::Kind::Int || a.i < INT32_MIN || a.i > INT32_MAX) mismatch("needs a 32-bit whole number");
                arg = Arg::ofInt(int32_t(a.i));
                break;
            case ArgKind::Float:
                if (a.kind != CallArg::Kind::Int && a.kind != CallArg::Kind::Number) mismatch("needs a number");
                arg = Arg::ofFloat(float(a.f));
                break;
            case ArgKind::Bool:
                if (a.kind != CallArg::Kind::Bool) mismatch("needs true or false");
                arg = Arg::ofBool(a.b);
                break;
            case ArgKind::String:
                if (a.kind != CallArg::Kind::String) mismatch("needs a string (in quotes)");
                arg.kind = ArgKind::String;
                arg.s = a.s;
                break;
            case ArgKind::Object: {
                if (a.kind != CallArg::Kind::Object) mismatch("needs an object (@Path)");
                GameObject* x = e_.find(a.s);
                if (!x) fail(kExitBadInput, &c, "no object at \"" + a.s + "\"");
                arg.kind = ArgKind::Object;
                arg.object = x;
                break;
            }
        }
        // A failure inside the operation is the game's own: logged, and the run goes on.
        e_.callOperation(*target, op->name, arg);
    }

    void expectLog(const Command& c) {
        const auto& recent = e_.log().recent();
        for (const LogEntry& entry : recent)
            if (entry.serial >= logCursor_ && entry.text == c.name) {
                logCursor_ = entry.serial + 1;
                logMatchLine_ = c.line;
                return;
            }
        std::string seen;
        size_t shown = 0;
        for (auto it = recent.rbegin(); it != recent.rend() && it->serial >= logCursor_ && shown < 8; ++it, ++shown)
            seen = "\n    " + Log::format(*it) + seen;
        std::string since = logMatchLine_ ? "since line " + std::to_string(logMatchLine_) : std::string("in this run");
        fail(kExitExpectationFailed, &c,
             "not logged " + since + (seen.empty() ? "; nothing was logged" : "; the latest lines logged:" + seen));
    }

    void expect(const Command& c) {
        switch (c.kind) {
            case K::ExpectLog: expectLog(c); break;
            case K::ExpectActive: {
                GameObject* o = e_.find(c.name);
                if (!o) fail(kExitExpectationFailed, &c, "there is no object at \"" + c.name + "\"");
                if (o->activeInHierarchy() != c.flag)
                    fail(kExitExpectationFailed, &c,
                         "\"" + o->path() + "\" is " +
                             (o->activeInHierarchy() ? "active"
                              : o->activeSelf()      ? "inactive (a parent is off)"
                                                     : "inactive"));
                break;
            }
            case K::ExpectPref: {
                Prefs& p = e_.prefs();
                std::string seen = p.hasKey(c.name) ? std::to_string(p.getInt(c.name)) : "none";
                std::string want = c.flag ? "none" : std::to_string(c.integer);
                if (seen != want) fail(kExitExpectationFailed, &c, "the store has " + seen);
                break;
            }
            case K::ExpectState: {
                std::string seen = state_.find(c.name)->get();
                if (!sameValue(seen, c.value)) fail(kExitExpectationFailed, &c, c.name + " is \"" + seen + "\"");
                break;
            }
            case K::ExpectScene:
                if (e_.scenes().activeName() != c.name)
                    fail(kExitExpectationFailed, &c, "the open scene is \"" + e_.scenes().activeName() + "\"");
                break;
            default: break;
        }
    }

    static void dumpObject(const GameObject& o, int depth, std::string& out) {
        std::string pad(size_t(depth) * 2, ' ');
        out += pad + o.name() + " [" + (o.activeInHierarchy() ? "active" : o.activeSelf() ? "inactive: a parent is off" : "inactive") + "]";
        if (!o.tag().empty()) out += " tag=" + o.tag();
        out += "\n";
        for (auto& c : o.components())
            out +=
                pad + "  + " + (c->typeInfo() ? c->typeInfo()->name : std::string("?")) + (c->enabled() ? " enabled" : " disabled") + "\n";
        for (auto& child : o.children())
            if (!child->destroyRequested()) dumpObject(*child, depth + 1, out);
    }

    void dump(const Command& c) {
        std::string out = "dump" + (c.name.empty() ? std::string() : " " + c.name) + ": scene " + e_.scenes().activeName() +
                          ", game time " + fixed3(e_.time().gameTime()) + "\n";
        if (c.name.empty()) {
            for (auto& r : e_.roots())
                if (!r->destroyRequested()) dumpObject(*r, 0, out);
        } else if (GameObject* o = e_.find(c.name)) {
            dumpObject(*o, 0, out);
        } else {
            out += "(no object at \"" + c.name + "\")\n";
        }
        std::fputs(out.c_str(), cfg_.out);
        std::fflush(cfg_.out);
    }

    void exec(const Command& c) {
        switch (c.kind) {
            case K::Seed: e_.random().setSeed(uint64_t(c.integer)); break;
            case K::Fps: fps_ = int(c.integer); break;
            case K::Network: e_.services().network = std::make_unique<FixedNetworkCheck>(c.flag); break;
            case K::PrefSet: e_.prefs().setInt(c.name, int32_t(c.integer)); break;
            case K::PrefDel: e_.prefs().deleteKey(c.name); break;
            case K::PrefClear: e_.prefs().deleteAll(); break;
            case K::PrefFlush:
                // The line comes only once the store says the write is durable; a failure logs its own error.
                if (e_.prefs().flush()) e_.log().write("stored settings flushed");
                break;
            case K::StateSet: try { state_.find(c.name)->set(c.value);
                } catch (const std::exception& ex) {
                    fail(kExitBadInput, &c, ex.what());
                }
                break;
            case K::Load:
                sceneReady_ = true;
                load(c.name, &c, false);
                break;
            case K::Wait: frames(std::llround(c.number * fps_), &c); break;
            case K::Frames: frames(c.integer, &c); break;
            case K::TimeScale: e_.time().setTimeScale(float(c.number)); break;
            case K::AppPause: e_.setApplicationPaused(true); break;
            case K::AppResume: e_.setApplicationPaused(false); break;
            case K::Call: call(c); break;
            case K::Key: {
                Key k = *keyNamed(c.name);
                // The back key works even in runs without an input dispatch.
                if (k == Key::Escape || k == Key::Back) e_.services().backKeyDown = true;
                e_.services().input->keyDown(k);
                break;
            }
            case K::PointerDown: pushPointer(PointerAction::Down, aim(c)); break;
            case K::PointerMove: pushPointer(PointerAction::Move, aim(c)); break;
            case K::PointerUp: pushPointer(PointerAction::Up, pointer_); break;
            case K::Click: {
                pointer_ = aim(c);
                e_.services().input->tap(pointer_);
                break;
            }
            case K::Scrub: {
                Vec2 centre = aim(c);
                int64_t n = std::llround(c.number * fps_);
                int perCircle = std::max(4, int(std::lround(kScrubPeriod * fps_)));
                auto& input = *e_.services().input;
                for (int64_t k = 0; k < n; ++k) {
                    if (k > 0 && e_.find(c.name))
                        if (auto p = input.screenPointOf(e_, c.name)) centre = *p;  // follow it if it moves
                    double angle = 2 * std::numbers::pi * double(k % perCircle) / perCircle;
                    Vec2 at = centre + Vec2(float(std::cos(angle)), float(std::sin(angle))) * kScrubRadius;
                    pushPointer(PointerAction::Move, at);
                    frame(&c);
                }
                break;
            }
            case K::ExpectLog:
            case K::ExpectActive:
            case K::ExpectPref:
            case K::ExpectState:
            case K::ExpectScene: expect(c); break;
            case K::AdsFill:
            case K::AdsFail:
            case K::AdsClose:
            case K::AdsWatch:
            case K::AnalyticsAnswer:
            case K::ExpectAd:
            case K::ExpectAdRequest:
            case K::ExpectEvent:
            case K::ExpectAdRequests:
            case K::ExpectEvents:
                if (std::string why = ads_.run(c); !why.empty()) fail(kExitExpectationFailed, &c, why);
                break;
            case K::Dump: dump(c); break;
            case K::Screenshot: {
                std::string why;
                if (!cfg_.screenshot(e_, c.name, why)) fail(kExitBadInput, &c, "the screenshot failed: " + why);
                break;
            }
        }
    }

    Engine& e_;
    const Script* script_;
    const SessionConfig& cfg_;
    int fps_;
    const StateRegistry noState_;  // a run of a game without shared state
    const StateRegistry& state_;
    std::shared_ptr<LoadFailureWatch> watch_;
    size_t pc_ = 0;
    bool sceneReady_ = false;
    bool started_ = false;
    uint64_t logCursor_ = 0;
    AdCommands ads_{e_};
    int logMatchLine_ = 0;
    Vec2 pointer_;
    Clock::time_point lastFrame_, deadline_;
};

}  // namespace

int runSession(Engine& engine, const Script* script, const SessionConfig& config) {
    Session s(engine, script, config);
    return s.run();
}

}  // namespace engine
