#pragma once

#include "platform/audio/audio_device.h"

namespace engine {

// Sound through the page's Web Audio context (studio.js), which browsers let
// start only on a tap or key: sounds asked for before then are silent, and
// looping ones (the music) start with the first touch. Each WAV file is
// decoded once by the browser; every play gets its own voice id.
class WebAudioDevice final : public AudioDevice {
public:
    int play(const AudioClip& clip, bool loop, float volume) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
};

}  // namespace engine
