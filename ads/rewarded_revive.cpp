/*
 * Offers a rewarded video after a failed level and revives the level when the reward arrives. The
 * reward comes back through the ad manager's update, by way of a handle.
 */
#include "ads/rewarded_revive.h"

#include "ads/ads_manager_wrapper.h"
#include "gameplay/pierced_tatto.h"
#include "platform/core/engine.h"
#include "screens/ui_helper.h"
#include "state/constants.h"

void RewardedRevive::onUpdate() {
    if (!watchButton) return;
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    const bool ready = ads && ads->IsRewardedVideoAvailable() && !Constants::isLevelCompleted;
    // Compared first so that setActive is called on a change and not on every frame.
    if (watchButton->activeSelf() != ready) watchButton->setActive(ready);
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
}

void RewardedRevive::Revive() {
    UIHelper* ui = UIHelper::Instance.get();
    // A level that is no longer marked as failed is left alone, so a second call does nothing.
    if (!ui || !Constants::isLevelFailed) return;
    if (ui->failPopUp) ui->failPopUp->setActive(false);
    Constants::isLevelFailed = false;
    ui->PlayGpMusic();
    // The machine is there once the inking has begun, which is when a level can fail.
    if (PiercedTatto::Instance) ui->ReviveGame();
}
