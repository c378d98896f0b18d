/*
 * Registers the five ad and analytics components under string names equal to their class names, so
 * that the registry can find each type by its name.
 */
#include "ads/ads_manager_wrapper.h"
#include "ads/ads_script.h"
#include "ads/fb_analytics.h"
#include "ads/house_ad_links.h"
#include "ads/rewarded_revive.h"
#include "game/game_registry.h"
#include "platform/core/registry.h"

void registerAdsComponents(engine::ComponentRegistry& registry) {
    registry.add<AdsManagerWrapper>("AdsManagerWrapper");
    registry.add<FbAnalytics>("FbAnalytics");
    registry.add<AdsScript>("AdsScript");
    registry.add<RewardedRevive>("RewardedRevive");
    registry.add<HouseAdLinks>("HouseAdLinks");
}
