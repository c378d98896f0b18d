/*
 * Controls the flow of a level: the objective, pause, outcome and rating panels, the sounds, and
 * the way out to another scene. The state flags live in Constants rather than here, so onStart
 * clears them for each level, and the outcome methods, the pause pair and the back key all steer
 * by them. A completed level shows its stars, opens the panel, stores progress and only then tells
 * the listeners of onLevelComplete. Pausing sets the time scale to 0, and each way out of the
 * pause has to set it back to 1.
 */
#include "screens/ui_helper.h"

#include "ads/ads_manager_wrapper.h"
#include "ads/fb_analytics.h"
#include "gameplay/pierced_tatto.h"
#include "gameplay/selected_level_customers.h"
#include "platform/core/engine.h"
#include "state/constants.h"

// Assigned in onStart, so code that runs earlier in the scene cannot count on it.
engine::Handle<UIHelper> UIHelper::Instance;

namespace {

// Each use of AdsManagerWrapper::Instance below is guarded by this test, so the level plays the
// same without an ad manager.
bool adManagerPresent() { return AdsManagerWrapper::Instance.get() != nullptr; }
bool analyticsPresent() { return FbAnalytics::ins.get() != nullptr; }

}  // namespace

// CloseObjectivePressed, Restart and Home are also scheduled through invoke by these strings, so
// the names must stay the same in both places.
void UIHelper::describe(engine::Describe<UIHelper>& d) {
    d.field("waitToTimeScaleZero", &UIHelper::waitToTimeScaleZero)
        .field("FadeOutImage", &UIHelper::FadeOutImage)
        .field("audioSource", &UIHelper::audioSource)
        .field("btnClick", &UIHelper::btnClick)
        .field("popUp", &UIHelper::popUp)
        .field("fail", &UIHelper::fail)
        .field("success", &UIHelper::success)
        .field("gamePlay", &UIHelper::gamePlay)
        .field("successPopUp", &UIHelper::successPopUp)
        .field("failPopUp", &UIHelper::failPopUp)
        .field("pausePopup", &UIHelper::pausePopup)
        .field("rateUsPopup", &UIHelper::rateUsPopup)
        .field("objectivePopup", &UIHelper::objectivePopup)
        .field("RateUsLink", &UIHelper::RateUsLink)
        .field("Stars", &UIHelper::Stars)
        .event("onLevelComplete", &UIHelper::onLevelComplete)
        .operation("levelCompleteFunction", &UIHelper::levelCompleteFunction)
        .operation("levelFailFunction", &UIHelper::levelFailFunction)
        .operation("Objective", &UIHelper::Objective)
        .operation("CloseObjectivePressedTimeDelay", &UIHelper::CloseObjectivePressedTimeDelay)
        .operation("CloseObjectivePressed", &UIHelper::CloseObjectivePressed)
        .operation("Pause", &UIHelper::Pause)
        .operation("Resume", &UIHelper::Resume)
        .operation("ResumeDelay", &UIHelper::ResumeDelay)
        .operation("PauseHome", &UIHelper::PauseHome)
        .operation("PauseHomeDelay", &UIHelper::PauseHomeDelay)
        .operation("Restart", &UIHelper::Restart)
        .operation("RestartDelay", &UIHelper::RestartDelay)
        .operation("Home", &UIHelper::Home)
        .operation("HomeDelay", &UIHelper::HomeDelay)
        .operation("Next", &UIHelper::Next)
        .operation("NextDelay", &UIHelper::NextDelay)
        .operation("AddCustomer", &UIHelper::AddCustomer)
        .operation("VideoPressedDelay", &UIHelper::VideoPressedDelay)
        .operation("CloseVideoPressedDelay", &UIHelper::CloseVideoPressedDelay)
        .operation("RateUs", &UIHelper::RateUs)
        .operation("RatePressed", &UIHelper::RatePressed)
        .operation("RateLaterPressed", &UIHelper::RateLaterPressed)
        .operation("ActivateObjects", &UIHelper::ActivateObjects)
        .operation("DeActivateObjects", &UIHelper::DeActivateObjects)
        .operation("ReviveGame", &UIHelper::ReviveGame)
        .operation("playButtonSounds", &UIHelper::playButtonSounds)
        .operation("playPopUpSounds", &UIHelper::playPopUpSounds)
        .operation("FailSound", &UIHelper::FailSound)
        .operation("SuccessSounds", &UIHelper::SuccessSounds)
        .operation("StopGpMusic", &UIHelper::StopGpMusic)
        .operation("PlayGpMusic", &UIHelper::PlayGpMusic);
}

bool UIHelper::networkReachable() { return engine().services().network->reachability() != engine::Reachability::NotReachable; }

void UIHelper::logEvent(const std::string& info) {
    if (!analyticsPresent()) return;
    FbAnalytics::ins->LogEvent(info);
}

