// The browser build's entry (the desktop's is game/main.cpp): the same game
// setup, on the page's canvas, driven by its animation frames.
#include "game/game_setup.h"
#include "platform/runner/runner.h"
#include "platform/script/state_registry.h"
#include "platform/web/web_platform.h"
#include "platform/web/web_run.h"

int main(int argc, char** argv) {
    // The page's loop outlives main, so what the run holds on to stays put.
    static engine::StateRegistry state;
    static engine::GameSetup game;
    game.platform = std::make_shared<engine::WebPlatform>();
    setUpGame(game, state);
    return engine::runInBrowser(argc, argv, game);
}
