#include "game/game_setup.h"

#include "game/autoplay.h"
#include "game/game_registry.h"
#include "platform/core/engine.h"
#include "platform/runner/runner.h"
#include "platform/script/state_registry.h"
#include "screens/sound_toggle.h"
#include "state/constants.h"

void setUpGame(engine::GameSetup& game, engine::StateRegistry& state) {
    Constants::registerState(state);
    game.registerComponents = registerGameComponents;
    game.state = &state;
    addAutoplayRunHook(game.hooks);
    // The stored sound choice holds from the first sound of the run.
    auto before = game.hooks.onEngineReady;
    game.hooks.onEngineReady = [before](engine::Engine& e, const engine::RunOptions& o) {
        if (before) before(e, o);
        SoundToggle::applyStored(e, true);
    };
}
