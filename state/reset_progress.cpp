/*
 * Runs the reset as a short dialogue: AskReset opens the dialog, then CancelReset closes it or
 * ConfirmReset erases the stored settings through the current GamePlayerPrefs. ConfirmReset makes
 * its checks before it touches any data, so a refusal leaves the settings as they were. After the
 * erase it puts the sound choice back, closes the dialog and shows a note that hides itself later.
 */
#include "state/reset_progress.h"

#include "platform/core/engine.h"
#include "state/constants.h"
#include "state/game_player_prefs.h"

void ResetProgress::describe(engine::Describe<ResetProgress>& d) {
    d.field("ConfirmDialog", &ResetProgress::ConfirmDialog)
        .field("DoneNote", &ResetProgress::DoneNote)
        .field("DoneSeconds", &ResetProgress::DoneSeconds)
        .field("audioSource", &ResetProgress::audioSource)
        .field("BtnClick", &ResetProgress::BtnClick)
        .operation("AskReset", &ResetProgress::AskReset)
        .operation("ConfirmReset", &ResetProgress::ConfirmReset)
        .operation("CancelReset", &ResetProgress::CancelReset)
        .operation("HideDoneNote", &ResetProgress::HideDoneNote);
}

void ResetProgress::click() {
    if (audioSource && BtnClick) audioSource->playOneShot(BtnClick);
}

void ResetProgress::showDialog(bool shown) {
    if (ConfirmDialog)
        ConfirmDialog->setActive(shown);
    else
        engine().log().write("No Reset Dialog Found");
}

// Nothing is erased without the dialog's yes: a missing dialog leaves the data alone.
void ResetProgress::AskReset() {
    click();
    showDialog(true);
}

void ResetProgress::CancelReset() {
    click();
    showDialog(false);
}

void ResetProgress::ConfirmReset() {
    click();
    // The dialog must really be on screen, parents included. As a finished reset hides it, a
    // second confirm without a new question stops here.
    if (!ConfirmDialog || !ConfirmDialog->activeInHierarchy()) {
        engine().log().write("Reset not confirmed");
        return;
    }
    GamePlayerPrefs* wallet = GamePlayerPrefs::Instance.get();
    if (!wallet) {
        engine().log().write("No Wallet Found: progress kept");
        return;
    }
    // The sound choice is the player's setting, not progress: it stays, as
    // the sound device (muted or not) stays for the rest of the run.
    engine::Prefs& prefs = engine().prefs();
    // Both reads come before ClearData, which erases this key as well. Whether the key existed is
    // kept apart from its value, so a player who never chose stays without a key instead of
    // getting a stored 1.
    const bool soundChosen = prefs.hasKey(Constants::SoundPref);
    const int32_t sound = prefs.getInt(Constants::SoundPref, 1);
    wallet->ClearData();
    if (soundChosen) {
        prefs.setInt(Constants::SoundPref, sound);
        // The key was put back after ClearData asked for its own flush, so this change needs a
        // request of its own.
        prefs.flushSoon();
    }
    engine().log().write("Progress Reset");
    showDialog(false);
    if (DoneNote) {
        DoneNote->setActive(true);
        // The text has to stay equal to the operation name in describe.
        invoke("HideDoneNote", DoneSeconds);
    }
}

void ResetProgress::HideDoneNote() {
    if (DoneNote) DoneNote->setActive(false);
}
