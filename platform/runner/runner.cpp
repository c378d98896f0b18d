/*
 * Turns a command line into a running game and an exit code. PreparedRun::prepare reads the
 * options, holds the save folder, then makes the engine and the stage; after that either play runs
 * the whole session, or a caller drives it with loadStartScene, start and step. Both ways end in
 * finish, which takes the last screenshot and shuts the engine down once. Parts owns everything
 * the run needs, and its declaration order decides the order of teardown. The signal handlers and
 * the session share only the flag gStop.
 */
#include "platform/runner/runner.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/runner/platform.h"
#include "platform/runner/session.h"
#include "platform/script/script.h"
#include "platform/script/state_registry.h"
#include "platform/storage/save_folder.h"

namespace engine {

namespace {

// The handler does nothing but set this, since little else is allowed inside a signal handler. The
// session polls it through SessionConfig::stop.
volatile std::sig_atomic_t gStop = 0;
void onStopSignal(int) { gStop = 1; }

// Holds the save folder for the whole run: two copies writing one store each
// write their own values over the other's. The lock goes with the process,
// however it ends. -1 and why when another copy holds it; a folder that takes
// no locks (some network folders) is used without one.
int lockSaveFolder(const std::string& folder, bool& heldByAnother) {
    heldByAnother = false;
    const std::string path = folder + "/studio.lock";
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor, which would
    // hold the lock after the game has ended.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    // LOCK_NB returns at once instead of waiting for the other copy to quit.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Only EWOULDBLOCK means another holder; other errors mean the folder takes no locks, and
        // the run goes on. errno is read before close, which may change it.
        heldByAnother = errno == EWOULDBLOCK;
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads a decimal number and accepts it only if the whole text was used, so "60fps" is refused
// because end stops at the "f". errno is cleared first because strtoll sets it on overflow but
// does not reset it on success.
int64_t wholeNumber(const std::string& flag, const std::string& v, int64_t min, int64_t max) {
    char* end = nullptr;
    errno = 0;
    long long n = std::strtoll(v.c_str(), &end, 10);
    if (v.empty() || *end || errno == ERANGE || n < min || n > max)
        throw UsageError(flag + ": expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", found \"" + v +
                         "\"");
    return n;
}

// The finite check is needed because strtod also accepts "inf" and "nan", and turns a number too
// large, such as 1e999, into infinity. Zero is allowed.
double seconds(const std::string& flag, const std::string& v) {
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    if (v.empty() || *end || !std::isfinite(d) || d < 0) throw UsageError(flag + ": expected seconds (0 or more), found \"" + v + "\"");
    return d;
}

}  // namespace

const char* usageText() {
    return "usage: tattoo-studio [options]\n"
           "  --headless           no window; the log goes to standard output\n"
           "  --scene NAME|INDEX   the scene to start with (default: build index 0)\n"
           "  --script FILE        run a scenario script (see docs/engine.md)\n"
           "  --seed N             random seed (default: 1 headless or with a script, fresh in a window)\n"
           "  --fps N              frames per second of a headless run (default 60)\n"
           "  --seconds S          run S seconds of real time, then quit\n"
           "  --save-dir DIR       where settings.sqlite, log.txt, ad-requests.jsonl and events.jsonl live\n"
           "                       (default $XDG_DATA_HOME/tattoo-studio or ~/.local/share/tattoo-studio)\n"
           "  --network on|off     answer network checks with this instead of asking the machine\n"
           "  --analytics available|unavailable\n"
           "                       what the analytics client's readiness check answers (available)\n"
           "  --data DIR           the game's data folder (default $TATTOO_DATA or the source tree's data/)\n"
           "  --state MEMBER=VALUE set a member of the game's shared state before start (LevelMode=FreeMode)\n"
           "  --autoplay           let the built-in player play\n"
           "  --fullscreen, --width N, --height N   window size\n"
           "  --renderer software|gl|auto\n"
           "                       how a window is drawn (auto: GL with a graphics device, else software)\n"
           "  --render             draw even when headless (for screenshots)\n"
           "  --screenshot FILE    save what is on screen at the end of the run\n"
           "  --help               this text\n"
           "exit codes: 0 fine, 1 an expectation failed, 2 bad script, argument or scene data,\n"
           "  3 the save folder is in use by another copy of the game, 130 stopped by SIGINT or SIGTERM\n";
}

// Goes through the arguments once, left to right. A repeated option replaces its earlier value,
// except --state, which adds to a list. A bad argument throws UsageError, which readCommandLine
// turns into a message and an exit code.
RunOptions parseRunOptions(const std::vector<std::string>& args) {
    RunOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Splits at the first "=" only, so --state=LevelMode=FreeMode gives the flag --state and
        // the value LevelMode=FreeMode. Arguments without a leading "--" are left whole.
        if (size_t eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        // Moves i past the argument it takes, so a branch must call it exactly once. The next
        // argument is taken even when it starts with a dash: "--seed -1" reads -1, which the range
        // check then refuses.
        auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= args.size()) throw UsageError(flag + " needs a value");
            return args[++i];
        };
        static const std::pair<const char*, bool RunOptions::*> switches[] = {{"--headless", &RunOptions::headless},
                                                                              {"--help", &RunOptions::help},
                                                                              {"-h", &RunOptions::help},
                                                                              {"--autoplay", &RunOptions::autoplay},
                                                                              {"--fullscreen", &RunOptions::fullscreen},
                                                                              {"--render", &RunOptions::render}};
        bool matched = false;
        for (auto& [name, member] : switches)
            if (flag == name) {
                if (inlineValue) throw UsageError(flag + " takes no value");
                o.*member = matched = true;
            }
        // A switch is finished here; without this it would fall through to the "unknown option"
        // error.
        if (matched) continue;

