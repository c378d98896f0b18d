#include "game/game_registry.h"
#include "platform/core/registry.h"

void registerAdsComponents(engine::ComponentRegistry& registry) {}
