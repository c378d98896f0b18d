/*
 * Forwards ad and analytics requests from the screens to two singletons, and quietly drops a
 * request whose singleton is null, so callers need no check of their own. The pointers are read
 * afresh on each call; no answer is kept here.
 */
#include "ads/screen_ads.h"

#include "ads/ads_manager_wrapper.h"
#include "ads/fb_analytics.h"
#include "platform/core/engine.h"

namespace screen_ads {

bool adManagerPresent() { return AdsManagerWrapper::Instance.get() != nullptr; }
bool analyticsPresent() { return FbAnalytics::ins.get() != nullptr; }

// Uses the network service pointer untested, so it must be set first.
bool networkReachable(engine::Engine& e) { return e.services().network->reachability() != engine::Reachability::NotReachable; }

void initialize(bool agree) {
    if (!adManagerPresent()) return;
    AdsManagerWrapper::Instance->initialize(agree);
}
void ShowInterstitial(bool fromMenu) {
    if (!adManagerPresent()) return;
    AdsManagerWrapper::Instance->ShowInterstitial(fromMenu);
}
void ShowSmartBanner() {
    if (!adManagerPresent()) return;
    AdsManagerWrapper::Instance->ShowSmartBanner();
}
void ShowAppOpen() {
    if (!adManagerPresent()) return;
    AdsManagerWrapper::Instance->ShowAppOpen();
}
void LogEvent(const std::string& info) {
    if (!analyticsPresent()) return;
    FbAnalytics::ins->LogEvent(info);
}

}  // namespace screen_ads
