/*
 * Checks how a session plays a script against an engine: which commands run before the first
 * frame, how waits move the clock, how expectations fail and which exit code ends the run. The
 * fixture writes small scenes to a temporary folder, registers a talking component and runs script
 * text with both output streams caught in strings. Components answer through the engine's log,
 * which scripts search with "expect log" and tests read directly. Tests that need several runs
 * call SetUp again for a new engine, since a run leaves its clock, log, settings and scene behind.
 * The last test drives SessionDriver step by step instead of through runSession.
 */
#include "platform/runner/session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/script/script.h"
#include "platform/script/state_registry.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Shared between the state registry, which writes it for "state set", and the Speaker, which logs
// it on start. It outlives each engine, so SetUp has to put it back to 0.
int32_t gLevel = 0;

// Says things on a schedule, so a script has something to expect.
class Speaker : public Component {
public:
    // Defaults for a Speaker whose scene data gives no values, as in Room; Hall's Porter overrides
    // both.
    std::string greeting = "hello";
    float delay = 5;

    void Say() { engine().log().write(greeting); }
    void Count(int n) { engine().log().write("count " + std::to_string(n)); }
    void Hide() { gameObject().setActive(false); }
    void Fail() { throw std::runtime_error("boom"); }
    void Quit() { engine().requestQuit(); }
    void GoTo(const std::string& scene) { engine().scenes().requestLoad(scene); }

    // These names are what scene files and "call" commands use. The order of the operations also
    // shows in the message for an unknown operation, which a test below compares word for word.
    static void describe(Describe<Speaker>& d) {
        d.field("greeting", &Speaker::greeting)
            .field("delay", &Speaker::delay)
            .operation("Say", &Speaker::Say)
            .operation("Count", &Speaker::Count)
            .operation("Hide", &Speaker::Hide)
            .operation("Fail", &Speaker::Fail)
            .operation("Quit", &Speaker::Quit)
            .operation("GoTo", &Speaker::GoTo);
    }

protected:
    // Puts the state and a stored setting into one line, so a test can tell from the log what was
    // already set when the component started. The greeting follows after the delay, 5 seconds by
    // default.
    void onStart() override {
        engine().log().write("level " + std::to_string(gLevel) + ", coins " + std::to_string(engine().prefs().getInt("Coins")));
        invoke("Say", delay);
    }
    // Writes one line for each frame in which the key reads as down, so counting the lines counts
    // the frames.
    void onUpdate() override {
        if (engine().services().backKeyDown) engine().log().write("back");
    }
};

// Records what the input queue holds when the frame's input stage runs.
class QueueSpy : public FrameStage {
public:
    // Stores an entry for a frame without input too, so that the index in frames is the number of
    // the frame. Taking the records leaves the queue empty for the next frame.
    void dispatchInput(Engine& e) override {
        std::vector<InputRecord> records;
        e.services().input->takeAll(records);
        frames.push_back(records);
    }
    std::vector<std::vector<InputRecord>> frames;
};

