/*
 * Checks the path from a command line to a finished run: flags are parsed into options, and
 * runMain joins them with a GameSetup that brings the components, platform, hooks and shared
 * state. The run tests write a tiny data folder, or name a scene that cannot load, then call
 * runMain in this process and judge it by its exit code, its save folder and what the ready hook
 * and the fake platform recorded. The hook runs before the scene loads, so it can record a seed's
 * first number even in a run that then fails.
 */
#include "platform/runner/runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/desktop/desktop_platform.h"
#include "platform/desktop/system_services.h"
#include "platform/script/state_registry.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

TEST(RunOptions, ParsesEveryFlag) {
    // Values are given both ways, as the next argument and after an equals sign, since the parser
    // has to take either.
    RunOptions o = parseRunOptions({"--headless",
                                    "--scene",
                                    "GamePlay",
                                    "--script",
                                    "a.script",
                                    "--seed",
                                    "42",
                                    "--fps=30",
                                    "--save-dir",
                                    "/tmp/s",
                                    "--network",
                                    "off",
                                    "--seconds",
                                    "2.5",
                                    "--data",
                                    "/d",
                                    "--autoplay",
                                    "--fullscreen",
                                    "--width",
                                    "800",
                                    "--height",
                                    "600",
                                    "--render",
                                    "--screenshot",
                                    "shot.png",
                                    "--state",
                                    "LevelMode=FreeMode",
                                    "--state=LevelNumber=3",
                                    "--analytics",
                                    "unavailable",
                                    "--renderer",
                                    "software"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "GamePlay");
    EXPECT_EQ(o.scriptFile, "a.script");
    EXPECT_EQ(o.seed, std::optional<uint64_t>(42));
    // The seed is optional, so that a run can tell a missing flag from a chosen number: the run
    // tests below expect a fresh seed with a window and seed 1 when headless.
    EXPECT_FALSE(parseRunOptions({}).seed);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.saveDir, "/tmp/s");
    EXPECT_EQ(o.network, std::optional<bool>(false));
    EXPECT_EQ(o.seconds, std::optional<double>(2.5));
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_TRUE(o.autoplay && o.fullscreen && o.render);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_EQ(o.renderer, "software");
    EXPECT_EQ(parseRunOptions({}).renderer, "auto");
    EXPECT_FALSE(o.analyticsAvailable);
    EXPECT_TRUE(parseRunOptions({}).analyticsAvailable);
    using Member = std::pair<std::string, std::string>;
    // Each value is split at its equals sign into name and text, and repeated flags add up in the
    // order given. The text is not converted here: "3" is still a string.
    EXPECT_EQ(o.state, (std::vector<Member>{{"LevelMode", "FreeMode"}, {"LevelNumber", "3"}}));
    EXPECT_EQ(parseRunOptions({}).dataDir.empty(), false);
}

TEST(RunOptions, RejectsWhatItCannotUse) {
    // Each row is a command line with one fault: an unknown flag, a stray word, a number out of
    // range or with text after it, a missing or empty value, a value on a plain switch, or a state
    // member without a name or an equals sign.
    const std::vector<std::vector<std::string>> bad = {
        {"--frobnicate"},         {"stray"},
        {"--fps", "0"},           {"--fps", "60fps"},
        {"--seed", "-1"},         {"--seconds", "-2"},
        {"--network", "maybe"},   {"--scene"},
        {"--headless=yes"},       {"--width", "0"},
        {"--save-dir", ""},       {"--state", "LevelMode"},
        {"--state", "=x"},        {"--analytics", "off"},
        {"--renderer", "vulkan"},
    };
    for (auto& args : bad) EXPECT_THROW(parseRunOptions(args), UsageError) << args[0];
}

void registerNothing(ComponentRegistry&) {}

// Takes the arguments by value because argv points into the strings' own writable buffers, which
// must outlive the call to runMain. The first argument is the program name, as in a real main.
int runWith(const GameSetup& game, std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return runMain(int(argv.size()), argv.data(), game);
}

// A window back end plugs in through the platform without touching the runner.
class FakeWindow : public FrameStage {
public:
    // The counter belongs to the platform, because the stage itself is handed away through a
    // unique_ptr and the test keeps no pointer to it.
    explicit FakeWindow(int& draws) : draws_(draws) {}
    void draw(Engine&) override { ++draws_; }

private:
    int& draws_;
};

// The desktop with a fake window in place of the module's.
class FakeWindowPlatform : public DesktopPlatform {
public:
    FakeWindowPlatform() : DesktopPlatform("") {}
    // Keeps a copy of the options and a count of calls, so a test can check after the run whether
    // a window was asked for and with what settings.
    std::unique_ptr<FrameStage> makeStage(Engine&, const RunOptions& o) override {
        ++stagesMade;
        seen = o;
        return std::make_unique<FakeWindow>(draws);
    }
    int stagesMade = 0, draws = 0;
    RunOptions seen;
};

