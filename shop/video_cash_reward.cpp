#include "shop/video_cash_reward.h"

#include "platform/core/engine.h"
#include "state/game_player_prefs.h"

namespace {

// The ad manager is not in the game yet; once it is, this asks it for a
// rewarded video (AdsManagerWrapper::Instance->ShowRewardedVideo) and returns
// whether one was offered.
bool showRewardedVideo(engine::Handle<VideoCashReward>) { return false; }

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
    engine().prefs().flush();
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
