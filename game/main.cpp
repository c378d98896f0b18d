#include "game/game_setup.h"
#include "platform/desktop/desktop_platform.h"
#include "platform/runner/runner.h"
#include "platform/script/state_registry.h"

// Everything the run needs is made here and handed down; registering the
// components registers components and nothing else.
int main(int argc, char** argv) {
    engine::StateRegistry state;
    engine::GameSetup game;
    // The window, drawing and sound come from tattoo-<TATTOO_WINDOW_MODULE>.so
    // once a run draws; a build without one runs headless only.
    game.platform = std::make_shared<engine::DesktopPlatform>(TATTOO_WINDOW_MODULE);
    setUpGame(game, state);
    return engine::runMain(argc, argv, game);
}
