#pragma once

#include <memory>

namespace engine {

struct AudioClip;

// The sound output. Headless runs use the silent one; the window back end
// puts a real device in its place.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Returns a voice id (>= 0) or -1 when the sound could not start.
    virtual int play(const AudioClip& clip, bool loop, float volume) { return -1; }
    virtual void stop(int voice) {}
    virtual void setVolume(int voice, float volume) {}
    void setMasterVolume(float v) { masterVolume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
    float masterVolume() const { return masterVolume_; }
    void setMuted(bool m) { muted_ = m; }
    bool muted() const { return muted_; }

protected:
    float masterVolume_ = 1;
    bool muted_ = false;
};

}  // namespace engine
