/*
 * Declares the one call that registers the whole component set and the group calls it is made of;
 * a forward declaration is enough, as the registry is passed by reference.
 */
#pragma once

namespace engine {
class ComponentRegistry;
}

// Every component type of the studio, folder by folder.
void registerGameComponents(engine::ComponentRegistry& registry);

void registerStateComponents(engine::ComponentRegistry& registry);
void registerGameplayComponents(engine::ComponentRegistry& registry);
void registerScreenComponents(engine::ComponentRegistry& registry);
void registerInteractionComponents(engine::ComponentRegistry& registry);
void registerAdsComponents(engine::ComponentRegistry& registry);
void registerShopComponents(engine::ComponentRegistry& registry);
