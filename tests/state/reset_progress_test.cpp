/*
 * Walks the erasing of stored progress through its steps of asking, cancelling and confirming, and
 * checks the store, the dialog and the closing note. The erasing goes through the wallet, so the
 * tests run with and without one.
 */
#include "state/reset_progress.h"

#include "state/game_player_prefs.h"
#include "tests/gameplay/level_fixture.h"

namespace {

using engine::GameObject;

struct Reset : level_test::LevelFixture {
    ResetProgress* reset = nullptr;
    GameObject* dialog = nullptr;
    GameObject* note = nullptr;

    void build(bool withWallet) {
        // Six keys from different parts of the game; the size checks below count on exactly this
        // number.
        for (const char* key : {"Levels", "Stars1", "TermsShown", "userConsent", "Cash", "WeaponOwned0"}) e.prefs().setInt(key, 1);
        GameObject& menu = make("Menu");
        if (withWallet) add<GamePlayerPrefs>(menu);  // uses no currency: it only erases
        reset = &add<ResetProgress>(menu);
        reset->ConfirmDialog = dialog = &make("Confirm", nullptr, false);
        reset->DoneNote = note = &make("Done", nullptr, false);
        frames(1);
    }
};

TEST_F(Reset, OnlyAConfirmedResetErasesAndTheNoteGoesAgain) {
    build(true);
    // Confirming with no question open must be refused and leave all six keys.
    reset->ConfirmReset();
    EXPECT_TRUE(logged("Reset not confirmed"));
    EXPECT_EQ(e.prefs().all().size(), 6u);

    reset->AskReset();
    EXPECT_TRUE(dialog->activeSelf());
    reset->CancelReset();
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_EQ(e.prefs().all().size(), 6u);

    reset->AskReset();
    reset->ConfirmReset();
    EXPECT_TRUE(e.prefs().all().empty()) << "consent too: the question comes back on the next start";
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_TRUE(note->activeSelf());
    frames(int(60 * reset->DoneSeconds) + 2);
    EXPECT_FALSE(note->activeSelf());
}

TEST_F(Reset, WithoutTheWalletNothingIsErased) {
    // The static Instance may still hold an earlier test's wallet, which could then do the
    // erasing.
    GamePlayerPrefs::Instance = nullptr;
    build(false);
    reset->AskReset();
    reset->ConfirmReset();
    EXPECT_TRUE(logged("No Wallet Found: progress kept"));
    EXPECT_EQ(e.prefs().all().size(), 6u);
}

}  // namespace
