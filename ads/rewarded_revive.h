#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/scene/assets.h"

// "Watch a video to continue" on the failure panel: a rewarded video watched
// to its end revives the level; the button shows only while a video is ready.
// A light tune plays under the video while it is up, and the revive itself
// is heard.
class RewardedRevive : public engine::Component {
public:
    engine::Handle<engine::GameObject> watchButton;
    engine::Handle<engine::AudioSource> videoTune;    // looped while the video covers the game
    engine::Handle<engine::AudioSource> audioSource;  // plays `revived`
    engine::AudioClipRef revived;

    void WatchVideoToContinue();
    // What the video grants: the failure panel goes, the level is no longer
    // failed (so it can still succeed) and the machine works again.
    void Revive();

    static void describe(engine::Describe<RewardedRevive>& d) {
        d.field("watchButton", &RewardedRevive::watchButton)
            .field("videoTune", &RewardedRevive::videoTune)
            .field("audioSource", &RewardedRevive::audioSource)
            .field("revived", &RewardedRevive::revived)
            .operation("WatchVideoToContinue", &RewardedRevive::WatchVideoToContinue)
            .operation("Revive", &RewardedRevive::Revive);
    }

protected:
    void onUpdate() override;
    void onDisable() override;

private:
    void stopTune();
    bool videoUp() const;
    bool tunePlaying_ = false;
};
