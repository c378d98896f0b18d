#include "game/game_registry.h"
#include "screens/ui_helper.h"
#include "platform/core/registry.h"

void registerScreenComponents(engine::ComponentRegistry& registry) {
    registry.add<UIHelper>("UIHelper");
}