        if (flag == "--scene") {
            o.scene = value();
            if (o.scene.empty()) throw UsageError("--scene needs a scene name or build index");
        } else if (flag == "--script")
            o.scriptFile = value();
        else if (flag == "--seed")
            o.seed = uint64_t(wholeNumber(flag, value(), 0, INT64_MAX));
        else if (flag == "--fps")
            o.fps = int(wholeNumber(flag, value(), 1, kMaxFps));
        else if (flag == "--save-dir") {
            o.saveDir = value();
            if (o.saveDir.empty()) throw UsageError("--save-dir needs a folder");
        } else if (flag == "--analytics") {
            std::string v = value();
            if (v != "available" && v != "unavailable")
                throw UsageError("--analytics: expected available or unavailable, found \"" + v + "\"");
            o.analyticsAvailable = v == "available";
        } else if (flag == "--network") {
            std::string v = value();
            if (v != "on" && v != "off") throw UsageError("--network: expected on or off, found \"" + v + "\"");
            o.network = v == "on";
        } else if (flag == "--seconds")
            o.seconds = seconds(flag, value());
        else if (flag == "--data") {
            o.dataDir = value();
            if (o.dataDir.empty()) throw UsageError("--data needs a folder");
        } else if (flag == "--state") {
            std::string v = value();
            size_t eq = v.find('=');
            // An empty member name is refused, but an empty value is not: "Name=" passes on an
            // empty string.
            if (eq == std::string::npos || eq == 0) throw UsageError("--state: expected MEMBER=VALUE, found \"" + v + "\"");
            o.state.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (flag == "--width")
            o.width = int(wholeNumber(flag, value(), 1, 16384));
        else if (flag == "--height")
            o.height = int(wholeNumber(flag, value(), 1, 16384));
        else if (flag == "--renderer") {
            o.renderer = value();
            if (o.renderer != "software" && o.renderer != "gl" && o.renderer != "auto")
                throw UsageError("--renderer: expected software, gl or auto, found \"" + o.renderer + "\"");
        } else if (flag == "--screenshot") {
            o.screenshot = value();
            if (o.screenshot.empty()) throw UsageError("--screenshot needs a file name");
        } else if (flag.rfind("-", 0) == 0)
            throw UsageError("unknown option " + flag);
        else
            throw UsageError("unexpected argument \"" + flag + "\"");
    }
    // --data wins over the environment, and an empty TATTOO_DATA counts as unset. The last resort
    // is a path fixed when the program was built.
    if (o.dataDir.empty()) {
        const char* env = std::getenv("TATTOO_DATA");
        o.dataDir = env && env[0] ? env : TATTOO_SOURCE_DIR "/data";
    }
    return o;
}

struct PreparedRun::Parts {
    // Held by reference, so the caller's GameSetup has to outlive the run.
    const GameSetup& game;
    std::shared_ptr<Platform> platform;  // first in, last out: the stage's code may be the platform's module
    RunOptions o;
    std::optional<Script> script;
    std::unique_ptr<Engine> e;
    std::unique_ptr<FrameStage> stage;
    std::unique_ptr<InputSystem> input;  // after the stage, gone before it
    SessionConfig cfg;
    std::unique_ptr<SessionDriver> driver;
    bool windowed = false;  // a window a player sees (not an offscreen --render target)
    bool finished = false;
    bool saveFolderUsable = false;
    int saveFolderLock = -1;
    explicit Parts(const GameSetup& g) : game(g), platform(g.platform ? g.platform : std::make_shared<Platform>()) {}
    ~Parts() {
        // Closing the descriptor gives up the lock. It happens after finish has flushed the
        // settings, since ~PreparedRun calls finish before it lets go of Parts.
        if (saveFolderLock >= 0) ::close(saveFolderLock);
    }

