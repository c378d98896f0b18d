#include "app/game_registry.h"
#include "platform/core/registry.h"

void registerScreenComponents(engine::ComponentRegistry& registry) {}
