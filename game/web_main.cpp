// The browser build's entry (the desktop's is game/main.cpp): the same game,
// components and shared state, on the page's canvas, driven by its animation
// frames.
#include "game/game_registry.h"
#include "gameplay/autoplay.h"
#include "platform/runner/runner.h"
#include "platform/runner/state_registry.h"
#include "platform/web/web_run.h"
#include "state/constants.h"

int main(int argc, char** argv) {
    // The page's loop outlives main, so what the run holds on to stays put.
    static engine::StateRegistry state;
    Constants::registerState(state);
    static engine::GameSetup game;
    game.registerComponents = registerGameComponents;
    game.state = &state;
    engine::addWebRunHooks(game.hooks);
    addAutoplayRunHook(game.hooks);
    return engine::runInBrowser(argc, argv, game);
}
