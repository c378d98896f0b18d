/*
 * Exercises the wallet that keeps five currencies as 32-bit integers in the stored preferences.
 * Each test picks the currencies in use, lets one frame start the wallet, then calls its methods
 * and compares the store, the log and the cash text. The store outlives a single wallet within a
 * test, so a second start can play the part of a later run.
 */
#include "state/game_player_prefs.h"

#include <climits>

#include "platform/ui/graphic.h"
#include "tests/gameplay/level_fixture.h"

namespace {

using engine::GameObject;

struct Wallet : level_test::LevelFixture {
    GamePlayerPrefs* wallet = nullptr;
    engine::Text* cash = nullptr;

    // The flags are set before the frame because the wallet reads them when it starts. A second
    // call makes another wallet and points wallet and cash at the new objects.
    GamePlayerPrefs& start(bool gem, bool useCash, bool gold, bool diamond, bool points) {
        GameObject& o = make("Wallet");
        wallet = &add<GamePlayerPrefs>(o);
        cash = &add<engine::Text>(make("CashText"));
        wallet->m_Cash = cash;
        wallet->isUsingGem = gem;
        wallet->isUsingCash = useCash;
        wallet->isUsingGold = gold;
        wallet->isUsingDiamond = diamond;
        wallet->isUsingPoints = points;
        frames(1);
        return *wallet;
    }
};

TEST_F(Wallet, FirstStartWithCashOnlyWritesCashAndShowsIt) {
    start(false, true, false, false, false);
    EXPECT_EQ(GamePlayerPrefs::Instance.get(), wallet);
    // Comparing the whole map also proves that no key is written for a currency that is switched
    // off.
    EXPECT_EQ(e.prefs().all(), (std::map<std::string, int32_t>{{"Cash", 0}}));
    EXPECT_EQ(cash->text, "0");
    EXPECT_TRUE(logged("Cash0"));
}

TEST_F(Wallet, ANewPlayerGetsTheStartingBalancesAndAReturningOneKeepsHis) {
    e.prefs().setInt("Gold", 7);
    start(true, true, true, true, true);
    for (const char* line : {"Gem300", "Cash0", "Gold7", "Diamond200", "Points500"}) EXPECT_TRUE(logged(line)) << line;
    EXPECT_EQ(e.prefs().all(), (std::map<std::string, int32_t>{{"Cash", 0}, {"Diamond", 200}, {"Gem", 300}, {"Gold", 7}, {"Points", 500}}));
}

TEST_F(Wallet, AddAndSubtractStoreLogAndWrapAroundAt32Bits) {
    // With every currency off, starting writes nothing, so each case fully decides what is stored
    // beforehand.
    start(false, false, false, false, false);
    struct Case {
        const char* key;
        int32_t before;  // INT32_MIN + 1 stands for "absent"
        void (GamePlayerPrefs::*op)(int);
        int count;
        int32_t after;
        const char* log;
    };
    // Results wrap modulo 2^32. Subtracting INT32_MIN from 0 gives 2^31, which wraps to INT32_MIN
    // again; adding INT32_MIN to -5 wraps to 2147483643, which is INT32_MAX - 4.
    const Case cases[] = {
        {"Cash", 20, &GamePlayerPrefs::SubCash, 50, -30, "Cash-30"},
        {"Gold", 100, &GamePlayerPrefs::AddGold, -10, 90, "Gold90"},
        {"Gem", INT32_MIN + 1, &GamePlayerPrefs::AddGem, 5, 5, "Gem5"},
        {"Cash", INT32_MAX, &GamePlayerPrefs::AddCash, 1, INT32_MIN, "Cash-2147483648"},
        {"Points", INT32_MIN, &GamePlayerPrefs::SubPoints, 1, INT32_MAX, "Points2147483647"},
        {"Diamond", 0, &GamePlayerPrefs::SubDiamond, INT32_MIN, INT32_MIN, "Diamond-2147483648"},
        {"Diamond", -5, &GamePlayerPrefs::AddDiamond, INT32_MIN, INT32_MAX - 4, "Diamond2147483643"},
    };
    for (const Case& c : cases) {
        // INT32_MIN is itself a starting value in the table, so the marker for an absent key is
        // the number above it.
        if (c.before == INT32_MIN + 1)
            e.prefs().deleteKey(c.key);
        else
            e.prefs().setInt(c.key, c.before);
        (wallet->*c.op)(c.count);
        EXPECT_EQ(e.prefs().getInt(c.key), c.after) << c.log;
        EXPECT_TRUE(logged(c.log)) << c.log;
    }
    EXPECT_EQ(prefs->flushes, 0) << "adding and subtracting leave flushing to the store's next flush";
}

TEST_F(Wallet, TheShownCashFollowsOnlyWhenAsked) {
    e.prefs().setInt("Cash", 20);
    start(false, true, false, false, false);
    EXPECT_EQ(cash->text, "20");
    // 20 - 50 leaves -30 in the store; balances may go below zero.
    wallet->SubCash(50);
    EXPECT_EQ(cash->text, "20");
    wallet->ShowCash();
    EXPECT_EQ(cash->text, "-30");
}

TEST_F(Wallet, ClearDataErasesEveryKeyDurablyAndTheNextStartBeginsAfresh) {
    for (const char* key : {"Levels", "Stars3", "RateUs", "TermsShown", "userConsent", "Cash", "Ammo0", "WeaponOwned1"})
        e.prefs().setInt(key, 1);
    start(false, true, false, false, false);
    const int flushesBefore = prefs->flushes;
    wallet->ClearData();
    EXPECT_TRUE(e.prefs().all().empty());
    EXPECT_EQ(prefs->flushes, flushesBefore + 1) << "the reset must survive the game being killed";

    // Only Gem is in use now, so its starting 300 must be the sole key; a Cash entry here would be
    // a leftover.
    start(true, false, false, false, false);
    EXPECT_EQ(e.prefs().all(), (std::map<std::string, int32_t>{{"Gem", 300}}));
}

}  // namespace
