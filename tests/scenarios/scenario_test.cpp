/*
 * Runs the game headless through the fixture's run() and judges it from outside: by exit code, by
 * the text on both streams and by the settings file left in the save folder. Helper scripts and
 * broken scene files are written under the test's own `dir` before the run that reads them. The
 * exit codes asserted here are 0 for a completed run, 1 for an expectation that failed and 2 for
 * input the game could not use. Runs share state only through the save folder they are given, so a
 * test picks the same folder to continue and different ones to compare.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/desktop/sqlite_prefs.h"
#include "tests/support/scenario_fixture.h"

namespace fs = std::filesystem;

namespace {

using Result = testing_support::GameRun;
using testing_support::readWhole;

// Runs the game's executable as a player or CI would, capturing both streams.
class ScenarioTest : public testing_support::ScenarioFixture {
protected:
    ScenarioTest() : ScenarioFixture("scenario") {}

    // The stream is a temporary, destroyed at the end of its statement, so the text is flushed and
    // the file closed before the returned path reaches a run. A second call with the same name
    // overwrites the first script.
    std::string script(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        std::ofstream(p) << text;
        return p.string();
    }

    Result sandbox(const std::string& saveDir) {
        return run(
            {"--headless", "--scene", "Sandbox", "--script", TATTOO_SOURCE_DIR "/tests/scenarios/sandbox.script", "--save-dir", saveDir});
    }
};

TEST_F(ScenarioTest, SandboxRunsToTheEndAndTheStoreIsFlushedAtQuit) {
    Result r = sandbox((dir / "save").string());
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("dump: scene Sandbox, game time 0.000\nads on screen: none\nFloor [active]\n  + BoxCollider2D enabled\n"),
              std::string::npos)
        << r.out;
    // Sandbox.script dumps more than once: the whole scene at time 0.000 and here one object at
    // 1.500, so this also pins how far game time has moved.
    EXPECT_NE(r.out.find("dump Crate: scene Sandbox, game time 1.500\nads on screen: none\nCrate [active] tag=Machine\n"),
              std::string::npos)
        << r.out;
    // The leading newline ties Shelf to the start of a line, which makes it a root object in the
    // dump; Jar's indent shows it as the child that is off through its parent.
    EXPECT_NE(r.out.find("\nShelf [inactive]\n  Jar [inactive: a parent is off]\n    + BoxCollider2D enabled\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("    + BoxCollider2D disabled\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");

    engine::SqlitePrefs stored((dir / "save" / "settings.sqlite").string(), nullptr);
    // Comparing the whole map makes an unexpected extra key fail the test as well as a wrong
    // Visits.
    EXPECT_EQ(stored.all(), (std::map<std::string, int32_t>{{"Visits", 2}}));

    // The next run starts from what the last one left.
    Result again = run({"--headless", "--scene", "Sandbox", "--save-dir", (dir / "save").string(), "--script",
                        script("again.script", "expect pref Visits 2\npref clear\n")});
    // Exit code 0 here already proves that Visits was read back as 2, since a failed expectation
    // would give 1. The script's second line then empties the store.
    ASSERT_EQ(again.code, 0) << again.err;
    engine::SqlitePrefs cleared((dir / "save" / "settings.sqlite").string(), nullptr);
    EXPECT_TRUE(cleared.all().empty());
}

TEST_F(ScenarioTest, TheSameArgumentsPrintTheSameOutput) {
    // Two save folders, because a shared one would start the second run with the Visits the first
    // had stored.
    Result a = sandbox((dir / "a").string());
    Result b = sandbox((dir / "b").string());
    ASSERT_EQ(a.code, 0) << a.err;
    // Without this, two runs that printed nothing would count as equal.
    EXPECT_FALSE(a.out.empty());
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.err, b.err);
}

TEST_F(ScenarioTest, AFailedExpectationExitsOneNamingTheLine) {
    std::string file = script("fail.script", "# comment\nwait 0.5\nexpect active Shelf true\nexpect active Crate true\n");
    Result r = run({"--headless", "--scene", "Sandbox", "--script", file, "--save-dir", (dir / "save").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(file + ":3: expect active Shelf true: \"Shelf\" is inactive"), std::string::npos) << r.err;
}

TEST_F(ScenarioTest, BadInputExitsTwoWithAClearMessage) {
    // A data folder with one scene per kind of damage: a word where a size belongs, a trailing
    // comma on the second line, and an unknown component type. "Nowhere" below has neither a file
    // nor an entry in build.json.
    fs::create_directories(dir / "data" / "scenes");
    std::ofstream(dir / "data" / "scenes" / "build.json") << R"({"scenes": ["Bad", "Typo", "Unknown"]})";
    std::ofstream(dir / "data" / "scenes" / "Bad.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider2D", "size": "big"}]}]})";
    std::ofstream(dir / "data" / "scenes" / "Typo.json") << "{\"objects\": [\n  {\"name\": \"A\",}\n]}";
    std::ofstream(dir / "data" / "scenes" / "Unknown.json") << R"({"objects": [{"name": "A", "components": [{"type": "Sparkles"}]}]})";
    const std::string data = (dir / "data").string(), save = (dir / "save").string();

    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {{"--scene", "Bad"}, {"scenes/Bad.json: objects[0].components[0].size: expected"}},
        {{"--scene", "Typo"}, {"scenes/Typo.json: line 2, column"}},
        {{"--scene", "Unknown"}, {"scenes/Unknown.json: objects[0].components[0].type: unknown component type \"Sparkles\""}},
        {{"--scene", "Nowhere"}, {"scenes/Nowhere.json: cannot open the file"}},
        {{"--fps", "fast"}, {"--fps: expected a whole number", "usage: tattoo-studio"}},
        {{"--frobnicate"}, {"unknown option --frobnicate", "usage: tattoo-studio"}},
        {{"--script", script("bad.script", "wait 1\nwiat 2\n")}, {"bad.script:2: unknown command \"wiat\""}},
        {{"--script", script("long.script", "wait 1\nwait 3e17\n")}, {"long.script:2: wait: 3e17 is above 100000"}},
        {{"--script", script("fast.script", "timescale 1e39\n")}, {"fast.script:1: timescale: 1e39 is above 100"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--data", data, "--save-dir", save};
        // The case's own arguments follow the common ones, and the first of them labels a failure
        // below.
        args.insert(args.end(), c.args.begin(), c.args.end());
        Result r = run(args);
        EXPECT_EQ(r.code, 2) << c.args[0] << " " << r.err;
        for (auto& m : c.messages) EXPECT_NE(r.err.find(m), std::string::npos) << "want: " << m << "\n got: " << r.err;
    }
}

TEST_F(ScenarioTest, SecondsAloneRunsThatLongAndQuits) {
    // With no script to end the run, --seconds alone has to bring it to a normal quit.
    Result r = run({"--headless", "--scene", "Sandbox", "--seconds", "2", "--save-dir", (dir / "save").string(), "--network", "on"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "save" / "settings.sqlite"));
}

TEST_F(ScenarioTest, AnUnusableSaveFolderStillRuns) {
    // A regular file stands where the save path needs a folder, so dir/file/save cannot be
    // created.
    std::ofstream(dir / "file") << "not a folder";
    Result r = run({"--headless", "--scene", "Sandbox", "--seconds", "0.1", "--save-dir", (dir / "file" / "save").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    // The match stops at the bracket, leaving the reason printed inside it open.
    EXPECT_NE(r.err.find("error: the save folder " + (dir / "file" / "save").string() + " cannot be used ("), std::string::npos) << r.err;
}

}  // namespace
