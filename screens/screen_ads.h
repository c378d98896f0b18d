#pragma once

#include <string>

namespace engine {
class Engine;
}

// How the menu, start-up and level-selection screens reach the ad manager and
// the analytics component. Neither is in the game yet: until they are, the
// presence tests answer no and nothing is asked of them. Once they are, these
// test AdsManagerWrapper::Instance and FbAnalytics::ins and forward the calls.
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
