#include "game/game_registry.h"
#include "platform/core/registry.h"

void registerShopComponents(engine::ComponentRegistry& registry) {}
