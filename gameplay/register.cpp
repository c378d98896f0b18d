#include "app/game_registry.h"
#include "platform/core/registry.h"

void registerGameplayComponents(engine::ComponentRegistry& registry) {}
