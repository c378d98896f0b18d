#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/scene/assets.h"

namespace engine {

// Plays sounds through the engine's sound device. isPlaying follows the
// clip's real length on the real-time clock, with or without a device.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool playOnAwake = false;
    bool loop = false;
    float volume = 1;
    bool mute = false;

    void play();                       // the clip from its start
    void playOneShot(AudioClipRef c);  // on top, without touching clip or isPlaying
    void stop();
    bool isPlaying() const;

    static void describe(Describe<AudioSource>& d) {
        d.field("clip", &AudioSource::clip)
            .field("playOnAwake", &AudioSource::playOnAwake)
            .field("loop", &AudioSource::loop)
            .field("volume", &AudioSource::volume)
            .field("mute", &AudioSource::mute)
            .operation("Play", &AudioSource::play)
            .operation("Stop", &AudioSource::stop);
    }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    double startedAt_ = -1;  // real time of the last play, -1 when stopped
    int voice_ = -1;         // the device's voice, -1 when none
};

}  // namespace engine
