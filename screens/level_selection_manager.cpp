/*
 * Runs the level selection screen: it opens the levels the player has unlocked, shows their stars
 * and starts the next scene. onStart settles the unlocked count in the preferences first, and
 * showOpenLevels then works from that count. The chosen level or mode is left in Constants, whose
 * static members outlive this component, before the scene change is requested. OkDelay and
 * BackDelay play the click and then invoke their plain counterparts by name.
 */
#include "screens/level_selection_manager.h"

#include <algorithm>

#include "ads/screen_ads.h"
#include "components/effect_sound.h"
#include "platform/core/engine.h"
#include "state/constants.h"

void LevelSelectionManager::describe(engine::Describe<LevelSelectionManager>& d) {
    d.field("LevelsYouWantToKeepUnlocked", &LevelSelectionManager::LevelsYouWantToKeepUnlocked)
        .field("audioSource", &LevelSelectionManager::audioSource)
        .field("BtnClick", &LevelSelectionManager::BtnClick)
        .field("PopUp", &LevelSelectionManager::PopUp)
        .field("levels", &LevelSelectionManager::levels)
        .field("FadeOutImage", &LevelSelectionManager::FadeOutImage)
        .field("LockedDialog", &LevelSelectionManager::LockedDialog)
        .field("OnBackLevelLoad", &LevelSelectionManager::OnBackLevelLoad)
        .field("OnNextLevelLoad", &LevelSelectionManager::OnNextLevelLoad)
        .operation("SelectLevel", &LevelSelectionManager::SelectLevel)
        .operation("Next", &LevelSelectionManager::Next)
        .operation("LoadLevelAfterDelay", &LevelSelectionManager::LoadLevelAfterDelay)
        .operation("FreeMode", &LevelSelectionManager::FreeMode)
        .operation("ChallengeMode", &LevelSelectionManager::ChallengeMode)
        .operation("LockPressed", &LevelSelectionManager::LockPressed)
        .operation("Ok", &LevelSelectionManager::Ok)
        .operation("OkDelay", &LevelSelectionManager::OkDelay)
        .operation("Back", &LevelSelectionManager::Back)
        .operation("BackDelay", &LevelSelectionManager::BackDelay)
        .operation("ButtonClickSound", &LevelSelectionManager::ButtonClickSound)
        .operation("PopUpSound", &LevelSelectionManager::PopUpSound);
}

// The stored count wins over LevelsYouWantToKeepUnlocked, which serves only as the starting value:
// a stored 5 stays 5 even if the field says 1, while a stored 0 or -2 is replaced by the field.
void LevelSelectionManager::onStart() {
    screen_ads::LogEvent("LevelSelection");
    engine::Prefs& prefs = engine().prefs();
    const std::string& key = Constants::PlayerPrefsLevelsUnLocked;
    // A negative count means nothing (no level open at all); it is set up like an absent one.
    if (prefs.getInt(key, 0) <= 0) {
        prefs.setInt(key, LevelsYouWantToKeepUnlocked);
        engine().log().write("UnlockPrefernce" + std::to_string(prefs.getInt(key, 0)));
    }
    // Read back after the set-up above, so both a new and a returning player end up with the
    // stored value. It must be in place before showOpenLevels compares entries with it.
    levelsUnlocked = prefs.getInt(key, 0);
    showOpenLevels();
}

// Shows open levels and their earned stars; never hides anything, so locked
// entries and unearned stars stay as the scene has them.
void LevelSelectionManager::showOpenLevels() {
    // The level list is required, so a scene without it fails here with an exception, whereas a
    // missing LockedDialog is only logged.
    if (!levels) throw std::runtime_error("levels is not set");
    engine::Prefs& prefs = engine().prefs();
    const size_t count = levels->childCount();
    for (size_t i = 0; i < count; ++i) {
        // Both sides are compared as signed 64-bit numbers; cast to size_t instead, a negative
        // count would turn huge and open every entry.
        if (int64_t(i) >= int64_t(levelsUnlocked)) continue;
        engine::GameObject& entry = levels->child(i);
        entry.setActive(true);
        // A level earns at most three stars; a larger stored count shows three
        // rather than stopping the screen at a star slot that is not there.
        const int32_t stars = std::min(prefs.getInt("Stars" + std::to_string(i + 1), 0), kMaxStars);
        // Star j is the entry's child j, and what gets switched on is that child's own first
        // child, so the order of children in the scene matters. A count of zero or less switches
        // on nothing.
        for (int32_t j = 0; j < stars; ++j) entry.child(size_t(j)).child(0).setActive(true);
    }
}

void LevelSelectionManager::onUpdate() {
    if (!engine().services().backKeyDown) return;
    ButtonClickSound();
    engine().log().write("Escape Key Pressed");
    engine().scenes().requestLoad(OnBackLevelLoad);
}

void LevelSelectionManager::SelectLevel(int32_t selectedLevel) {
    // Has to be set before Next, which requests the scene change.
    Constants::LevelNumber = selectedLevel;
    engine().log().write(std::to_string(Constants::LevelNumber));
    ButtonClickSound();
    Next();
}

void LevelSelectionManager::Next() {
    // The interstitial is asked for only when the network is reachable and an ad manager is
    // present; the scene change is requested either way.
    if (screen_ads::networkReachable(engine()) && screen_ads::adManagerPresent()) screen_ads::ShowInterstitial(false);
    engine().log().write(" No Loading Image Found");
    engine().scenes().requestLoad(OnNextLevelLoad);
}

void LevelSelectionManager::LoadLevelAfterDelay() { engine().scenes().requestLoad(OnNextLevelLoad); }

// Sets only the mode and leaves LevelNumber as it was; unlike Next, it plays no click and asks for
// no ad.
void LevelSelectionManager::FreeMode() {
    Constants::LevelMode = "FreeMode";
    engine().scenes().requestLoad(OnNextLevelLoad);
}

void LevelSelectionManager::ChallengeMode() {
    Constants::LevelMode = "ChallengeMode";
    engine().scenes().requestLoad(OnNextLevelLoad);
}

void LevelSelectionManager::LockPressed() {
    ButtonClickSound();
    PopUpSound();
    if (LockedDialog)
        LockedDialog->setActive(true);
    else
        engine().log().write(" No Locked Dialog Found");
}

// Closes the dialog that LockPressed opened and, where the scene has a FadeOutImage, switches that
// on first.
void LevelSelectionManager::Ok() {
    if (FadeOutImage) FadeOutImage->setActive(true);
    if (LockedDialog)
        LockedDialog->setActive(false);
    else
        engine().log().write(" No Locked Dialog Found");
}

void LevelSelectionManager::OkDelay() {
    ButtonClickSound();
    invoke("Ok", 0);
}

void LevelSelectionManager::Back() { engine().scenes().requestLoad(OnBackLevelLoad); }

// The on-screen way back goes through invoke, while the back key in onUpdate requests the same
// scene directly.
void LevelSelectionManager::BackDelay() {
    ButtonClickSound();
    invoke("Back", 0);
}

void LevelSelectionManager::ButtonClickSound() { playEffectOrSay(engine(), audioSource.get(), BtnClick, "No Button Click Sound Found"); }

void LevelSelectionManager::PopUpSound() { playEffectOrSay(engine(), audioSource.get(), PopUp, "No Pop Up Sound Found"); }
