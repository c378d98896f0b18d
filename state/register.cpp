/*
 * Adds the state components to the registry it is given, each under the name of its class.
 */
#include "game/game_registry.h"
#include "platform/core/registry.h"
#include "state/constants.h"
#include "state/game_player_prefs.h"
#include "state/reset_progress.h"

void registerStateComponents(engine::ComponentRegistry& registry) {
    registry.add<Constants>("Constants");
    registry.add<GamePlayerPrefs>("GamePlayerPrefs");
    registry.add<ResetProgress>("ResetProgress");
}
