#include "game/game_registry.h"
#include "platform/core/registry.h"
#include "shop/weapon_manager.h"

void registerShopComponents(engine::ComponentRegistry& registry) { registry.add<WeaponManager>("WeaponManager"); }
