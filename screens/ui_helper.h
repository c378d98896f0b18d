#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/scene/assets.h"
#include "platform/time/routine.h"

// Frames one level around the tattoo work: the objective, pause, success,
// failure and rating panels, their buttons and sounds, and the level's
// outcome (stars, best stars, the next level's unlock).
class UIHelper : public engine::Component {
public:
    using GO = engine::Handle<engine::GameObject>;

    static engine::Handle<UIHelper> Instance;

    // The scenes this controller leaves to.
    static constexpr const char* kGamePlayScene = "GamePlay";
    static constexpr const char* kLevelSelectionScene = "LevelSelection";
    static constexpr const char* kMainMenuScene = "MainMenu";

    float waitToTimeScaleZero = 0;
    GO FadeOutImage;
    engine::Handle<engine::AudioSource> audioSource;
    engine::AudioClipRef btnClick;
    engine::AudioClipRef popUp;
    engine::AudioClipRef fail;
    engine::AudioClipRef success;
    engine::Handle<engine::AudioSource> gamePlay;
    GO successPopUp;
    GO failPopUp;
    GO pausePopup;
    GO rateUsPopup;
    GO objectivePopup;
    std::string RateUsLink = "";
    std::vector<GO> Stars;
    bool isRewardedVideoShown = false;
    // Runs once a level has succeeded (stars stored, next level unlocked): the
    // scene binds what keeps the player's work to it.
    engine::EventList onLevelComplete;

    // Outcomes, called by the gameplay through Instance.
    void levelCompleteFunction();
    void levelFailFunction();

    // Panel buttons.
    void Objective();
    void CloseObjectivePressedTimeDelay();
    void CloseObjectivePressed();
    void Pause();
    void Resume();
    void ResumeDelay();
    void PauseHome();
    void PauseHomeDelay();
    void Restart();
    void RestartDelay();
    void Home();
    void HomeDelay();
    void Next();
    void NextDelay();
    void AddCustomer();
    void VideoPressedDelay();
    void CloseVideoPressedDelay();
    void RateUs();
    void RatePressed();
    void RateLaterPressed();
    void ActivateObjects(engine::GameObject* ObjectsToOn);
    void DeActivateObjects(engine::GameObject* ObjectsToOff);
    void ReviveGame();

    // Sounds and music.
    void playButtonSounds();
    void playPopUpSounds();
    void FailSound();
    void SuccessSounds();
    void StopGpMusic();
    void PlayGpMusic();

    engine::Routine WaitToZeroTimeScale();

    static void describe(engine::Describe<UIHelper>& d);

protected:
    void onEnable() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    void playEffect(const engine::AudioClipRef& clip);
    void setTimeScale(float scale);
    void logEvent(const std::string& info);
    bool networkReachable();
    int32_t once = 0;
};
