/*
 * Offers a rewarded video after a failed level and revives the player when it is earned. The
 * button follows the video's availability on each update, and the reward comes back through
 * AdsManagerWrapper to Revive.
 */
#include "ads/rewarded_revive.h"

#include "ads/ads_manager_wrapper.h"
#include "gameplay/pierced_tatto.h"
#include "platform/ads/ad_network.h"
#include "platform/core/engine.h"
#include "screens/ui_helper.h"
#include "state/constants.h"

bool RewardedRevive::videoUp() const {
    const engine::AdNetwork* ads = engine().services().find<engine::AdNetwork>();
    return ads && ads->fullScreenAd();
}

void RewardedRevive::onUpdate() {
    // The tune ends with the video, however it ended (watched, closed early).
    if (tunePlaying_ && !videoUp()) stopTune();
    if (!watchButton) return;
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    const bool ready = ads && ads->IsRewardedVideoAvailable() && !Constants::isLevelCompleted;
    // Switched only when the state differs, so the button is not set again on every update.
    if (watchButton->activeSelf() != ready) watchButton->setActive(ready);
}

void RewardedRevive::onDisable() { stopTune(); }

void RewardedRevive::stopTune() {
    if (tunePlaying_ && videoTune) videoTune->stop();
    tunePlaying_ = false;
}

void RewardedRevive::WatchVideoToContinue() {
    if (engine().services().network->reachability() == engine::Reachability::NotReachable) return;
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    if (!ads) return;
    if (UIHelper::Instance) UIHelper::Instance->playButtonSounds();
    engine::Handle<RewardedRevive> self(this);
    ads->ShowRewardedVideo([self] {
        if (self) self->Revive();
    });
    // ShowRewardedVideo gives no result, so a full-screen ad being up is the sign that the video
    // started; without one the tune stays silent.
    if (videoTune && videoUp()) {
        videoTune->play();
        tunePlaying_ = true;
    }
}

void RewardedRevive::Revive() {
    UIHelper* ui = UIHelper::Instance.get();
    // The failed flag is cleared below, so a second reward for the same failure does nothing.
    if (!ui || !Constants::isLevelFailed) return;
    if (ui->failPopUp) ui->failPopUp->setActive(false);
    Constants::isLevelFailed = false;
    ui->PlayGpMusic();
    if (audioSource && revived) audioSource->playOneShot(revived);
    // The machine is there once the inking has begun, which is when a level can fail.
    if (PiercedTatto::Instance) ui->ReviveGame();
}
