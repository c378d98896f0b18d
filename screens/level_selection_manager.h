#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/scene/assets.h"

// The level and mode selection: shows the open levels with their best stars,
// opens a dialog for a locked one, and sets the level number or the play mode
// before the next scene. The back key goes back.
//
// Under `levels`, child i is the entry of level i + 1; the first children of
// an entry are its star slots, and the first child of a slot is its earned star.
class LevelSelectionManager : public engine::Component {
public:
    using GO = engine::Handle<engine::GameObject>;

    static constexpr int32_t kMaxStars = 3;

    int32_t LevelsYouWantToKeepUnlocked = 1;
    engine::Handle<engine::AudioSource> audioSource;
    engine::AudioClipRef BtnClick;
    engine::AudioClipRef PopUp;
    GO levels;
    GO FadeOutImage;
    GO LockedDialog;
    std::string OnBackLevelLoad;
    std::string OnNextLevelLoad;

    void SelectLevel(int32_t selectedLevel);
    void Next();
    void LoadLevelAfterDelay();
    void FreeMode();
    void ChallengeMode();
    void LockPressed();
    void Ok();
    void OkDelay();
    void Back();
    void BackDelay();
    void ButtonClickSound();
    void PopUpSound();

    int32_t unlockedLevels() const { return levelsUnlocked; }

    static void describe(engine::Describe<LevelSelectionManager>& d);

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void showOpenLevels();
    int32_t levelsUnlocked = 0;
};
