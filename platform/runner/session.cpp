#include "platform/runner/session.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/script/script.h"
#include "platform/script/state_registry.h"
#include "platform/time/frame_clock.h"

namespace engine {

// One run: the frames, the checks that end it, and the script's commands in
// their order (those before the first wait before the start-up frame, the
// start scene just before the first command that needs it).
class Session {
public:
    Session(Engine& e, const Script* script, const SessionConfig& cfg)
        : e_(e), script_(script), cfg_(cfg), clock_({cfg.fps, cfg.paced, cfg.measuredSteps}) {
        if (script_)
            player_ = std::make_unique<ScriptPlayer>(e_, *script_, cfg.state ? *cfg.state : noState_, clock_, cfg.screenshot, cfg.out,
                                                     [this](const Command& c) { return frame(&c); });
    }

    int run() {
        try {
            Step s = play();
            return s ? report(*s) : kExitOk;
        } catch (const std::exception& ex) {
            std::fprintf(cfg_.err, "tattoo-studio: the run stopped: %s\n", ex.what());
            return kExitBadInput;
        }
    }

    // One frame at a time (SessionDriver), without a script: the start scene
    // (once, here or by loadDriven before), the start-up frame, then a frame
    // of the given real time per call.
    std::optional<int> loadDriven() {
        return driven([&] { return ensureScene(); });
    }
    std::optional<int> startDriven() {
        return driven([&]() -> Step {
            if (Step s = ensureScene()) return s;
            return frame(nullptr);
        });
    }
    std::optional<int> stepDriven(double realSeconds) {
        return driven([&] { return frame(nullptr, realSeconds); });
    }

private:
    template <class F>
    std::optional<int> driven(F&& f) {
        try {
            if (Step s = f()) return report(*s);
            return std::nullopt;
        } catch (const std::exception& ex) {
            std::fprintf(cfg_.err, "tattoo-studio: the run stopped: %s\n", ex.what());
            return int(kExitBadInput);
        }
    }

    size_t count() const { return script_ ? script_->commands.size() : 0; }
    const Command& command(size_t i) const { return script_->commands[i]; }

    Step play() {
        if (player_)
            if (Step s = player_->check()) return s;
        for (; pc_ < count() && !command(pc_).advancesTime(); ++pc_) {
            if (command(pc_).needsScene())
                if (Step s = ensureScene()) return s;
            if (Step s = player_->exec(command(pc_))) return s;
        }
        if (Step s = ensureScene()) return s;
        if (Step s = frame(pc_ < count() ? &command(pc_) : nullptr)) return s;
        for (; pc_ < count(); ++pc_)
            if (Step s = player_->exec(command(pc_))) return s;
        if (!script_)
            for (;;)
                if (Step s = frame(nullptr)) return s;
        return std::nullopt;
    }

    Step ensureScene() {
        if (sceneReady_ || (player_ && player_->loadedScene())) return std::nullopt;
        sceneReady_ = true;
        if (!cfg_.loadStartScene) return std::nullopt;
        return loadSceneNow(e_, cfg_.startScene.empty() ? std::string("0") : cfg_.startScene, nullptr, true);
    }

    // One frame; the start-up frame has a real step of 0. A caller that keeps
    // the time (SessionDriver) gives the real step.
    Step frame(const Command* during, std::optional<double> realStep = std::nullopt) {
        if (cfg_.stop && *cfg_.stop) return Outcome::ended("a signal", true);
        if (e_.quitRequested()) return Outcome::ended("the game quit at game time " + secondsText(e_.time().gameTime()));
        double dt = realStep ? clock_.given(*realStep) : clock_.next();
        if (started_ && cfg_.seconds && e_.time().realTime() + dt > *cfg_.seconds + 1e-9)
            return Outcome::ended("--seconds " + secondsText(*cfg_.seconds) + " ran out");
        started_ = true;
        e_.frame(dt);
        e_.services().input->clear();

        if (cfg_.strictSceneData) {
            // A load the game asked for that failed keeps the old scene; a checked run must not go on as if nothing happened.
            if (!e_.scenes().failedLoad().empty()) return Outcome::failed(kExitBadInput, during, e_.scenes().failedLoad());
            if (Step s = checkSceneData(e_.scenes().lastReport(), during)) return s;
        }
        return std::nullopt;
    }

    // Says why the run stopped early and what that means for its exit code.
    int report(const Outcome& o) {
        e_.log().flush();  // what the run logged comes before why it stopped
        if (o.kind == Outcome::Kind::Failed) {
            if (o.command)
                std::fprintf(cfg_.err, "%s:%d: %s: %s\n", script_->file.c_str(), o.command->line, o.command->source.c_str(),
                             o.message.c_str());
            else
                std::fprintf(cfg_.err, "tattoo-studio: %s\n", o.message.c_str());
            std::fflush(cfg_.err);
            return o.code;
        }
        if (!script_) return kExitOk;
        if (o.bySignal) {
            std::fprintf(cfg_.err, "tattoo-studio: stopped (%s) during %s line %d\n", o.message.c_str(), script_->file.c_str(),
                         pc_ < count() ? command(pc_).line : 0);
            return kExitInterrupted;
        }
        for (size_t i = pc_; i < count(); ++i)
            if (command(i).isExpectation()) {
                const Command& c = command(i);
                std::fprintf(cfg_.err, "%s:%d: %s: not checked: the run ended first (%s)\n", script_->file.c_str(), c.line,
                             c.source.c_str(), o.message.c_str());
                return kExitExpectationFailed;
            }
        return kExitOk;
    }

    Engine& e_;
    const Script* script_;
    const SessionConfig& cfg_;
    FrameClock clock_;
    const StateRegistry noState_;  // a game without shared state
    std::unique_ptr<ScriptPlayer> player_;
    size_t pc_ = 0;
    bool sceneReady_ = false;
    bool started_ = false;
};

SessionDriver::SessionDriver(Engine& engine, const SessionConfig& config) : session_(std::make_unique<Session>(engine, nullptr, config)) {}
SessionDriver::~SessionDriver() = default;
std::optional<int> SessionDriver::loadStartScene() { return session_->loadDriven(); }
std::optional<int> SessionDriver::start() { return session_->startDriven(); }
std::optional<int> SessionDriver::step(double realSeconds) { return session_->stepDriven(realSeconds); }

int runSession(Engine& engine, const Script* script, const SessionConfig& config) {
    Session s(engine, script, config);
    return s.run();
}

}  // namespace engine
