/*
 * Ties ads to a panel's visibility. ShowInterstitial hides the rectangle banner at once, but
 * ShowRectBanner delays its show, so the banner still appears afterwards. Without a network
 * nothing starts.
 */
#include "ads/ads_script.h"

#include "ads/ads_manager_wrapper.h"
#include "platform/core/engine.h"

void AdsScript::onEnable() {
    if (engine().services().network->reachability() == engine::Reachability::NotReachable) return;
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    if (!ads) return;
    ads->ShowRectBanner();
    ads->ShowInterstitial(false);
}

void AdsScript::onDisable() {
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    if (ads && ads->InitSucceded && ads->rectBannerView()) ads->HideRectBanner();
}
