#include "game/game_setup.h"

#include "game/autoplay.h"
#include "game/game_registry.h"
#include "platform/ads/ad_network.h"
#include "platform/core/engine.h"
#include "platform/runner/runner.h"
#include "platform/script/state_registry.h"
#include "screens/sound_toggle.h"
#include "state/constants.h"

void setUpGame(engine::GameSetup& game, engine::StateRegistry& state) {
    Constants::registerState(state);
    game.registerComponents = registerGameComponents;
    game.state = &state;
    // The bot's hook comes first: its step sees the ads of the frame before,
    // and the network's answers follow it.
    addAutoplayRunHook(game.hooks);
    auto before = game.hooks.onEngineReady;
    game.hooks.onEngineReady = [before](engine::Engine& e, const engine::RunOptions& o) {
        if (before) before(e, o);
        // The stored sound choice holds from the first sound of the run.
        SoundToggle::applyStored(e, true);
        addGameServices(e);
        // What the ad network was asked for, beside the progress.
        if (!o.saveDir.empty()) e.services().find<engine::AdNetwork>()->setRecordFolder(o.saveDir);
    };
}

void addGameServices(engine::Engine& e) { engine::addAdNetwork(e); }
