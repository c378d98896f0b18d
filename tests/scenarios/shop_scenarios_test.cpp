#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/desktop/sqlite_prefs.h"
#include "tests/support/scenario_fixture.h"

namespace fs = std::filesystem;

namespace {

// The machine shop through the game's own executable, headless, with the
// settings file on disk between runs as a player's next start finds it.
class ShopScenario : public testing_support::ScenarioFixture {
protected:
    ShopScenario() : ScenarioFixture("shop") {}

    // Exit code of one run of a script under tests/scenarios/ (or a path); the output is kept in `out`.
    // An empty scene starts at build index 0, as the game does.
    int play(const std::string& script, const std::string& scene = "WeaponShop") {
        std::vector<std::string> args = {"--script", scenarioFile(script)};
        if (!scene.empty()) args.insert(args.end(), {"--scene", scene});
        return playHeadless(std::move(args));
    }
    std::map<std::string, int32_t> stored() const {
        engine::SqlitePrefs prefs(settingsFile().string(), nullptr);
        return prefs.all();
    }
};

TEST_F(ShopScenario, APurchaseIsKeptOnDiskAndAfterARestart) {
    ASSERT_EQ(play("shop_buy.script"), 0) << out;
    const auto afterBuy = stored();
    EXPECT_EQ(afterBuy.at("Cash"), 5000);
    EXPECT_EQ(afterBuy.at("WeaponOwned1"), 1);
    EXPECT_EQ(afterBuy.count("WeaponOwned0"), 0u);
    EXPECT_EQ(play("shop_kept.script"), 0) << out;
}

TEST_F(ShopScenario, TheControlsOfAFirstVisit) { EXPECT_EQ(play("shop_controls.script"), 0) << out; }

TEST_F(ShopScenario, AVideoWatchedToItsEndPaysThroughTheWalletAndOneClosedEarlyPaysNothing) {
    ASSERT_EQ(play("shop_video.script"), 0) << out;
    EXPECT_EQ(out.find("No Video Available"), std::string::npos) << "both videos were offered";
    EXPECT_EQ(stored().at("Cash"), 0);
}

TEST_F(ShopScenario, ClearDataLeavesNoKeyOnDisk) {
    ASSERT_EQ(play("shop_buy.script"), 0) << out;
    ASSERT_FALSE(stored().empty());
    const fs::path script = dir / "clear.script";
    std::ofstream(script) << "frames 1\ncall Shop GamePlayerPrefs.ClearData\nframes 1\nexpect pref Cash none\n";
    ASSERT_EQ(play(script.string()), 0) << out;
    EXPECT_TRUE(stored().empty());
}

// The main menu's way into the shop and back, and its reset of progress.
TEST_F(ShopScenario, TheMainMenuOpensTheShopAndBackAndEscapeReturnToIt) { EXPECT_EQ(play("main_menu_shop.script", "MainMenu"), 0) << out; }

TEST_F(ShopScenario, AResetOnTheMainMenuErasesEverythingAndTheNextStartAsksForConsentAgain) {
    ASSERT_EQ(play("main_menu_reset.script", "MainMenu"), 0) << out;
    // Only the sound choice, a setting rather than progress, is left.
    EXPECT_EQ(stored(), (std::map<std::string, int32_t>{{"Sound", 0}}));
    EXPECT_EQ(play("startup_after_reset.script", ""), 0) << out;
}

}  // namespace