void UIHelper::setTimeScale(float scale) { engine().time().setTimeScale(scale); }

void UIHelper::onEnable() { engine().services().screen->setSleepTimeout(-1); }

void UIHelper::onStart() {
    if (networkReachable() && adManagerPresent()) {
        AdsManagerWrapper::Instance->ShowInterstitial(false);
    }
    logEvent("Game Play Level Number   " + std::to_string(Constants::LevelNumber));
    Instance = this;
    isRewardedVideoShown = false;
    // These flags outlive the scene. A failure left over from the last level would make
    // levelCompleteFunction ignore this one's success.
    Constants::isLevelFailed = false;
    Constants::isLevelCompleted = false;
    Constants::isLevelPaused = false;
    Constants::isLevelFailedHealth = false;
    Constants::isLevelFailedTime = false;
    Constants::isLevelRevivePanel = false;
    Objective();
    engine::Prefs& prefs = engine().prefs();
    // Written only when absent, so the 1 that RatePressed stored earlier is not put back to 0.
    if (!prefs.hasKey(Constants::RateUsPref)) {
        prefs.setInt(Constants::RateUsPref, 0);
        engine().log().write("RateUsPref" + std::to_string(prefs.getInt(Constants::RateUsPref)));
    }
}

// Escape (the phone's back button) pauses the level, and on the pause panel
// resumes it; once the level has ended it is left to the outcome's panel.
void UIHelper::onUpdate() {
    if (!engine().services().backKeyDown) return;
    if (Constants::isLevelPaused)
        Resume();
    else if (!Constants::isLevelCompleted && !Constants::isLevelFailed)
        Pause();
}

void UIHelper::onDestroy() {
    // A scene left while paused must not freeze the next one.
    if (Constants::isLevelPaused && engine().time().timeScale() == 0) setTimeScale(1);
}

// ---- outcomes -------------------------------------------------------------

void UIHelper::levelCompleteFunction() {
    // One level ends one way: a level that has failed cannot then succeed
    // (and unlock the next one) because the player went on under the panel.
    if (Constants::isLevelFailed) {
        engine().log().write("Level already failed; success ignored");
        return;
    }
    logEvent("Gameplay Level Number Complete " + std::to_string(Constants::LevelNumber));
    Constants::isLevelCompleted = true;
    Constants::LevelCompleteCounter = int32_t(uint32_t(Constants::LevelCompleteCounter) + 1u);  // a 32-bit counter wraps

    int shown = 0;
    if (Constants::starCount == 1 || Constants::starCount == 2 || Constants::starCount == 3) shown = Constants::starCount;
    // The stars must be active before the success panel opens, because SuccessMoment::onEnable
    // animates only those it finds active. A count outside 1 to 3 shows none.
    for (int k = 0; k < shown; ++k)
        if (engine::GameObject* star = Stars.at(size_t(k)).get()) star->setActive(true);
    if (shown > 0) engine().log().write("Here" + std::to_string(shown));

    engine::Prefs& prefs = engine().prefs();
    const std::string starsKey = "Stars" + std::to_string(Constants::LevelNumber);
    // The stored best only rises: over a stored 2, a result of 3 is written and a 1 is not. An
    // absent key reads as 0, so a result of no stars writes nothing.
    const bool betterStars = prefs.getInt(starsKey, 0) < Constants::starCount;
    if (betterStars) prefs.setInt(starsKey, Constants::starCount);

    engine().log().write("Level Complete");
    if (successPopUp) {
        // The music plays on under the success sound: the finished tattoo is a
        // moment to enjoy, not a silence.
        SuccessSounds();
        successPopUp->setActive(true);
    } else {
        engine().log().write(" No Success Panel Found ");
    }

    // Only the highest open level unlocks the next. The level selection writes
    // "Levels" before any level is played, so an absent key unlocks nothing.
    const int32_t unlocked = prefs.getInt(Constants::PlayerPrefsLevelsUnLocked, 0);
    // With 4 levels open, finishing level 4 stores 5, while replaying level 2 changes nothing.
    if (Constants::LevelNumber == unlocked) {
        engine().log().write(std::to_string(unlocked));
        // The stored counter is 32 bits: past the last level it wraps, in unsigned arithmetic (no overflow).
        prefs.setInt(Constants::PlayerPrefsLevelsUnLocked, int32_t(uint32_t(unlocked) + 1u));
        engine().log().write(" Next UnLocked Level " + std::to_string(prefs.getInt(Constants::PlayerPrefsLevelsUnLocked)));
        // This flush covers the better stars set above as well, so the other branch is needed only
        // when no level was unlocked.
        prefs.flushSoon();
    } else if (betterStars) {
        prefs.flushSoon();  // a replayed level's better stars survive a crash too
    }

    startRoutine(WaitToZeroTimeScale());

    const int32_t rateUs = prefs.getInt(Constants::RateUsPref, 0);
    engine().log().write("LevelCompleteCounter " + std::to_string(Constants::LevelCompleteCounter));
    engine().log().write("RateUsPlayerPref  " + std::to_string(rateUs));
    engine().log().write("Modulae " + std::to_string(Constants::LevelCompleteCounter % 2));
    // Asks after every second completion, until the player has rated: the counter was raised
    // above, so 1 passes silently and 2 opens the panel.
    if (Constants::LevelCompleteCounter % 2 == 0 && rateUs == 0) {
        engine().log().write("Here");
        RateUs();
    }
    // Listeners (the gallery keeper) log after the level's own lines.
    onLevelComplete.invoke();
}

