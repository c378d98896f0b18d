/*
 * Handles the main menu's buttons: loading the play scene, opening web pages, and raising the exit
 * panel that leads to quitting or staying. The variants that play the click wrap or repeat the
 * plain operations, and setExitPanel is the one place that touches the panel. Ads and analytics go
 * through screen_ads; scenes, links and quitting go through the engine.
 */
#include "screens/main_menu_manager.h"

#include "ads/screen_ads.h"
#include "components/effect_sound.h"
#include "platform/core/engine.h"
#include "screens/game_links.h"

// The operation names are plain strings, and MoreGamesDelay names its target by such a string too,
// so renaming a method means changing the text in both places.
void MainMenuManager::describe(engine::Describe<MainMenuManager>& d) {
    d.field("exitButton", &MainMenuManager::exitButton)
        .field("loading", &MainMenuManager::loading)
        .field("privacyPolicy", &MainMenuManager::privacyPolicy)
        .field("ExitPanel", &MainMenuManager::ExitPanel)
        .field("audioSource", &MainMenuManager::audioSource)
        .field("BtnClick", &MainMenuManager::BtnClick)
        .field("PopUp", &MainMenuManager::PopUp)
        .field("OnPlayLevelLoad", &MainMenuManager::OnPlayLevelLoad)
        .operation("PlayDelay", &MainMenuManager::PlayDelay)
        .operation("Play", &MainMenuManager::Play)
        .operation("MoreGamesDelay", &MainMenuManager::MoreGamesDelay)
        .operation("MoreGames", &MainMenuManager::MoreGames)
        .operation("PrivacypolicyFun", &MainMenuManager::PrivacypolicyFun)
        .operation("ExitPanalFun", &MainMenuManager::ExitPanalFun)
        .operation("Quit", &MainMenuManager::Quit)
        .operation("QuitDelay", &MainMenuManager::QuitDelay)
        .operation("Stay", &MainMenuManager::Stay)
        .operation("StayDelay", &MainMenuManager::StayDelay)
        .operation("ButtonClickSound", &MainMenuManager::ButtonClickSound)
        .operation("PopUpSound", &MainMenuManager::PopUpSound);
}

void MainMenuManager::onStart() {
    if (screen_ads::adManagerPresent()) screen_ads::ShowSmartBanner();
}

void MainMenuManager::PlayDelay() {
    screen_ads::LogEvent("MainMenu");
    // The interstitial is optional: without a connection or an ad manager, the click and the scene
    // load still follow.
    if (screen_ads::networkReachable(engine()) && screen_ads::adManagerPresent()) screen_ads::ShowInterstitial(true);
    ButtonClickSound();
    Play();
}

void MainMenuManager::Play() { engine().scenes().requestLoad(OnPlayLevelLoad); }

void MainMenuManager::MoreGamesDelay() {
    ButtonClickSound();
    // Hands MoreGames to the scheduler by name instead of calling it, once the click has been
    // started.
    invoke("MoreGames", 0);
}

void MainMenuManager::MoreGames() { engine().services().links->open(game_links::kMoreGames); }
void MainMenuManager::PrivacypolicyFun() { engine().services().links->open(game_links::kPrivacyPolicy); }

void MainMenuManager::setExitPanel(bool shown) {
    // A menu without an exit panel is allowed: Quit then still quits.
    if (ExitPanel) ExitPanel->setActive(shown);
}

void MainMenuManager::ExitPanalFun() { setExitPanel(true); }

void MainMenuManager::Quit() {
    setExitPanel(false);
    engine().requestQuit();
}

// Quitting is asked for first; the sound still plays, as the game ends at the end of the frame.
void MainMenuManager::QuitDelay() {
    setExitPanel(false);
    engine().requestQuit();
    ButtonClickSound();
}

void MainMenuManager::Stay() { setExitPanel(false); }

void MainMenuManager::StayDelay() {
    // Asks for the banner again when the player stays, as onStart did when the menu opened.
    if (screen_ads::adManagerPresent()) screen_ads::ShowSmartBanner();
    setExitPanel(false);
    ButtonClickSound();
}

void MainMenuManager::ButtonClickSound() { playEffectOrSay(engine(), audioSource.get(), BtnClick, "No Button Click Sound Found"); }

void MainMenuManager::PopUpSound() { playEffectOrSay(engine(), audioSource.get(), PopUp, "No Pop Up Sound Found"); }
