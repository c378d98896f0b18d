#include "app/game_registry.h"
#include "platform/core/registry.h"

void registerStateComponents(engine::ComponentRegistry& registry) {}