void UIHelper::levelFailFunction() {
    // The counterpart of the check in levelCompleteFunction: whichever outcome comes first stands.
    if (Constants::isLevelCompleted) {
        engine().log().write("Level already complete; failure ignored");
        return;
    }
    logEvent("Gameplay Level Number Failed " + std::to_string(Constants::LevelNumber));
    Constants::isLevelFailed = true;
    engine().log().write("Level Fail");
    if (failPopUp) {
        FailSound();
        // A failure silences the music, while a success lets it play on.
        StopGpMusic();
        failPopUp->setActive(true);
    } else {
        engine().log().write(" No Fail Panel Found ");
    }
    startRoutine(WaitToZeroTimeScale());
}

// Waits and then ends without touching the time scale; the freeze of a pause comes from the
// setTimeScale(0) in Pause.
engine::Routine UIHelper::WaitToZeroTimeScale() { co_await engine::WaitSeconds{waitToTimeScaleZero}; }

// ---- panels ---------------------------------------------------------------

void UIHelper::Objective() {
    playPopUpSounds();
    if (objectivePopup)
        objectivePopup->setActive(true);
    else
        engine().log().write("No Objective Panel Found ");
    // Set even when there is no panel to show, and cleared only by CloseObjectivePressed in this
    // class.
    Constants::isTutorailShowing = true;
}

void UIHelper::CloseObjectivePressedTimeDelay() {
    playButtonSounds();
    // Passes the closing step to the scheduler, so the flag is still set when this method returns.
    invoke("CloseObjectivePressed", 0);
}

void UIHelper::CloseObjectivePressed() {
    if (objectivePopup)
        objectivePopup->setActive(false);
    else
        engine().log().write("No Objective Panel Found ");
    Constants::isTutorailShowing = false;
}

void UIHelper::Pause() {
    if (networkReachable() && adManagerPresent()) {
        AdsManagerWrapper::Instance->ShowRectBanner_Without_intl();
    }
    once = once + 1;
    playButtonSounds();
    if (pausePopup) {
        playPopUpSounds();
        StopGpMusic();
        pausePopup->setActive(true);
    } else {
        engine().log().write("No Pause Panel Found ");
    }
    // Set with or without a pause panel, so the back key can still resume a level that has none.
    Constants::isLevelPaused = true;
    startRoutine(WaitToZeroTimeScale());
    setTimeScale(0);
}

// The pause panel's rectangle banner goes with it, however the player resumes
// (Escape comes here too); leaving the scene takes it down in the ad manager.
void UIHelper::Resume() {
    // Unlike Pause, this does not ask for a connection: a banner shown earlier must go even if the
    // network has dropped since.
    if (adManagerPresent()) AdsManagerWrapper::Instance->HideRectBanner();
    playButtonSounds();
    setTimeScale(1);
    PlayGpMusic();
    if (pausePopup) pausePopup->setActive(false);
    Constants::isLevelPaused = false;
}

void UIHelper::ResumeDelay() {
    if (networkReachable() && adManagerPresent()) {
        // Only this path shows an interstitial; the back key calls Resume directly and skips it.
        AdsManagerWrapper::Instance->ShowInterstitial(false);
    }
    Resume();
}

void UIHelper::PauseHome() {
    playButtonSounds();
    // isLevelPaused stays set on this way out. onDestroy then changes nothing, since the scale is
    // already 1, and the next level's onStart clears the flag.
    setTimeScale(1);
    engine().scenes().requestLoad(kMainMenuScene);
}

void UIHelper::PauseHomeDelay() { PauseHome(); }

// Restart, Home and Next may be bound straight to a button of the pause
// panel; leaving at scale 0 would freeze the next scene, so they run it again.
void UIHelper::Restart() {
    // The count is kept in Constants, so reloading the scene alone would carry it into the new
    // attempt.
    Constants::parkingsCount = 0;
    setTimeScale(1);
    engine().scenes().requestLoad(kGamePlayScene);
}

void UIHelper::RestartDelay() {
    playButtonSounds();
    setTimeScale(1);
    invoke("Restart", 0);
}

