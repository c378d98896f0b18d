#include "game/game_registry.h"
#include "gameplay/autoplay.h"
#include "platform/core/engine.h"
#include "platform/runner/runner.h"
#include "platform/script/state_registry.h"
#include "screens/sound_toggle.h"
#include "state/constants.h"
#ifdef TATTOO_HAVE_SDL
#include "platform/runner/backend_module.h"
#endif

// Everything the run needs is made here and handed down; registering the
// components registers components and nothing else.
int main(int argc, char** argv) {
    engine::StateRegistry state;
    Constants::registerState(state);

    engine::GameSetup game;
    game.registerComponents = registerGameComponents;
    game.state = &state;
#ifdef TATTOO_HAVE_SDL
    // The window, drawing and sound, from tattoo-sdl.so once a window is made;
    // without SDL the game runs headless only.
    engine::addModuleRunHooks(game.hooks, "sdl");
#endif
    addAutoplayRunHook(game.hooks);
    // The stored sound choice holds from the first sound of the run.
    auto before = game.hooks.onEngineReady;
    game.hooks.onEngineReady = [before](engine::Engine& e, const engine::RunOptions& o) {
        if (before) before(e, o);
        SoundToggle::applyStored(e, true);
    };
    return engine::runMain(argc, argv, game);
}
