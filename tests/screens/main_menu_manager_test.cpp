/*
 * Tests the main menu by calling its button handlers directly on a minimal scene and checking
 * their effects on the fixture: the active scene, the opened links, the plays of the counting
 * audio device, the log and the quit request. Some handlers act at once and others on the next
 * turn, so where a check stands relative to frames() is part of what is tested.
 */
#include "screens/main_menu_manager.h"

#include "screens/game_links.h"
#include "tests/screens/screen_fixture.h"

namespace {

const char* kMenuScene = R"({"objects": [
  {"name": "Exit", "active": false},
  {"name": "Sounds", "components": [{"type": "AudioSource"}]},
  {"name": "Menu", "components": [{"type": "MainMenuManager", "ExitPanel": "Exit", "audioSource": "Sounds",
    "OnPlayLevelLoad": "LevelSelection"}]}]})";

struct Menu : screen_test::ScreenFixture {
    MainMenuManager* menu = nullptr;
    void SetUp() override {
        open("MainMenu", kMenuScene);
        menu = &component<MainMenuManager>("Menu");
        menu->BtnClick = level_test::clipOf(0.1);
        menu->PopUp = level_test::clipOf(0.2);
        // The clips are in place before this first frame, in which the menu starts.
        frames(1);
    }
};

TEST_F(Menu, PlayOpensTheLevelSelectionWithOrWithoutNetwork) {
    for (bool online : {true, false}) {
        e.services().network = std::make_unique<engine::FixedNetworkCheck>(online);
        // Each pass ends in LevelSelection, so the menu is opened again and the pointer fetched
        // anew.
        open("MainMenu", kMenuScene);
        menu = &component<MainMenuManager>("Menu");
        menu->BtnClick = level_test::clipOf(0.1);
        const int before = audio->plays;
        menu->PlayDelay();
        EXPECT_EQ(audio->plays, before + 1) << "click";
        frames(1);
        EXPECT_EQ(scene(), "LevelSelection") << (online ? "online" : "offline");
    }
}

TEST_F(Menu, LinksOpenTheGamesOwnPages) {
    menu->MoreGamesDelay();
    EXPECT_TRUE(links->opened.empty()) << "the page opens on the next turn";
    frames(1);
    // This page opens within the call, unlike the one before, so no frame is needed ahead of the
    // check.
    menu->PrivacypolicyFun();
    ASSERT_EQ(links->opened, (std::vector<std::string>{game_links::kMoreGames, game_links::kPrivacyPolicy}));
    for (const std::string& link : links->opened) EXPECT_EQ(link.rfind("https://", 0), 0u) << link;
}

TEST_F(Menu, TheExitPanelAsksBeforeQuitting) {
    menu->ExitPanalFun();
    EXPECT_TRUE(active("Exit"));
    menu->StayDelay();
    EXPECT_FALSE(active("Exit"));
    EXPECT_FALSE(e.quitRequested());
    // Runs one more turn so that a delayed quit or scene change would have time to show.
    frames(1);
    EXPECT_EQ(scene(), "MainMenu") << "the menu goes on";

    menu->ExitPanalFun();
    const int before = audio->plays;
    menu->QuitDelay();
    EXPECT_FALSE(active("Exit"));
    // The request is there without a frame in between; closing the panel and asking to quit happen
    // in the same call.
    EXPECT_TRUE(e.quitRequested());
    EXPECT_EQ(audio->plays, before + 1) << "the click still plays";
}

TEST_F(Menu, TheBackKeyDoesNothing) {
    // Comparing the number of log lines shows that the key leaves no trace, not even a message.
    const uint64_t lines = e.log().count();
    backKey();
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_FALSE(active("Exit"));
    EXPECT_FALSE(e.quitRequested());
    EXPECT_EQ(e.log().count(), lines);
}

TEST_F(Menu, MissingSoundsAreLogged) {
    menu->BtnClick = nullptr;
    // The pop-up clip is still set, so its message must come from the missing audio source alone.
    menu->audioSource = nullptr;
    menu->ButtonClickSound();
    menu->PopUpSound();
    EXPECT_TRUE(logged("No Button Click Sound Found"));
    EXPECT_TRUE(logged("No Pop Up Sound Found"));
}

}  // namespace
