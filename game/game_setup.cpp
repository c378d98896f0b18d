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

namespace {

struct GameServices {
    engine::AdNetwork& ads;
    engine::AnalyticsClient& analytics;
};

// The services the game's components talk to beside the platform's, in this
// order, as the answers of the frame come: the ads', then the analytics'.
GameServices addGameServices(engine::Engine& e) {
    engine::AdNetwork& ads = engine::addAdNetwork(e);
    return {ads, engine::addAnalyticsClient(e)};
}

}  // namespace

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
        GameServices services = addGameServices(e);
        if (!o.analyticsAvailable) services.analytics.setAnswer(engine::DependencyStatus::UnavailableOther);
        // What the ad network was asked for and the analytics events, beside the progress.
        if (!o.saveDir.empty()) {
            services.ads.setRecordFolder(o.saveDir);
            services.analytics.setRecordFolder(o.saveDir);
        }
    };
}

void setUpGameEngine(engine::Engine& e) {
    registerGameComponents(e.registry());
    addGameServices(e);
}