    bool readCommandLine(int argc, char** argv, int& code);
    bool holdSaveFolder(int& code);
    void setUpEngine();
    void setUpStage();
    SessionConfig sessionConfig() const;
};

// The options, the script and --state, before anything is made; false and an exit code when the run is over.
bool PreparedRun::Parts::readCommandLine(int argc, char** argv, int& code) {
    try {
        // Skips the program name; with argc 0 the range is empty rather than starting past its
        // end.
        o = parseRunOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    } catch (const UsageError& e) {
        std::fprintf(stderr, "tattoo-studio: %s\n\n%s", e.what(), usageText());
        code = kExitBadInput;
        return false;
    }
    if (o.help) {
        // The code is left as prepare set it, kExitOk, so asking for help ends the run without an
        // error.
        std::fputs(usageText(), stdout);
        return false;
    }
    if (!o.scriptFile.empty()) {
        try {
            script = loadScript(o.scriptFile);
        } catch (const ScriptError& e) {
            std::fprintf(stderr, "tattoo-studio: %s\n", e.what());
            code = kExitBadInput;
            return false;
        }
    }
    for (auto& [member, value] : o.state) {
        // An unknown member and a game without shared state both give null here, and both end in
        // the same message as a value the member refuses.
        const StateRegistry::Member* m = game.state ? game.state->find(member) : nullptr;
        try {
            if (!m) throw std::invalid_argument("the game has no shared state member \"" + member + "\"");
            m->set(value);
        } catch (const std::invalid_argument& ex) {
            std::fprintf(stderr, "tattoo-studio: --state %s=%s: %s\n", member.c_str(), value.c_str(), ex.what());
            code = kExitBadInput;
            return false;
        }
    }
    return true;
}

// The save folder, made and held for the run (it is known before the engine
// is made, so the engine's config carries it); false when another copy of the
// game holds it.
bool PreparedRun::Parts::holdSaveFolder(int& code) {
    if (o.saveDir.empty()) o.saveDir = defaultSaveFolder();
    std::string why;
    saveFolderUsable = makeFolders(o.saveDir, why);
    // An unusable folder does not end the run: setUpEngine gives the engine an empty save folder
    // and clears the option after opening the store.
    if (!saveFolderUsable) return true;
    bool heldByAnother = false;
    saveFolderLock = lockSaveFolder(o.saveDir, heldByAnother);
    // Also reached with a lock of -1, when the folder takes no locks.
    if (!heldByAnother) return true;
    const std::string text = "The studio is already open: another copy of the game is using the save folder " + o.saveDir +
                             ". Close it first, or start this one with another --save-dir.";
    std::fprintf(stderr, "tattoo-studio: %s\n", text.c_str());
    // There is no engine yet at this point, so showProblem has to manage without one.
    if (!o.headless) platform->showProblem(text);
    code = kExitSaveFolderInUse;
    return false;
}

// The engine, with the platform's services and store and the game's components.
void PreparedRun::Parts::setUpEngine() {
    // Without --seed the engine starts from 1, which makes headless and scripted runs repeat;
    // setUpStage replaces it for a player in a window.
    e = std::make_unique<Engine>(EngineConfig{o.dataDir, o.seed.value_or(1), saveFolderUsable ? o.saveDir : std::string()});
    e->log().addSink(std::make_shared<StreamLogSink>(stdout, stderr));
    if (game.registerComponents) game.registerComponents(e->registry());

    Services& services = e->services();
    services.network = o.network ? std::make_unique<FixedNetworkCheck>(*o.network) : platform->networkCheck();
    services.png = platform->pngCodec();
    // Captures its own shared pointer and not this, so the platform lives at least as long as the
    // function does.
    services.utcSeconds = [platform = platform] { return platform->utcSeconds(); };
    // A folder that cannot be used leaves a store in memory and an error in the log.
    e->setPrefs(platform->openStore(o.saveDir, e->log()));
    // Cleared only after openStore has had the path that was asked for. setUpStage then sees an
    // empty folder and opens no log file.
    if (!saveFolderUsable) o.saveDir.clear();
}

// The window (or offscreen target), input, links, the log file and the seed of a run a player sees.
void PreparedRun::Parts::setUpStage() {
    if (!o.headless || o.render) stage = platform->makeStage(*e, o);
    // An offscreen target from --headless --render is a stage but not a window, so it gets
    // recorded links, no log file and no fresh seed.
    windowed = stage && !o.headless;
    // The engine gets a plain pointer while Parts keeps ownership, so finish has to remove the
    // stage before it is destroyed.
    if (stage) e->addStage(stage.get());
    // After the stage, which queues device input in its own dispatch step.
    input = std::make_unique<InputSystem>(*e, *e->services().input);
    e->services().links = windowed ? platform->linkOpener(e->log()) : std::make_unique<RecordingLinkOpener>(&e->log());
    e->services().pictures = platform->pictureRaster();
    if (windowed && !o.saveDir.empty()) {
        auto file = std::make_shared<FileLogSink>(o.saveDir + "/log.txt", platform->logFileBytes());
        if (file->ok())
            e->log().addSink(file);
        else
            e->log().error("the game log " + o.saveDir + "/log.txt cannot be written; it goes to standard output only");
    }
    // A player in a window meets a different customer each start; headless and scripted runs repeat.
    if (windowed && !script && !o.seed) {
        // 63 bits, so the logged number is one --seed accepts.
        uint64_t fresh = ((uint64_t(std::random_device{}()) << 32) ^ std::random_device{}()) & uint64_t(INT64_MAX);
        // Set before prepare loads the build order and before the start scene, so the logged
        // number covers the choices made from there on.
        e->random().setSeed(fresh);
        e->log().write("seed " + std::to_string(fresh) + " (--seed " + std::to_string(fresh) + " repeats this run)");
    }
}

SessionConfig PreparedRun::Parts::sessionConfig() const {
    SessionConfig cfg;
    cfg.fps = o.fps;
    cfg.seconds = o.seconds;
    cfg.startScene = o.scene;
    // Paced with a window, or headless with neither a script nor --seconds, where the run would
    // otherwise spin until stopped. A headless run with a script or --seconds is not paced.
    cfg.paced = windowed || (!script && !o.seconds);
    cfg.measuredSteps = windowed && !script;
    // Lenient only for a player in a window without a script; headless and scripted runs are
    // strict about scene data.
    cfg.strictSceneData = !windowed || script.has_value();
    // Without a stage the function stays empty, which tells the session that there is nothing to
    // take a picture of.
    if (stage)
        cfg.screenshot = [platform = platform](Engine& e, const std::string& file, std::string& why) {
            return platform->screenshot(e, file, why);
        };
    cfg.stop = &gStop;
    cfg.state = game.state;
    return cfg;
}

PreparedRun::PreparedRun(std::unique_ptr<Parts> parts) : p_(std::move(parts)) {}

PreparedRun::~PreparedRun() {
    // Covers a run dropped before its end, such as one prepared and never played, so the engine is
    // still shut down and the settings flushed.
    if (p_ && !p_->finished) finish(kExitOk);
}

Engine& PreparedRun::engine() { return *p_->e; }
const RunOptions& PreparedRun::options() const { return p_->o; }

// Returns a run ready to play, or null with the exit code in code. The steps depend on their
// order: options name the save folder, the folder goes into the engine's config, and the stage
// needs the engine.
std::unique_ptr<PreparedRun> PreparedRun::prepare(int argc, char** argv, const GameSetup& game, int& code) {
    code = kExitOk;
    auto parts = std::make_unique<Parts>(game);
    // A refusal here comes before the engine exists, so there is nothing to finish; the failures
    // further down go through finish.
    if (!parts->readCommandLine(argc, argv, code) || !parts->holdSaveFolder(code)) return nullptr;
    std::unique_ptr<PreparedRun> run(new PreparedRun(std::move(parts)));
    Parts& r = *run->p_;
    r.setUpEngine();
    r.setUpStage();
    // Runs once the stage and services are in place, so the hook can replace or wrap them, and
    // before scene data is read.
    if (game.hooks.onEngineReady) game.hooks.onEngineReady(*r.e, r.o);

    // Can only be checked now: a window may have been asked for and not made.
    if (!r.o.screenshot.empty() && !r.stage) {
        std::fprintf(stderr, "tattoo-studio: --screenshot needs --render or a window\n");
        code = run->finish(kExitBadInput);
        return nullptr;
    }
    try {
        r.e->scenes().loadBuildOrder();
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "tattoo-studio: cannot read the build order in %s: %s\n", r.o.dataDir.c_str(), ex.what());
        code = run->finish(kExitBadInput);
        return nullptr;
    }
    // Taken last because it depends on the stage, the script and whether there is a window.
    r.cfg = r.sessionConfig();
    return run;
}

