#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"

// "Watch a video to continue" on the failure panel: a rewarded video watched
// to its end revives the level; the button shows only while a video is ready.
class RewardedRevive : public engine::Component {
public:
    engine::Handle<engine::GameObject> watchButton;

    void WatchVideoToContinue();
    // What the video grants: the failure panel goes, the level is no longer
    // failed (so it can still succeed) and the machine works again.
    void Revive();

    static void describe(engine::Describe<RewardedRevive>& d) {
        d.field("watchButton", &RewardedRevive::watchButton)
            .operation("WatchVideoToContinue", &RewardedRevive::WatchVideoToContinue)
            .operation("Revive", &RewardedRevive::Revive);
    }

protected:
    void onUpdate() override;
};
