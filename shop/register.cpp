/*
 * Adds the shop's component types to the registry passed in, each under a text name spelled
 * exactly like its class name.
 */
#include "components/start_calls.h"
#include "game/game_registry.h"
#include "platform/core/registry.h"
#include "shop/slider_value_text.h"
#include "shop/video_cash_reward.h"
#include "shop/weapon_manager.h"

void registerShopComponents(engine::ComponentRegistry& registry) {
    registry.add<WeaponManager>("WeaponManager");
    registry.add<StartCalls>("StartCalls");
    registry.add<SliderValueText>("SliderValueText");
    registry.add<VideoCashReward>("VideoCashReward");
}