class SessionTest : public ::testing::Test {
protected:
    // Also called by hand inside tests: it replaces the engine and writes the scene files again,
    // so pointers into the old engine's log must not be used afterwards.
    void SetUp() override {
        gLevel = 0;
        state.addInt("LevelNumber", gLevel);
        data = fs::temp_directory_path() / ("session-test-" + std::to_string(::getpid()));
        fs::create_directories(data / "scenes");
        // Room comes first and is the scene a run opens when nothing else is chosen. Broken is
        // written below but is not part of this order.
        write("scenes/build.json", R"({"scenes": ["Room", "Hall"]})");
        write("scenes/Room.json", R"({"objects": [
            {"name": "Host", "components": [{"type": "Speaker"}, {"type": "BoxCollider2D"}],
             "children": [{"name": "Hat", "active": false}]}]})");
        write("scenes/Hall.json",
              R"({"objects": [{"name": "Porter", "components": [{"type": "Speaker", "greeting": "welcome", "delay": 1}]}]})");
        write("scenes/Broken.json", R"({"objects": [{"name": "X", "components": [{"type": "NoSuchThing"}]}]})");
        e = std::make_unique<Engine>(EngineConfig{data.string(), 1});
        // The types must be registered before a scene is loaded, because the loader reports a type
        // name it does not know as a scene-data problem.
        e->registry().add<Speaker>("Speaker");
        e->registry().add<BoxCollider2D>("BoxCollider2D");
        e->scenes().loadBuildOrder();
    }
    void TearDown() override { fs::remove_all(data); }

    void write(const std::string& rel, const std::string& text) { std::ofstream(data / rel) << text; }

    // Takes the config by value, since it fills in the streams and the state registry itself; a
    // caller sets only what its case is about, such as the seconds or the start scene.
    int run(const std::string& text, SessionConfig cfg = {}) {
        Script script = parseScript(text, "t.script");
        char* outBuf = nullptr;
        char* errBuf = nullptr;
        size_t outLen = 0, errLen = 0;
        cfg.out = open_memstream(&outBuf, &outLen);
        cfg.err = open_memstream(&errBuf, &errLen);
        cfg.state = &state;
        int code = runSession(*e, &script, cfg);
        // A memory stream's buffer and length are only sure to be up to date after a flush or
        // close, so both streams are closed before the text is copied. The buffers then belong to
        // the caller and have to be freed.
        std::fclose(cfg.out);
        std::fclose(cfg.err);
        out.assign(outBuf, outLen);
        err.assign(errBuf, errLen);
        std::free(outBuf);
        std::free(errBuf);
        return code;
    }

    // Compares the whole text, not a part of it, and gives the first match among the recent
    // entries, or null if there is none.
    const LogEntry* logged(const std::string& text) const {
        for (auto& entry : e->log().recent())
            if (entry.text == text) return &entry;
        return nullptr;
    }

    fs::path data;
    StateRegistry state;
    std::unique_ptr<Engine> e;
    std::string out, err;
};

TEST_F(SessionTest, StartUpIsAtGameTimeZeroAndWaitsAdvanceTheClockExactly) {
    ASSERT_EQ(run("wait 5\nexpect log \"hello\"\n"), kExitOk) << err;
    const LogEntry* start = logged("level 0, coins 0");
    const LogEntry* hello = logged("hello");
    ASSERT_TRUE(start && hello);
    EXPECT_EQ(start->gameTime, 0.0);
    EXPECT_NEAR(hello->gameTime, 5.0, 1e-9);
    EXPECT_NEAR(e->time().gameTime(), 5.0, 1e-9);
    EXPECT_EQ(e->time().frameCount(), 301);  // the start-up frame and 300 steps of 1/60
}

TEST_F(SessionTest, CommandsBeforeTheFirstWaitRunBeforeAnyComponentStarts) {
    // "frames 0" adds no step of its own but makes the start-up frame happen, so the Speaker
    // starts with the 3 and the 40 already in place.
    ASSERT_EQ(run("state set LevelNumber 3\npref set Coins 40\nexpect state LevelNumber 3\nframes 0\nexpect log \"level 3, coins 40\"\n"),
              kExitOk)
        << err;
    EXPECT_EQ(gLevel, 3);
}

TEST_F(SessionTest, APreFrameLoadChoosesTheStartScene) {
    // Porter's delay is 1 second, so "wait 1" is just long enough for its greeting.
    ASSERT_EQ(run("load Hall\nexpect scene Hall\nwait 1\nexpect log \"welcome\"\n"), kExitOk) << err;
    EXPECT_EQ(logged("hello"), nullptr);
}

TEST_F(SessionTest, ExpectLogOnlyMatchesLinesAfterThePreviousMatch) {
    EXPECT_EQ(run("call Host Speaker.Say\nexpect log \"hello\"\nexpect log \"hello\"\n"), kExitExpectationFailed);
    EXPECT_NE(err.find("t.script:3: expect log \"hello\": not logged since line 2"), std::string::npos) << err;
}

