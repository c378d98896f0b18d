#include "game/game_registry.h"
#include "platform/core/registry.h"
#include "state/constants.h"

void registerStateComponents(engine::ComponentRegistry& registry) {
    registry.add<Constants>("Constants");
    Constants::registerState();
}
