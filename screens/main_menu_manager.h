#pragma once

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/scene/assets.h"

// The main menu: Play, the more-games and privacy-policy pages, and an exit
// panel that asks before the game quits. The smart banner shows while the
// menu is open. The back key does nothing here.
class MainMenuManager : public engine::Component {
public:
    using GO = engine::Handle<engine::GameObject>;

    GO exitButton;
    GO loading;
    GO privacyPolicy;
    GO ExitPanel;
    engine::Handle<engine::AudioSource> audioSource;
    engine::AudioClipRef BtnClick;
    engine::AudioClipRef PopUp;
    std::string OnPlayLevelLoad;

    void PlayDelay();
    void Play();
    void MoreGamesDelay();
    void MoreGames();
    void PrivacypolicyFun();
    void ExitPanalFun();
    void Quit();
    void QuitDelay();
    void Stay();
    void StayDelay();
    void ButtonClickSound();
    void PopUpSound();

    static void describe(engine::Describe<MainMenuManager>& d);

protected:
    void onStart() override;

private:
    void setExitPanel(bool shown);
};
