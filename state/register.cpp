#include "game/game_registry.h"
#include "platform/core/registry.h"
#include "state/constants.h"
#include "state/game_player_prefs.h"

void registerStateComponents(engine::ComponentRegistry& registry) {
    registry.add<Constants>("Constants");
    registry.add<GamePlayerPrefs>("GamePlayerPrefs");
    Constants::registerState();
}
