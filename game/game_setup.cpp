#include "game/game_setup.h"

#include "game/autoplay.h"
#include "game/game_registry.h"
#include "platform/ads/ad_network.h"
#include "platform/analytics/analytics_client.h"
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
        auto& analytics = *e.services().find<engine::AnalyticsClient>();
        if (!o.analyticsAvailable) analytics.setAnswer(engine::DependencyStatus::UnavailableOther);
        // What the ad network was asked for and the analytics events, beside the progress.
        if (!o.saveDir.empty()) {
            e.services().find<engine::AdNetwork>()->setRecordFolder(o.saveDir);
            analytics.setRecordFolder(o.saveDir);
        }
    };
}

void addGameServices(engine::Engine& e) {
    // In this order, as the answers of the frame come: the ads', then the analytics'.
    engine::addAdNetwork(e);
    engine::addAnalyticsClient(e);
}

void setUpGameEngine(engine::Engine& e) {
    registerGameComponents(e.registry());
    addGameServices(e);
}
