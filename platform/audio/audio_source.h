#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/scene/assets.h"

namespace engine {

// Plays sounds through the engine's sound device. isPlaying follows the
// clip's real length on the real-time clock, with or without a device.
// The device gets the final volume: volume x the device's master volume, 0
// while this source or the device is muted; changes reach playing sounds on
// the next frame step.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool playOnAwake = false;   // plays the first time the source is enabled
    bool playOnEnable = false;  // plays each time it is enabled: a panel's sound as it shows
    bool loop = false;
    float volume = 1;
    bool mute = false;

    void play();                       // the clip from its start
    void playOneShot(AudioClipRef c);  // on top, without touching clip or isPlaying
    void stop();
    bool isPlaying() const;
    // The volume the device is given now.
    float effectiveVolume() const;

    static void describe(Describe<AudioSource>& d) {
        d.field("clip", &AudioSource::clip)
            .field("playOnAwake", &AudioSource::playOnAwake)
            .field("playOnEnable", &AudioSource::playOnEnable)
            .field("loop", &AudioSource::loop)
            .field("volume", &AudioSource::volume)
            .field("mute", &AudioSource::mute)
            .operation("Play", &AudioSource::play)
            .operation("Stop", &AudioSource::stop);
    }

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    struct OneShot {
        int voice;
        double endsAt;
    };
    void forgetFinishedVoices();

    double startedAt_ = -1;  // real time of the last play, -1 when stopped
    int voice_ = -1;         // the device's voice, -1 when none
    float sentVolume_ = -1;  // the volume the device last got
    bool awakeDone_ = false;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