void UIHelper::Home() {
    setTimeScale(1);
    engine().scenes().requestLoad(kMainMenuScene);
}

void UIHelper::HomeDelay() {
    if (adManagerPresent()) {
        // The pause panel's banner is hidden here because this way home does not pass through
        // Resume.
        AdsManagerWrapper::Instance->HideRectBanner();
    }
    playButtonSounds();
    setTimeScale(1);
    invoke("Home", 0);
}

void UIHelper::Next() {
    setTimeScale(1);
    engine().scenes().requestLoad(kLevelSelectionScene);
}

void UIHelper::NextDelay() {
    playButtonSounds();
    setTimeScale(1);
    // Requests the load itself instead of scheduling Next, so a change to Next has to be repeated
    // here.
    engine().scenes().requestLoad(kLevelSelectionScene);
}

void UIHelper::AddCustomer() {
    // Needs the customer director in the scene; without it the call throws before anything is
    // changed.
    if (!SelectedLevelCustomers::Instance) throw std::runtime_error("SelectedLevelCustomers.Instance is not set");
    SelectedLevelCustomers::Instance->BringCustomer();
}

// "VideoPressed" and "CloseVideoPressed" belong to the rewarded-video flow,
// which no component of the game defines yet: the scheduler logs the missing step.
void UIHelper::VideoPressedDelay() {
    playButtonSounds();
    setTimeScale(1);
    invoke("VideoPressed", 0);
}

void UIHelper::CloseVideoPressedDelay() {
    playButtonSounds();
    setTimeScale(1);
    invoke("CloseVideoPressed", 0);
}

void UIHelper::RateUs() {
    // Flushes before looking for the panel, so the preferences are saved even when there is none
    // to show. On even completions this also covers a level that brought neither an unlock nor
    // better stars.
    engine().prefs().flushSoon();
    if (rateUsPopup) {
        playPopUpSounds();
        rateUsPopup->setActive(true);
    } else {
        engine().log().write("No Rate Panel Found ");
    }
}

void UIHelper::RatePressed() {
    playButtonSounds();
    if (rateUsPopup)
        rateUsPopup->setActive(false);
    else
        engine().log().write("No Rate Panel Found ");
    // Marks the player as having rated before the link opens, whatever happens on that page;
    // levelCompleteFunction stops asking once it reads 1.
    engine().prefs().setInt(Constants::RateUsPref, 1);
    engine().services().links->open(RateUsLink);
}

// Leaves the stored preference alone, so the question comes back at a later even completion.
void UIHelper::RateLaterPressed() {
    playButtonSounds();
    if (rateUsPopup)
        rateUsPopup->setActive(false);
    else
        engine().log().write("No Rate Panel Found ");
}

void UIHelper::ActivateObjects(engine::GameObject* ObjectsToOn) {
    playButtonSounds();
    // The object comes from the caller, and a null one is an error, not a request to do nothing.
    // The click has already been played by then.
    if (!ObjectsToOn) throw std::runtime_error("ActivateObjects: no object given");
    ObjectsToOn->setActive(true);
}

void UIHelper::DeActivateObjects(engine::GameObject* ObjectsToOff) {
    playButtonSounds();
    if (!ObjectsToOff) throw std::runtime_error("DeActivateObjects: no object given");
    ObjectsToOff->setActive(false);
}

void UIHelper::ReviveGame() {
    // Relies on the PiercedTatto instance being set, and throws otherwise; only the pen is enabled
    // here, and the failure flag is not reset.
    if (!PiercedTatto::Instance) throw std::runtime_error("PiercedTatto.Instance is not set");
    PiercedTatto::Instance->PenEnable();
}

// ---- sounds ---------------------------------------------------------------

void UIHelper::playEffect(const engine::AudioClipRef& clip) {
    // The four effects below share this one source; without it a line is logged and the caller
    // carries on.
    if (audioSource)
        audioSource->playOneShot(clip);
    else
        engine().log().write("No AudioSource Found ");
}

void UIHelper::playButtonSounds() { playEffect(btnClick); }
void UIHelper::playPopUpSounds() { playEffect(popUp); }
void UIHelper::FailSound() { playEffect(fail); }
void UIHelper::SuccessSounds() { playEffect(success); }

void UIHelper::StopGpMusic() {
    // Both music methods need audioSource to be set, although it is gamePlay they act on; without
    // it they log and leave the music as it is.
    if (!audioSource) {
        engine().log().write("No AudioSource Found ");
        return;
    }
    if (gamePlay) gamePlay->stop();
}

void UIHelper::PlayGpMusic() {
    if (!audioSource) {
        engine().log().write("No AudioSource Found ");
        return;
    }
    // Resume relies on this to bring back the music that Pause stopped. A level without a music
    // source is accepted silently.
    if (gamePlay) gamePlay->play();
}