TEST_F(SessionTest, FailedExpectationsNameTheLineAndWhatWasSeen) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"expect active Host/Hat true", "t.script:1: expect active Host/Hat true: \"Host/Hat\" is inactive"},
        {"call Host Speaker.Hide\nexpect active Host true", "t.script:2: expect active Host true: \"Host\" is inactive"},
        {"pref set Coins 5\nexpect pref Coins 6", "t.script:2: expect pref Coins 6: the store has 5"},
        {"expect pref Gems 1", "t.script:1: expect pref Gems 1: the store has none"},
        {"expect state LevelNumber 4", "t.script:1: expect state LevelNumber 4: LevelNumber is \"0\""},
        {"expect scene Hall", "t.script:1: expect scene Hall: the open scene is \"Room\""},
        {"wait 1\nexpect log \"goodbye\"", "t.script:2: expect log \"goodbye\": not logged in this run; the latest lines logged:"},
        {"expect active Nobody false", "t.script:1: expect active Nobody false: there is no object at \"Nobody\""},
        // A run whose setup added no ad network or analytics client (as here).
        {"ads fill house-a", "t.script:1: ads fill house-a: this run has no ad network"},
        {"analytics unavailable", "t.script:1: analytics unavailable: this run has no analytics client"},
    };
    for (const Case& c : cases) {
        // A new engine for each case, so that a hidden Host or stored Coins cannot change the
        // result of the next one.
        SetUp();
        EXPECT_EQ(run(c.script), kExitExpectationFailed) << c.script;
        // rfind with position 0 can match only at the very start, so this tests a prefix. More
        // text may follow, such as the list of latest log lines.
        EXPECT_EQ(err.rfind(c.message, 0), 0u) << "for: " << c.script << "\n got: " << err;
    }
}

TEST_F(SessionTest, CallPassesArgumentsAndRejectsWhatDoesNotFit) {
    ASSERT_EQ(run("call Host Speaker.Count 7\nexpect log \"count 7\"\ncall Host Speaker.Fail\nframes 1\n"), kExitOk) << err;
    // A failing operation is the game's problem: logged, and the run goes on.
    bool failureLogged = false;
    // The loop gathers with |= over all entries, because other lines may be logged before or after
    // the error.
    for (auto& entry : e->log().recent())
        failureLogged |= entry.level == LogEntry::Level::Error && entry.text.find("boom") != std::string::npos;
    EXPECT_TRUE(failureLogged);

    struct Case {
        const char* script;
        const char* message;
    };
    // These are mistakes in the script, so they end with the bad-input code and not with the one
    // for a failed expectation. Component numbers count from zero: Host has a single Speaker,
    // which makes #1 one too many.
    const Case bad[] = {
        {"call Nobody Speaker.Say", "no object at \"Nobody\""},
        {"call Host Speaker#1.Say", "\"Host\" has no Speaker component #1"},
        {"call Host Speaker.Shout", "Speaker has no operation \"Shout\" (it has: Say, Count, Hide, Fail, Quit, GoTo)"},
        {"call Host Speaker.Count", "Speaker.Count needs a 32-bit whole number"},
        {"call Host Speaker.Count 1.5", "Speaker.Count needs a 32-bit whole number"},
        {"call Host Speaker.Say 1", "Speaker.Say takes no argument"},
        {"call Host Speaker.GoTo 3", "Speaker.GoTo needs a string (in quotes)"},
    };
    for (const Case& c : bad) {
        SetUp();
        EXPECT_EQ(run(c.script), kExitBadInput) << c.script;
        EXPECT_NE(err.find(c.message), std::string::npos) << "for: " << c.script << "\n got: " << err;
    }
}

TEST_F(SessionTest, ScriptProblemsFoundBeforeAnythingRuns) {
    EXPECT_EQ(run("pref set Coins 1\nstate set Lives 3\n"), kExitBadInput);
    EXPECT_NE(err.find("t.script:2: state set Lives 3: no shared-state member \"Lives\" (known: LevelNumber)"), std::string::npos) << err;
    EXPECT_FALSE(e->prefs().hasKey("Coins"));  // nothing ran

    SetUp();
    EXPECT_EQ(run("screenshot shot.png"), kExitBadInput);
    EXPECT_NE(err.find("screenshot needs --render or a window"), std::string::npos) << err;

    SetUp();
    EXPECT_EQ(run("key f13"), kExitBadInput);
    SetUp();
    EXPECT_EQ(run("state set LevelNumber three"), kExitBadInput);
    EXPECT_NE(err.find("expected a 32-bit whole number"), std::string::npos) << err;
}

