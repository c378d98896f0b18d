/*
 * Builds a small level selection scene from JSON text, runs the manager over preset stored values
 * and reads back the entries and stars shown, the sounds played, the log and the scene that
 * follows. Preferences are set before show(), which opens the scene anew and fills the grid from
 * them. A choice is handed on through Constants::LevelNumber and Constants::LevelMode, which are
 * static and outlive the scene. Scene changes take effect on a later frame, so the tests run
 * frames before they look at the scene's name.
 */
#include "screens/level_selection_manager.h"

#include "ads/ads_manager_wrapper.h"
#include "platform/ads/ad_network.h"
#include "tests/screens/screen_fixture.h"

namespace {

// A grid of `count` hidden entries with three star slots each, the earned
// star hidden in every slot, and a hidden locked dialog.
std::string selectionScene(int count, int keepUnlocked = 1) {
    // Levels are numbered from 1 and slots from 0, so the first star of the first entry is
    // Levels/Level1/Slot0/Star. Everything starts hidden, which means that whatever the tests find
    // active was switched on by the manager.
    std::string entries;
    for (int i = 1; i <= count; ++i) {
        std::string slots;
        // The raw strings break off inside a name so that the number can be added: Slot, then 0,
        // then the closing quote. JSON allows no trailing comma, so the comma goes before each
        // element but the first.
        for (int j = 0; j < 3; ++j)
            slots += std::string(j ? "," : "") + R"({"name": "Slot)" + std::to_string(j) +
                     R"(", "children": [{"name": "Star", "active": false}]})";
        entries += std::string(i > 1 ? "," : "") + R"({"name": "Level)" + std::to_string(i) + R"(", "active": false, "children": [)" +
                   slots + R"(, {"name": "Number"}]})";
    }
    // The strings in the component, such as "Levels" and "Locked", name the objects listed above
    // it, so renaming an object here means changing both places.
    return R"({"objects": [
      {"name": "Levels", "children": [)" +
           entries + R"(]},
      {"name": "Locked", "active": false},
      {"name": "Fade", "active": false},
      {"name": "Sounds", "components": [{"type": "AudioSource"}]},
      {"name": "Selection", "components": [{"type": "LevelSelectionManager", "levels": "Levels", "LockedDialog": "Locked",
        "FadeOutImage": "Fade", "audioSource": "Sounds", "OnBackLevelLoad": "MainMenu", "OnNextLevelLoad": "GamePlay",
        "LevelsYouWantToKeepUnlocked": )" +
           std::to_string(keepUnlocked) + "}]}]}";
}

struct Selection : screen_test::ScreenFixture {
    // Belongs to the scene opened by the latest show(), which sets it anew.
    LevelSelectionManager* selection = nullptr;

    void show(int count = 12, int keepUnlocked = 1) {
        open("LevelSelection", selectionScene(count, keepUnlocked));
        selection = &component<LevelSelectionManager>("Selection");
        // The scene text names no clips, so they are made here; the sound counts below rely on
        // them.
        selection->BtnClick = level_test::clipOf(0.1);
        selection->PopUp = level_test::clipOf(0.2);
        frames(1);
    }
    // Shown entries, and the earned stars of each.
    std::vector<int> shown() {
        // The walk ends at the first number with no entry, and hidden entries add nothing. With
        // levels 1 to 3 open and 3, 1 and 0 stars earned, the result is {3, 1, 0}; a position
        // stands for level position + 1 as long as the open levels have no gap.
        std::vector<int> out;
        for (int i = 1; e.find("Levels/Level" + std::to_string(i)); ++i) {
            const std::string entry = "Levels/Level" + std::to_string(i);
            if (!active(entry)) continue;
            int stars = 0;
            for (int j = 0; j < 3; ++j) stars += active(entry + "/Slot" + std::to_string(j) + "/Star");
            out.push_back(stars);
        }
        return out;
    }
};

TEST_F(Selection, TheFirstVisitOpensTheLevelsToKeepUnlocked) {
    // The last case shows the limit of the rule: a stored count of 2 is kept although 4 levels are
    // to stay unlocked, because only an absent, zero or negative count is set up afresh.
    const struct {
        int32_t stored;  // -1: no key
        int keep;
        int32_t expected;
    } cases[] = {{-1, 1, 1}, {0, 1, 1}, {-1, 4, 4}, {-7, 1, 1} /* nonsense is set up afresh */, {2, 4, 2}};
    for (const auto& c : cases) {
        // The preferences are shared by the cases, so the value written by the one before has to
        // go first.
        e.prefs().deleteKey("Levels");
        if (c.stored != -1) e.prefs().setInt("Levels", c.stored);
        show(12, c.keep);
        EXPECT_EQ(e.prefs().getInt("Levels"), c.expected) << "stored " << c.stored << ", keep " << c.keep;
        EXPECT_EQ(shown().size(), size_t(c.expected)) << "stored " << c.stored << ", keep " << c.keep;
    }
    EXPECT_TRUE(logged("UnlockPrefernce1"));
    EXPECT_TRUE(logged("UnlockPrefernce4"));
}

TEST_F(Selection, OpenLevelsShowTheirBestStars) {
    e.prefs().setInt("Levels", 3);
    e.prefs().setInt("Stars1", 3);
    e.prefs().setInt("Stars2", 1);
    e.prefs().setInt("Stars4", 2);  // locked: not shown, whatever it holds
    show();
    EXPECT_EQ(shown(), (std::vector<int>{3, 1, 0}));
    EXPECT_FALSE(active("Levels/Level4/Slot0/Star"));
}

TEST_F(Selection, StoredCountsBeyondTheGridShowWhatIsThere) {
    e.prefs().setInt("Levels", 40);
    // More stars than the three slots can show: they all light up and the rest is ignored.
    e.prefs().setInt("Stars2", 9);
    show(12);
    EXPECT_EQ(shown(), (std::vector<int>{0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The count keeps its stored value and is not cut down to the 12 entries of the grid.
    EXPECT_EQ(selection->unlockedLevels(), 40);
}

TEST_F(Selection, ALevelOrAModeOpensTheStudio) {
    show();
    // Plays are compared with a count taken after show(), so earlier sounds do not matter.
    const int before = audio->plays;
    selection->SelectLevel(5);
    EXPECT_EQ(Constants::LevelNumber, 5) << "the grid, not the manager, keeps locked levels out";
    EXPECT_EQ(Constants::LevelMode, "ChallengeMode");
    EXPECT_TRUE(logged("5"));
    EXPECT_TRUE(logged(" No Loading Image Found"));
    EXPECT_EQ(audio->plays, before + 1);
    frames(1);
    EXPECT_EQ(scene(), "GamePlay");

    const struct {
        // A pointer to the member function lets both modes go through the same checks.
        void (LevelSelectionManager::*pick)();
        const char* mode;
    } modes[] = {{&LevelSelectionManager::FreeMode, "FreeMode"}, {&LevelSelectionManager::ChallengeMode, "ChallengeMode"}};
    for (const auto& m : modes) {
        show();
        const int plays = audio->plays;
        (selection->*m.pick)();
        frames(1);
        EXPECT_EQ(Constants::LevelMode, m.mode);
        // The 5 comes from SelectLevel above and has survived every scene opened since.
        EXPECT_EQ(Constants::LevelNumber, 5) << "a mode keeps the level chosen last";
        EXPECT_EQ(audio->plays, plays) << "modes play no sound";
        EXPECT_EQ(scene(), "GamePlay");
    }
}

// With the ad manager the start-up screen leaves: a level is entered behind an
// interstitial (online only), a play mode without one.
TEST_F(Selection, ALevelIsEnteredBehindAnInterstitialAndAModeWithoutOne) {
    engine::AdNetwork& net = *e.services().find<engine::AdNetwork>();
    // The unit's behaviour and id are in place before initialize(), and the wait after it lets the
    // ad manager finish, which the ASSERT confirms.
    net.setUnit("inter", engine::AdUnitBehaviour{true, 0.25, 5});
    engine::GameObject& holder = e.createObject("AdsManager");
    auto& ads = holder.addComponent<AdsManagerWrapper>();
    ads.interStitialadUnitId = {"inter"};
    ads.initialize(true);
    seconds(3);
    ASSERT_TRUE(ads.InitSucceded);

    // A null `pick` stands for SelectLevel(1), which takes an argument and so does not fit the
    // pointer's type. The two cases of a chosen level differ only in the connection.
    const struct {
        const char* name;
        void (LevelSelectionManager::*pick)();
        bool online, interstitial;
    } cases[] = {{"straight to the level", &LevelSelectionManager::LoadLevelAfterDelay, true, false},
                 {"a level chosen", nullptr, true, true},
                 {"a level chosen offline", nullptr, false, false},
                 {"free play", &LevelSelectionManager::FreeMode, true, false},
                 {"challenge", &LevelSelectionManager::ChallengeMode, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e.services().network = std::make_unique<engine::FixedNetworkCheck>(c.online);
        show();
        if (c.pick)
            (selection->*c.pick)();
        else
            selection->SelectLevel(1);
        seconds(1.1);
        EXPECT_EQ(scene(), "GamePlay");
        // The equality checks both directions: an ad where one is due and none anywhere else.
        EXPECT_EQ(net.fullScreenAd() != nullptr, c.interstitial);
        // An ad left open would still be found by the next case and be taken for its own.
        if (net.fullScreenAd()) net.closeFullScreen();
        seconds(2);
    }
}

TEST_F(Selection, ALockedLevelOpensItsDialog) {
    show();
    const int before = audio->plays;
    selection->LockPressed();
    EXPECT_TRUE(active("Locked"));
    // One press makes two sounds, BtnClick and PopUp.
    EXPECT_EQ(audio->plays, before + 2) << "click and pop-up";
    selection->OkDelay();
    EXPECT_TRUE(active("Locked")) << "closes on the next turn";
    frames(1);
    EXPECT_FALSE(active("Locked"));
    EXPECT_TRUE(active("Fade"));
    EXPECT_EQ(scene(), "LevelSelection");

    // With no dialog to open or close, LockPressed and Ok each log the line once, which makes the
    // 2 expected below.
    selection->LockedDialog = nullptr;
    selection->LockPressed();
    selection->Ok();
    EXPECT_EQ(logCount(" No Locked Dialog Found"), 2);
}

TEST_F(Selection, TheBackKeyGoesBackEvenOverTheLockedDialog) {
    show();
    selection->LockPressed();
    backKey();
    EXPECT_TRUE(logged("Escape Key Pressed"));
    EXPECT_EQ(scene(), "MainMenu");

    // The key press has already led to the menu, so the scene is opened again to try the button's
    // way back.
    show();
    selection->BackDelay();
    EXPECT_FALSE(e.scenes().hasPendingLoad()) << "Back is a step of the next turn";
    // This single frame both runs the delayed step and carries out the load it asks for.
    frames(1);
    EXPECT_EQ(scene(), "MainMenu");
}

}  // namespace
