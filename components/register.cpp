#include "app/game_registry.h"
#include "platform/core/registry.h"

void registerInteractionComponents(engine::ComponentRegistry& registry) {}