int PreparedRun::play() {
    Parts& r = *p_;
    if (!r.windowed && !r.script && !r.o.seconds)
        std::fprintf(stderr, "tattoo-studio: running headless%s; Ctrl-C quits\n", r.o.headless ? "" : " (this build has no window)");
    // Cleared before the handlers go in, so a stop left from an earlier run in this process does
    // not end this one at once.
    gStop = 0;
    // The handlers stay to the end of the process: a signal during the final
    // flush or the teardown after it only asks for what is already under
    // way, and a scripted run still ends as a stopped one.
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    int code = runSession(*r.e, r.script ? &*r.script : nullptr, r.cfg);
    code = finish(code);
    // Only a scripted run that had no other problem reports the interruption; a failed expectation
    // keeps its own code, and stopping an unscripted run is a normal end.
    if (gStop && code == kExitOk && r.script) code = kExitInterrupted;
    return code;
}

// An empty result means the run goes on; a value is the exit code, and the run is then finished.
// After that, further calls return kExitOk, not the earlier code, so the caller has to keep the
// first one.
std::optional<int> PreparedRun::loadStartScene() {
    Parts& r = *p_;
    if (r.finished) return kExitOk;
    if (!r.driver) {
        if (r.script) {
            std::fprintf(stderr, "tattoo-studio: a script runs only in one piece (play)\n");
            return finish(kExitBadInput);
        }
        gStop = 0;
        // Made once and kept: start comes through here again and carries on with the same driver.
        r.driver = std::make_unique<SessionDriver>(*r.e, r.cfg);
    }
    if (std::optional<int> code = r.driver->loadStartScene()) return finish(*code);
    return std::nullopt;
}