TEST(RunPlatform, AWindowPlugsInAndItsRunLogsToTheSaveFolder) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folders.
    fs::path dir = fs::temp_directory_path() / ("runner-test-" + std::to_string(::getpid()));
    fs::create_directories(dir / "data" / "scenes");
    std::ofstream(dir / "data" / "scenes" / "build.json") << R"({"scenes": ["Empty"]})";
    std::ofstream(dir / "data" / "scenes" / "Empty.json") << R"({"objects": [{"name": "Nothing"}]})";

    GameSetup game;
    game.registerComponents = registerNothing;
    auto platform = std::make_shared<FakeWindowPlatform>();
    game.platform = platform;
    bool linksAreReal = false;
    uint32_t firstDraw = 0;
    int readyCalls = 0;
    std::string saveFolder;
    // The engine is reached only through this hook, so whatever the test checks later is copied
    // into locals here. The log line records the number of root objects at this moment.
    game.hooks.onEngineReady = [&](Engine& e, const RunOptions&) {
        ++readyCalls;
        linksAreReal = dynamic_cast<SystemLinkOpener*>(e.services().links.get()) != nullptr;
        firstDraw = e.random().next();
        saveFolder = e.saveFolder();
        e.log().write("ready before the scene: " + std::to_string(e.roots().size()));
    };
    std::string save = (dir / "save").string(), data = (dir / "data").string();
    // 0.05 seconds at 100 frames a second is about five frames; the check below asks for two
    // draws, which leaves room for a slow machine.
    int code = runWith(game, {"tattoo-studio", "--save-dir", save, "--data", data, "--width", "640", "--seconds", "0.05", "--fps", "100"});

    EXPECT_EQ(code, 0);
    EXPECT_EQ(readyCalls, 1);
    EXPECT_EQ(platform->seen.width, 640);
    EXPECT_TRUE(linksAreReal);
    EXPECT_EQ(saveFolder, save) << "the engine's config carries the save folder";
    EXPECT_GE(platform->draws, 2);
    EXPECT_NE(firstDraw, Random(1).next()) << "a window run without --seed takes a fresh one";
    const std::string text = testing_support::readWhole(dir / "save" / "log.txt");
    // Both time columns are zero and the root count is 0, which shows that the hook ran before the
    // clock moved and before the scene made its object.
    EXPECT_NE(text.find("0.000\t0.000\tready before the scene: 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("repeats this run)"), std::string::npos) << text;

    // With --seed the window run repeats that seed.
    game.hooks.onEngineReady = [&](Engine& e, const RunOptions&) { firstDraw = e.random().next(); };
    EXPECT_EQ(runWith(game, {"tattoo-studio", "--save-dir", save, "--data", data, "--width", "640", "--seconds", "0.05", "--fps", "100",
                             "--seed", "7"}),
              0);
    // Equal only if the engine's generator starts from seed 7 and nothing has drawn from it before
    // the hook.
    EXPECT_EQ(firstDraw, Random(7).next());
    EXPECT_TRUE(fs::exists(dir / "save" / "settings.sqlite"));
    fs::remove_all(dir);
}

TEST(RunPlatform, HeadlessRunsMakeNoWindow) {
    GameSetup game;
    game.registerComponents = registerNothing;
    auto platform = std::make_shared<FakeWindowPlatform>();
    game.platform = platform;
    uint32_t firstDraw = 0;
    game.hooks.onEngineReady = [&](Engine& e, const RunOptions&) { firstDraw = e.random().next(); };
    fs::path save = fs::temp_directory_path() / ("runner-headless-" + std::to_string(::getpid()));
    // Sandbox needs BoxCollider2D, not registered here.
    EXPECT_EQ(runWith(game, {"tattoo-studio", "--headless", "--scene", "Sandbox", "--seconds", "0.05", "--save-dir", save.string()}), 2);
    EXPECT_EQ(platform->stagesMade, 0);
    // The hook's number is there although the run ended with code 2, as the hook comes before the
    // scene load that fails.
    EXPECT_EQ(firstDraw, Random(1).next()) << "headless runs keep seed 1";
    fs::remove_all(save);
}

// The game's shared state reaches --state only through the setup main hands down.
TEST(RunHooks, StateComesFromTheSetup) {
    fs::path dir = fs::temp_directory_path() / ("runner-state-" + std::to_string(::getpid()));
    fs::create_directories(dir / "data" / "scenes");
    std::ofstream(dir / "data" / "scenes" / "build.json") << R"({"scenes": ["Empty"]})";
    std::ofstream(dir / "data" / "scenes" / "Empty.json") << R"({"objects": []})";
    GameSetup game;
    game.registerComponents = registerNothing;
    int32_t level = 0;
    StateRegistry state;
    state.addInt("LevelNumber", level);
    const std::vector<std::string> args = {
        "tattoo-studio",         "--headless", "--seconds",    "0", "--data", (dir / "data").string(), "--save-dir",
        (dir / "save").string(), "--state",    "LevelNumber=7"};
    // The same arguments are used twice, and only the setup differs: without a registry
    // LevelNumber is an unknown name, which ends the run with code 2.
    EXPECT_EQ(runWith(game, args), 2) << "no registry: no member";
    game.state = &state;
    EXPECT_EQ(runWith(game, args), 0);
    // The registry was given the variable itself, so the 7 from the command line lands directly in
    // level, even in a run of zero seconds.
    EXPECT_EQ(level, 7);
    EXPECT_FALSE(fs::exists(dir / "save" / "settings.sqlite")) << "a setup without a platform keeps its settings in memory";
    fs::remove_all(dir);
}

}  // namespace