TEST_F(SessionTest, SceneDataProblemsStopTheRun) {
    EXPECT_EQ(run("load Broken"), kExitBadInput);
    EXPECT_NE(err.find("t.script:1: load Broken: scenes/Broken.json has 1 scene-data problem(s); the first: scenes/Broken.json: "
                       "objects[0].components[0].type: unknown component type \"NoSuchThing\""),
              std::string::npos)
        << err;

    // The same when the game itself asks for the scene during a frame.
    SetUp();
    EXPECT_EQ(run("call Host Speaker.GoTo \"Broken\"\nframes 2\n"), kExitBadInput);
    EXPECT_NE(err.find("t.script:2: frames 2: scenes/Broken.json has 1 scene-data problem(s)"), std::string::npos) << err;

    SetUp();
    EXPECT_EQ(run("call Host Speaker.GoTo \"Missing\"\nframes 2\n"), kExitBadInput);
    EXPECT_NE(err.find("scene load failed"), std::string::npos) << err;

    SetUp();
    SessionConfig cfg;
    // A start scene given as a number is looked up as a build index. The build order holds two
    // scenes, 0 and 1, so 7 does not exist.
    cfg.startScene = "7";
    EXPECT_EQ(run("frames 1", cfg), kExitBadInput);
    EXPECT_NE(err.find("cannot load the start scene \"7\": no scene with build index 7"), std::string::npos) << err;
}

TEST_F(SessionTest, ARunCutShortWithExpectationsLeftFails) {
    SessionConfig cfg;
    cfg.seconds = 2;
    EXPECT_EQ(run("wait 1\nwait 5\nexpect log \"hello\"\n", cfg), kExitExpectationFailed);
    EXPECT_NE(err.find("t.script:3: expect log \"hello\": not checked: the run ended first (--seconds 2.000 ran out)"), std::string::npos)
        << err;
    EXPECT_NEAR(e->time().realTime(), 2.0, 1e-9);

    SetUp();
    // The game quits by itself here and no expectation is left in the script, so the run counts as
    // a success. The two frames are the start-up frame and the one step of "frames 1".
    EXPECT_EQ(run("frames 1\ncall Host Speaker.Quit\nwait 3\ndump\n"), kExitOk) << err;
    EXPECT_EQ(e->time().frameCount(), 2);  // nothing runs after the game quits
}

TEST_F(SessionTest, TheBackKeyIsDownForOneFrame) {
    // Three frames follow the key press, so a key that stayed down would log "back" more than
    // once.
    ASSERT_EQ(run("frames 1\nkey escape\nframes 3\n"), kExitOk) << err;
    int backs = 0;
    for (auto& entry : e->log().recent()) backs += entry.text == "back";
    EXPECT_EQ(backs, 1);
}