std::optional<int> PreparedRun::start() {
    if (std::optional<int> code = loadStartScene()) return code;
    if (std::optional<int> code = p_->driver->start()) return finish(*code);
    return std::nullopt;
}

std::optional<int> PreparedRun::step(double realSeconds) {
    Parts& r = *p_;
    // Does nothing before loadStartScene or start has made the driver, or after the run has
    // finished.
    if (r.finished || !r.driver) return kExitOk;
    if (std::optional<int> code = r.driver->step(realSeconds)) return finish(*code);
    return std::nullopt;
}

// Ends the run once and returns the exit code, which a failed screenshot can change. A second call
// does no work and hands back the code it was given, so the destructor may call it after play.
int PreparedRun::finish(int code) {
    Parts& r = *p_;
    if (r.finished) return code;
    r.finished = true;
    // Taken first, while the scene and the stage still exist, and skipped when the run has already
    // failed.
    if (code == kExitOk && !r.o.screenshot.empty()) {
        std::string why;
        if (!r.platform->screenshot(*r.e, r.o.screenshot, why)) {
            std::fprintf(stderr, "tattoo-studio: --screenshot %s failed: %s\n", r.o.screenshot.c_str(), why.c_str());
            code = kExitBadInput;
        }
    }
    // The driver was made with a reference to the engine, so it goes before the engine shuts down.
    r.driver.reset();
    r.e->shutdown();
    // Flushed after shutdown so that settings written while the game closes are kept; the log
    // comes next, so it includes messages from both steps.
    r.e->prefs().flush();
    r.e->log().flush();
    if (r.stage) r.e->removeStage(r.stage.get());
    return code;
}

int runMain(int argc, char** argv, const GameSetup& game) {
    int code = kExitOk;
    std::unique_ptr<PreparedRun> run = PreparedRun::prepare(argc, argv, game, code);
    // When prepare returns null it has already set code, as for --help or a bad argument.
    return run ? run->play() : code;
}

}  // namespace engine
