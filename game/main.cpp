#include "game/game_setup.h"
#include "platform/runner/runner.h"
#include "platform/script/state_registry.h"
#ifdef TATTOO_HAVE_SDL
#include "platform/runner/backend_module.h"
#endif

// Everything the run needs is made here and handed down; registering the
// components registers components and nothing else.
int main(int argc, char** argv) {
    engine::StateRegistry state;
    engine::GameSetup game;
#ifdef TATTOO_HAVE_SDL
    // The window, drawing and sound, from tattoo-sdl.so once a window is made;
    // without SDL the game runs headless only.
    engine::addModuleRunHooks(game.hooks, "sdl");
#endif
    setUpGame(game, state);
    return engine::runMain(argc, argv, game);
}
