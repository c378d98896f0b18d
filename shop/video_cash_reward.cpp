#include "shop/video_cash_reward.h"

#include "ads/ads_manager_wrapper.h"
#include "platform/core/engine.h"
#include "state/game_player_prefs.h"

namespace {

// Asks the ad manager for a rewarded video; false when none is ready. The
// reward runs later, from the ad manager's frame step, so it goes through a
// handle: a shop left in between pays nothing rather than touching a dead object.
bool showRewardedVideo(engine::Handle<VideoCashReward> self) {
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    if (!ads || !ads->IsRewardedVideoAvailable()) return false;
    ads->ShowRewardedVideo([self] {
        if (self) self->GrantVideoCash();
    });
    return true;
}

}  // namespace

void VideoCashReward::describe(engine::Describe<VideoCashReward>& d) {
    d.field("RewardCash", &VideoCashReward::RewardCash)
        .field("NoVideoMessage", &VideoCashReward::NoVideoMessage)
        .field("NoVideoSeconds", &VideoCashReward::NoVideoSeconds)
        .field("audioSource", &VideoCashReward::audioSource)
        .field("BtnClick", &VideoCashReward::BtnClick)
        .operation("WatchVideoForCash", &VideoCashReward::WatchVideoForCash)
        .operation("GrantVideoCash", &VideoCashReward::GrantVideoCash)
        .operation("HideNoVideoMessage", &VideoCashReward::HideNoVideoMessage);
}

void VideoCashReward::onStart() {
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->HideSmartBanner();
}

void VideoCashReward::WatchVideoForCash() {
    if (audioSource && BtnClick) audioSource->playOneShot(BtnClick);
    const bool online = engine().services().network->reachability() != engine::Reachability::NotReachable;
    // Without a wallet the reward would be lost, so no video is offered.
    if (!online || !GamePlayerPrefs::Instance || !showRewardedVideo(this)) sayNoVideo();
}

void VideoCashReward::GrantVideoCash() {
    GamePlayerPrefs* wallet = GamePlayerPrefs::Instance.get();
    if (!wallet) {
        engine().log().write("No Wallet Found: video cash not paid");
        return;
    }
    wallet->AddCash(RewardCash);
    wallet->ShowCash();
    // Cash earned by watching is kept even if the game is killed right after.
    engine().prefs().flushSoon();
}

void VideoCashReward::sayNoVideo() {
    engine().log().write("No Video Available");
    if (!NoVideoMessage) return;
    NoVideoMessage->setActive(true);
    cancelInvoke();
    invoke("HideNoVideoMessage", NoVideoSeconds);
}

void VideoCashReward::HideNoVideoMessage() {
    if (NoVideoMessage) NoVideoMessage->setActive(false);
}
