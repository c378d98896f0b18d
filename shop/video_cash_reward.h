#pragma once

#include <cstdint>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/scene/assets.h"

// The shop's way to earn cash: a rewarded video through the ad manager; once
// it has been watched to the end, a fixed amount goes into the wallet. With no
// network, no ad manager, no video ready or no wallet in the scene, a note
// says that no video is available and nothing is shown.
class VideoCashReward : public engine::Component {
public:
    int32_t RewardCash = 2500;
    engine::Handle<engine::GameObject> NoVideoMessage;
    float NoVideoSeconds = 2.5f;
    engine::Handle<engine::AudioSource> audioSource;
    engine::AudioClipRef BtnClick;

    void WatchVideoForCash();
    // The reward of a watched video: RewardCash through the wallet, shown and kept.
    void GrantVideoCash();
    void HideNoVideoMessage();

    static void describe(engine::Describe<VideoCashReward>& d);

protected:
    // The menu's smart banner would sit over the shop's top row (back, cash,
    // this control): the shop hides it, and the menu shows it again on return.
    void onStart() override;

private:
    void sayNoVideo();
};
