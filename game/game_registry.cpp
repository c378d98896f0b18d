/*
 * Fills one component registry, the engine's own components first and then the game's, group by
 * group.
 */
#include "game/game_registry.h"

#include "platform/core/registry.h"
#include "platform/register_engine.h"

void registerGameComponents(engine::ComponentRegistry& registry) {
    engine::registerEngineComponents(registry);
    registerStateComponents(registry);
    registerGameplayComponents(registry);
    registerScreenComponents(registry);
    registerInteractionComponents(registry);
    registerAdsComponents(registry);
    registerShopComponents(registry);
}
