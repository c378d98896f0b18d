/*
 * Answers the screens' questions about ads, analytics and the network. Both presence tests return
 * false, so every ad and logging call ends at its guard; only networkReachable consults the
 * engine.
 */
#include "screens/screen_ads.h"

#include "platform/core/engine.h"

namespace screen_ads {

bool adManagerPresent() { return false; }
bool analyticsPresent() { return false; }

bool networkReachable(engine::Engine& e) { return e.services().network->reachability() != engine::Reachability::NotReachable; }

void initialize(bool) {
    if (!adManagerPresent()) return;
}
void ShowInterstitial(bool) {
    if (!adManagerPresent()) return;
}
void ShowSmartBanner() {
    if (!adManagerPresent()) return;
}
void ShowAppOpen() {
    if (!adManagerPresent()) return;
}
void LogEvent(const std::string&) {
    if (!analyticsPresent()) return;
}

}  // namespace screen_ads
