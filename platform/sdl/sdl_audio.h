#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_device.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class Log;

// Sound through SDL2_mixer: each WAV file and short OGG file is decoded once
// and kept; a long OGG file (the music) is streamed from disk as the mixer's
// one music stream, and a second such sound asked while the stream is busy is
// decoded whole and played as an ordinary sound beside it;
// every play gets a voice id of its own, so stopping an old voice never stops
// a newer sound that took over its channel. Volumes arrive final (the source
// has applied master volume and mute), 0..1.
//
// A WAV file is read and checked when first played, and converted to the
// device's format on a thread of the device's own (resampling a long one
// takes tens of milliseconds, which the first frame should not wait for).
// Its voices start as soon as it is ready; until then they count as playing
// and take stop and volume changes like any other.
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
    // The voice is the music stream now playing (not a decoded sound).
    bool streamed(int voice) const;
    size_t cachedSounds() const;
    // Waits until every sound asked for is converted and its voices started.
    void finishDecoding();

private:
    struct Sound;
    struct Pending {
        int voice;
        Sound* sound;
        bool loop;
        float volume;
    };

    SdlAudioDevice(Log& log, int freq, unsigned format, int channels);
    Sound* soundOf(const AudioClip& clip);
    int channelOf(int voice) const;
    bool startVoice(int voice, Mix_Chunk* chunk, bool loop, float volume);
    bool startStream(int voice, Sound& sound, bool loop, float volume);
    bool startDecoded(int voice, Sound& sound, bool loop, float volume);
    bool streamBusy() const;
    void tellLateFailures();
    void convertLoop();

    Log& log_;
    const int freq_;
    const unsigned format_;
    const int channels_;

    mutable std::mutex mutex_;  // everything below; the converter thread starts voices too
    std::condition_variable wake_, converted_;
    std::unordered_map<std::string, std::unique_ptr<Sound>> sounds_;
    std::vector<Sound*> queue_;  // waiting for conversion
    size_t converting_ = 0;
    std::vector<Pending> pending_;   // voices of sounds not converted yet
    std::vector<int> channelVoice_;  // the voice each channel plays, -1 none
    int streamVoice_ = -1;           // the voice the music stream plays, -1 none
    int nextVoice_ = 0;
    bool quit_ = false;
    std::thread converter_;
};

}  // namespace engine
