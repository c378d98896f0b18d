#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_device.h"

struct Mix_Chunk;

namespace engine {

class Log;

// Sound through SDL2_mixer: each WAV or OGG file is decoded once and kept;
// every play gets a voice id of its own, so stopping an old voice never stops
// a newer sound that took over its channel. Volumes arrive final (the source
// has applied master volume and mute), 0..1.
class SdlAudioDevice final : public AudioDevice {
public:
    // The real device, or the silent one (and a single log line saying why)
    // when there is no sound card, as on build machines.
    static std::unique_ptr<AudioDevice> open(Log& log);
    ~SdlAudioDevice() override;

    int play(const AudioClip& clip, bool loop, float volume) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;

    bool playing(int voice) const;
    size_t cachedSounds() const { return chunks_.size(); }

private:
    explicit SdlAudioDevice(Log& log) : log_(log) {}
    Mix_Chunk* chunkOf(const AudioClip& clip);
    int channelOf(int voice) const;

    Log& log_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: the file cannot be played (logged once)
    std::vector<int> channelVoice_;                       // the voice each channel plays, -1 none
    int nextVoice_ = 0;
};

}  // namespace engine
