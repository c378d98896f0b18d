/*
 * Checks that a finished level's wage depends on stars and mode, that PayForTattoo credits it to
 * the "Cash" preference one frame later, and that the amount on screen counts up separately from
 * the payment. The fixture wires a wallet and a wage card, then runs one frame before a test acts.
 * Balances start at 1000, so an expected value is 1000 plus the wage.
 */
#include "screens/success_wage.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/gameplay/level_fixture.h"

namespace {

TEST(SuccessWage, PaysByStarsModeAndTip) {
    struct Case {
        int stars;
        const char* mode;
        int wage;
    } cases[] = {
        {3, "ChallengeMode", 3500}, {2, "ChallengeMode", 2000}, {1, "ChallengeMode", 1000}, {3, "FreeMode", 2900}, {2, "FreeMode", 1600},
        {0, "FreeMode", 0},         {7, "FreeMode", 2900},      {-1, "ChallengeMode", 0},  // out of range: clamped to 0..3
    };
    for (const Case& c : cases) EXPECT_EQ(SuccessWage::wageFor(c.stars, c.mode), c.wage) << c.stars << " " << c.mode;
}

struct WageCard : level_test::LevelFixture {
    GamePlayerPrefs* wallet = nullptr;
    SuccessWage* wage = nullptr;
    engine::Text* amount = nullptr;
    engine::AudioSource* sound = nullptr;

    WageCard() {
        wallet = &add<GamePlayerPrefs>(make("Wallet"));
        engine::GameObject& card = make("Wage");
        wage = &add<SuccessWage>(card);
        amount = &add<engine::Text>(make("Amount", &card));
        sound = &add<engine::AudioSource>(card);
        sound->clip = level_test::clipOf(1.5);
        wage->wallet = wallet;
        wage->amountText = amount;
        wage->countSound = sound;
        prefs->setInt("Cash", 1000);
        frames(1);
    }
};

TEST_F(WageCard, PaysOnTheNextFrameFlushedAndCountsUpWithItsSound) {
    Constants::LevelMode = "ChallengeMode";
    Constants::starCount = 3;
    const int flushesBefore = prefs->flushes;
    wage->PayForTattoo();
    EXPECT_EQ(prefs->getInt("Cash"), 1000) << "the wage follows the success's own lines";
    frames(1);
    EXPECT_EQ(prefs->getInt("Cash"), 4500);
    EXPECT_GT(prefs->flushes, flushesBefore);
    EXPECT_TRUE(logged("Cash4500"));
    EXPECT_TRUE(logged("Wage 3500 for 3 stars"));
    EXPECT_TRUE(sound->isPlaying());

    // Counting up: never backwards, never past the wage, and there within the count's time.
    int last = 0;
    bool between = false;
    for (int f = 0; f < 70; ++f) {
        frames(1);
        // Skips the leading "+" of the label. std::stoi throws when it finds no digits, so the
        // label must hold a number in each of these frames.
        const int shown = std::stoi(amount->text.substr(1));
        EXPECT_GE(shown, last);
        EXPECT_LE(shown, 3500);
        // Proves the amount passes through some value between 0 and 3500; a label that jumped
        // straight to the end would pass the other checks.
        between = between || (shown > 0 && shown < 3500);
        last = shown;
    }
    EXPECT_TRUE(between);
    EXPECT_EQ(amount->text, "+3500");

    // A second success entry in the same level pays nothing more.
    wage->PayForTattoo();
    frames(2);
    EXPECT_EQ(prefs->getInt("Cash"), 4500);
}

TEST_F(WageCard, TheCountWaitsForTheStarsButThePayDoesNot) {
    Constants::LevelMode = "FreeMode";
    Constants::starCount = 2;
    wage->countDelay = 1.0f;
    wage->PayForTattoo();
    frames(1);
    EXPECT_EQ(prefs->getInt("Cash"), 2600);
    // At 60 frames a second, 51 frames since the call are still short of the one-second delay; the
    // next 20 go past it.
    frames(50);
    EXPECT_EQ(amount->text, "+0");
    EXPECT_FALSE(sound->isPlaying());
    frames(20);
    EXPECT_TRUE(sound->isPlaying());
    frames(70);
    EXPECT_EQ(amount->text, "+1600");
}

}  // namespace
