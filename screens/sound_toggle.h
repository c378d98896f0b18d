#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/scene/assets.h"

namespace engine {
class Engine;
}

// The sound on/off control of the main menu and the pause panel. The choice
// is the stored "Sound" (1 on, 0 off; absent: on) and reaches the sound
// device at once: music and effects of every source fall silent on the next
// frame, and come back where they are. Main applies the stored choice before
// the first scene, so a start with the sound off makes no sound at all.
class SoundToggle : public engine::Component {
public:
    engine::Handle<engine::GameObject> OnIcon;   // shown while the sound is on
    engine::Handle<engine::GameObject> OffIcon;  // shown while it is off
    engine::Handle<engine::AudioSource> audioSource;
    engine::AudioClipRef BtnClick;

    void Toggle();

    static bool soundOn(engine::Engine& engine);
    // The device follows the store; `announce` logs "Sound is off" when it is (the start of a run).
    static void applyStored(engine::Engine& engine, bool announce = false);

    static void describe(engine::Describe<SoundToggle>& d) {
        d.field("OnIcon", &SoundToggle::OnIcon)
            .field("OffIcon", &SoundToggle::OffIcon)
            .field("audioSource", &SoundToggle::audioSource)
            .field("BtnClick", &SoundToggle::BtnClick)
            .operation("Toggle", &SoundToggle::Toggle);
    }

protected:
    void onEnable() override { showIcons(); }
    void onStart() override;

private:
    void showIcons();
};
