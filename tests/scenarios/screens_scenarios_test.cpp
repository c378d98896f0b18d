/*
 * Plays scripted sessions of the game through the fixture, then checks what they left in the save
 * folder: settings, ad requests, analytics events and gallery files. A play returns the exit code,
 * and the printed text stays in `out` for checks on log order. Where a test plays twice, the
 * second run starts from the first one's files, so the first is asserted to succeed before the
 * second begins.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/desktop/sqlite_prefs.h"
#include "tests/support/png_decode.h"
#include "tests/support/scenario_fixture.h"

namespace fs = std::filesystem;

namespace {

// The screens around the studio, played through the game's own executable
// from its first scene (build index 0), as a player starts it.
class ScreensScenario : public testing_support::ScenarioFixture {
protected:
    ScreensScenario() : ScenarioFixture("screens") {}

    // `extra` goes after the script argument, for switches such as --autoplay that only some
    // sessions need.
    int play(const std::string& scriptName, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--script", scenarioFile(scriptName)};
        args.insert(args.end(), extra.begin(), extra.end());
        return playHeadless(std::move(args));
    }
    // How many ad requests of this run and earlier ones carried the text.
    int requestsWith(const std::string& text) {
        std::istringstream lines(testing_support::readWhole(dir / "save" / "ad-requests.jsonl"));
        int n = 0;
        // The comparison adds 0 or 1, so this counts lines, and a request that holds the text
        // twice still counts once.
        for (std::string line; std::getline(lines, line);) n += line.find(text) != std::string::npos;
        return n;
    }
    // The file is opened again on each call, so a call made after a play sees what that play
    // stored.
    engine::SqlitePrefs stored() { return engine::SqlitePrefs(settingsFile().string(), nullptr); }
};

TEST_F(ScreensScenario, EachScreenOnItsOwn) {
    for (const char* script : {"startup_first_start.script", "levels_grid.script", "levels_locked.script", "levels_back.script"}) {
        // gtest calls SetUp once per test, so it is repeated by hand for each script; the first
        // script therefore runs after two calls.
        SetUp();
        // EXPECT lets the remaining scripts run when one of them fails.
        EXPECT_EQ(play(script), 0) << script << "\n" << tail();
    }
}

TEST_F(ScreensScenario, ANoIsStoredAndTheNextStartDoesNotAskAgain) {
    ASSERT_EQ(play("startup_answer_no.script"), 0) << tail();
    EXPECT_EQ(play("startup_later_start.script"), 0) << tail();
    // The default of -1 tells an absent key from a stored 0, which matters most for the consent,
    // whose expected value is 0.
    EXPECT_EQ(stored().getInt("TermsShown", -1), 1);
    EXPECT_EQ(stored().getInt("userConsent", -1), 0);
    // The flag counts the other way from what its value suggests: a no is stored as 0 and sends
    // npa "0", a yes is stored as 1 and sends npa "1", the request for non-personalised ads. The
    // counts cover both runs above.
    EXPECT_GT(requestsWith(R"("npa":"0")"), 0) << "a no lets the ads be personalised";
    EXPECT_EQ(requestsWith(R"("npa":"1")"), 0);
}

TEST_F(ScreensScenario, TheWholeLoopFromTheFirstStartToQuit) {
    EXPECT_EQ(play("full_loop.script", {"--autoplay"}), 0) << tail();
    EXPECT_EQ(out.find("scene load failed"), std::string::npos) << tail();
    engine::SqlitePrefs prefs = stored();
    // Finishing level 1 opens level 2, so the stored number of levels becomes 2.
    EXPECT_EQ(prefs.getInt("Levels"), 2);
    EXPECT_EQ(prefs.getInt("Stars1"), 3);
    EXPECT_EQ(prefs.getInt("userConsent"), 1);
    EXPECT_GT(requestsWith(R"("format":"app_open")"), 0);
    EXPECT_GT(requestsWith(R"("npa":"1")"), 0) << "a yes asks for non-personalised ads";
    EXPECT_EQ(requestsWith(R"("npa":"0")"), 0);
    // One analytics component, started on the first screen, hears every screen and the level.
    const std::string events = testing_support::readWhole(dir / "save" / "events.jsonl");
    size_t at = 0;
    // `at` carries the search forward, so the names must occur in this order; the two MainMenu
    // entries have to be two separate events, one before the level and one after it.
    for (const char* name : {"MainMenu", "LevelSelection", "Game Play Level Number   1", "Gameplay Level Number Complete 1", "MainMenu"}) {
        // The closing quote belongs to the search text, so level 1 is not satisfied by an event
        // for level 10.
        at = events.find(std::string("{\"name\":\"") + name + "\"", at);
        // This has to stop the test, because npos plus one wraps to 0 and the next name would be
        // searched from the top again.
        ASSERT_NE(at, std::string::npos) << name << " missing or out of order in\n" << events;
        ++at;
    }
}

// Challenge mode files the tattoo under the appointment, and the gallery's
// line comes after the success entry's own, so the level's log reads in order.
TEST_F(ScreensScenario, AChallengeTattooIsFiledUnderItsAppointment) {
    ASSERT_EQ(play("gallery_keeps_appointment.script", {"--autoplay"}), 0) << tail();
    const nlohmann::json index = nlohmann::json::parse(testing_support::readWhole(dir / "save" / "gallery" / "index.json"));
    // `index` is const, and nlohmann's const operator[] does not check that an element exists, so
    // the size is asserted before element 0 is read.
    ASSERT_EQ(index["tattoos"].size(), 1u);
    EXPECT_EQ(index["tattoos"][0]["title"], "Amara's back");
    EXPECT_EQ(index["tattoos"][0]["mode"], "ChallengeMode");
    const size_t unlocked = out.find(" Next UnLocked Level 4"), counter = out.find("LevelCompleteCounter 1"),
                 kept = out.find("Kept the tattoo in the gallery");
    // npos is the largest size_t, so a line that was not found would pass as the later one. Once
    // `kept` is known to be found, the two comparisons below also prove that the other lines were
    // printed.
    ASSERT_NE(kept, std::string::npos) << tail();
    EXPECT_LT(unlocked, counter) << tail();
    EXPECT_LT(counter, kept) << "the gallery logs after the level's lines\n" << tail();
}

TEST_F(ScreensScenario, AFinishedLevelIsKeptInTheGallery) {
    ASSERT_EQ(play("gallery_keeps_level.script", {"--autoplay"}), 0) << tail();
    EXPECT_EQ(out.find("kept on plain skin"), std::string::npos) << "the body part's close-up is drawn under the page\n" << tail();
    const fs::path gallery = dir / "save" / "gallery";
    std::vector<fs::path> pictures;
    // The folder also holds index.json, hence the filter on the extension. The picture's name is
    // taken from disk and then compared with both the log line and the index.
    for (const auto& entry : fs::directory_iterator(gallery))
        if (entry.path().extension() == ".png") pictures.push_back(entry.path());
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_NE(out.find("Kept the tattoo in the gallery: gallery/" + pictures[0].filename().string()), std::string::npos) << tail();

    const nlohmann::json index = nlohmann::json::parse(testing_support::readWhole(gallery / "index.json"));
    ASSERT_EQ(index["tattoos"].size(), 1u);
    const nlohmann::json& kept = index["tattoos"][0];
    EXPECT_EQ(kept["file"], pictures[0].filename().string());
    EXPECT_EQ(kept["level"], 1);
    EXPECT_EQ(kept["mode"], "FreeMode");
    EXPECT_FALSE(kept["bodyPart"].get<std::string>().empty());
    EXPECT_FALSE(kept["design"].get<std::string>().empty());

    // The picture: the close-up's colours around the page, and the player's ink on it.
    const std::string bytes = testing_support::readWhole(pictures[0]);
    engine::image::PngImage png;
    // The decoder takes bytes, so the string is copied into a vector; the checks on size and
    // colours mean nothing unless decoding worked.
    ASSERT_TRUE(testing_support::decodePng(std::vector<uint8_t>(bytes.begin(), bytes.end()), png));
    EXPECT_EQ(png.width, 600);
    EXPECT_EQ(png.height, 467);
    std::set<uint32_t> colours;
    // Four bytes a pixel, every 97th pixel: 600 x 467 is 280200 pixels, which gives 2889 samples.
    // As 97 does not divide 600, the sampled columns shift from row to row instead of forming
    // stripes. Alpha is left out of the packed colour.
    for (size_t i = 0; i < png.rgba.size(); i += 4 * 97)
        colours.insert(uint32_t(png.rgba[i]) << 16 | uint32_t(png.rgba[i + 1]) << 8 | png.rgba[i + 2]);
    EXPECT_GT(colours.size(), 20u) << "a picture, not a flat card";
}

TEST_F(ScreensScenario, TheSoundChoiceOutlivesTheRun) {
    ASSERT_EQ(play("sound_off.script"), 0) << tail();
    EXPECT_EQ(stored().getInt("Sound", -1), 0);
    EXPECT_EQ(play("sound_kept.script"), 0) << tail();
    // The second script finds the sound off and leaves it on, so the key ends at 1.
    EXPECT_EQ(stored().getInt("Sound", -1), 1);
}

}  // namespace