TEST_F(SessionTest, PointerCommandsQueueInputForTheNextFrame) {
    QueueSpy spy;
    e->addStage(&spy);
    // Only Host has a place on the screen, at (100, 200); the pointer checks below measure from
    // that point.
    e->services().input->setScreenPointOf([](Engine&, std::string_view path) -> std::optional<Vec2> {
        if (path == "Host") return Vec2{100, 200};
        return std::nullopt;
    });
    ASSERT_EQ(run("click Host\nframes 1\npointer down Host\nscrub Host 0.1\npointer up\nframes 1\n"), kExitOk) << err;
    // The spy is a local and the engine outlives it, so the stage has to be taken out before the
    // test ends or the engine is replaced.
    e->removeStage(&spy);
    // Start-up frame: the click; then one frame; then six scrub frames (down + first move in the first).
    ASSERT_EQ(spy.frames.size(), 1u + 1 + 6 + 1);
    ASSERT_EQ(spy.frames[0].size(), 2u);
    EXPECT_EQ(spy.frames[0][0].pointer.action, PointerAction::Down);
    EXPECT_EQ(spy.frames[0][1].pointer.action, PointerAction::Up);
    EXPECT_TRUE(spy.frames[1].empty());
    EXPECT_EQ(spy.frames[2].front().pointer.action, PointerAction::Down);
    // A scrub of 0.1 seconds is six frames of 1/60, here frames 2 to 7. The last record of each is
    // a move that stays 8 away from Host's point but differs from the move before it.
    for (size_t f = 2; f < 8; ++f) {
        const PointerInput& move = spy.frames[f].back().pointer;
        EXPECT_EQ(move.action, PointerAction::Move);
        Vec2 d = move.position - Vec2{100, 200};
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 8.0, 1e-3);
        if (f > 2) {
            EXPECT_FALSE(move.position == spy.frames[f - 1].back().pointer.position);  // it moves every frame
        }
    }
    // The release was queued after the scrub, so it arrives in the one frame that "frames 1" adds,
    // the ninth in all.
    EXPECT_EQ(spy.frames[8].front().pointer.action, PointerAction::Up);

    SetUp();
    EXPECT_EQ(run("click Host/Hat"), kExitBadInput);
    EXPECT_NE(err.find("\"Host/Hat\" is not on screen"), std::string::npos) << err;
}

TEST_F(SessionTest, DumpShowsTheTreeWithActiveAndEnabledFlags) {
    ASSERT_EQ(run("dump\n"), kExitOk) << err;
    // The whole output is compared, so spacing and order count: an object's components come before
    // its children, a child is indented by two spaces, and an inactive object is listed too.
    EXPECT_EQ(out,
              "dump: scene Room, game time 0.000\n"
              "ads on screen: none\n"
              "Host [active]\n"
              "  + Speaker enabled\n"
              "  + BoxCollider2D enabled\n"
              "  Hat [inactive]\n");
}

// A host that owns the loop may load the start scene in a call of its own:
// the frames that follow are the same as when start() loads it.
TEST_F(SessionTest, ADrivenRunLoadsItsStartSceneOnceWhetherOrNotThatComesFirst) {
    for (bool loadFirst : {false, true}) {
        SCOPED_TRACE(loadFirst ? "loadStartScene, then start" : "start alone");
        // The driver works on the engine it is given and is local to the loop body, so it is gone
        // before the next pass replaces that engine.
        SetUp();
        SessionConfig cfg;
        // The driver is used without the run helper here, so the test supplies the error stream
        // and closes it itself; a temporary file vanishes when closed.
        cfg.err = std::tmpfile();
        SessionDriver driver(*e, cfg);
        if (loadFirst) {
            ASSERT_EQ(driver.loadStartScene(), std::nullopt);
            EXPECT_NE(e->find("Host"), nullptr);
            EXPECT_EQ(e->time().frameCount(), 0);
            EXPECT_EQ(logged("level 0, coins 0"), nullptr);  // nothing has started before the start-up frame
            // Loading a second time must succeed and change nothing; the count of start lines
            // below would show a scene that had started twice.
            ASSERT_EQ(driver.loadStartScene(), std::nullopt);
        }
        ASSERT_EQ(driver.start(), std::nullopt);
        ASSERT_EQ(driver.step(5.0 / 60), std::nullopt);
        int starts = 0;
        for (auto& entry : e->log().recent()) starts += entry.text == "level 0, coins 0";
        EXPECT_EQ(starts, 1);
        ASSERT_NE(logged("level 0, coins 0"), nullptr);
        EXPECT_EQ(logged("level 0, coins 0")->gameTime, 0.0);
        // One start-up frame and one step. The step covers 5/60 of a second, but it stays a single
        // frame and is not split into five.
        EXPECT_EQ(e->time().frameCount(), 2);
        std::fclose(cfg.err);
    }

    SetUp();
    SessionConfig cfg;
    cfg.startScene = "Broken";
    cfg.err = std::tmpfile();
    SessionDriver driver(*e, cfg);
    // The failure comes back as an exit code from the load itself, so a host can stop before it
    // calls start.
    EXPECT_EQ(driver.loadStartScene(), std::optional<int>(kExitBadInput));
    std::fclose(cfg.err);
}

}  // namespace
