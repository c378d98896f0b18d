#pragma once

#include <string>

namespace engine {
class Engine;
}

// How the menu, start-up and level-selection screens reach the ad manager and
// the analytics component: the presence tests look at AdsManagerWrapper::Instance
// and FbAnalytics::ins, and the calls go through when they are there.
namespace screen_ads {

bool adManagerPresent();
bool analyticsPresent();
// Any kind of connection counts.
bool networkReachable(engine::Engine& e);

void initialize(bool agree);
void ShowInterstitial(bool fromMenu);
void ShowSmartBanner();
void ShowAppOpen();
void LogEvent(const std::string& info);

}  // namespace screen_ads
