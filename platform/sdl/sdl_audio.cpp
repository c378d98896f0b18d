/*
 * Plays clips through SDL_mixer and keeps what it has loaded, keyed by full path. A play looks up
 * or loads the sound, takes a voice id and starts it on a channel or the music stream, or leaves
 * it in pending_ while the converter thread brings a WAV to the device's format. That thread
 * starts the waiting voices itself, so mutex_ covers the sounds, queues and voice tables on both
 * sides. Later calls find a voice by looking in pending_, then at the stream, then among the
 * channels.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/log/log.h"
#include "platform/scene/assets.h"
#include "platform/sdl/sdl_threads.h"

namespace engine {

namespace {

// startVoice doubles this when all are busy: 32, 64, 128, then 256, where growth stops.
constexpr int kFirstChannels = 32;
// A compressed sound this long is streamed from its file rather than decoded
// whole: the 32 s of music is 5.6 MB as samples and a few KB as a stream.
constexpr double kStreamSeconds = 10;
constexpr int kMostChannels = 256;
// SDL_mixer's channels are global: one device at a time owns them.
bool gDeviceOpen = false;

// Maps 0..1 to the mixer's 0..128, rounded to the nearest step: 0.7 gives 90.1, cut to 90. Values
// outside the range are held at its ends.
int mixVolume(float v) {
    if (!(v > 0)) return 0;  // NaN too
    if (v >= 1) return MIX_MAX_VOLUME;
    return int(v * MIX_MAX_VOLUME + 0.5f);
}

// SDL_mixer makes its conversion buffer several times the sound's final size
// (room for the resampler's steps) and keeps all of it: give back the rest.
void shrinkToFit(Mix_Chunk* chunk) {
    // Only memory the chunk owns may be resized, and a size of zero would free it. If the resize
    // fails the old buffer stays in use. The buffer may move, so this must come before the chunk
    // is played.
    if (!chunk || !chunk->allocated || chunk->alen == 0) return;
    if (auto* fitted = static_cast<Uint8*>(SDL_realloc(chunk->abuf, chunk->alen))) chunk->abuf = fitted;
}

}  // namespace

// One loaded file, kept until the device is destroyed. queue_ and pending_ hold plain pointers to
// it, which stay valid because the map owns it through a unique_ptr and no entry is erased
// earlier.
struct SdlAudioDevice::Sound {
    enum class State { Converting, Ready, Failed };
    std::string file;  // as the log names it
    State state = State::Converting;
    Mix_Chunk* chunk = nullptr;
    // A long compressed sound: played as the mixer's one music stream; when
    // that is taken, a further play decodes it into chunk.
    Mix_Music* stream = nullptr;
    // Kept so that startDecoded can open the file again when the stream is taken.
    std::string path;
    // While converting: the file's samples and how to turn them into the device's format.
    Uint8* samples = nullptr;
    SDL_AudioCVT cvt{};
    // Set by the converter and written to the log later by tellLateFailures.
    std::string why;
    bool told = false;  // the failure is in the log
};

std::unique_ptr<AudioDevice> SdlAudioDevice::open(Log& log) {
    auto silent = [&](const std::string& why) {
        log.write("sound: " + why + "; playing silently");
        return std::make_unique<AudioDevice>();
    };
    if (gDeviceOpen) return silent("the sound device is already in use by another engine");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(std::string("no sound device (") + SDL_GetError() + ")");
    Mix_Init(MIX_INIT_OGG);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The device may run at another rate or channel count than asked for, so the actual values are
    // queried; WAV files are converted to those.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0 || Mix_QuerySpec(&freq, &format, &channels) == 0) {
        // The message is copied before the closing calls, which could replace it.
        std::string why = std::string("the sound device cannot open (") + Mix_GetError() + ")";
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent(why);
    }
    gDeviceOpen = true;
    auto device = std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(log, freq, format, channels));
    // The table has one entry for each channel the mixer really allocated, so a channel number is
    // also its index.
    device->channelVoice_.assign(size_t(Mix_AllocateChannels(kFirstChannels)), -1);
    return device;
}

// converter_ is the last member declared, so the mutex, the conditions and the queues exist before
// its thread starts using them.
SdlAudioDevice::SdlAudioDevice(Log& log, int freq, unsigned format, int channels)
    : log_(log), freq_(freq), format_(format), channels_(channels), converter_([this] { convertLoop(); }) {}

// The converter is joined first, since it may still be using a sound or starting a voice. Playback
// is halted before chunks and music are freed, and the mixer closes last. Sounds never converted
// still hold their samples, which are freed here.
SdlAudioDevice::~SdlAudioDevice() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    converter_.join();
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, sound] : sounds_) {
        if (sound->chunk) Mix_FreeChunk(sound->chunk);
        if (sound->stream) Mix_FreeMusic(sound->stream);
        SDL_free(sound->samples);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gDeviceOpen = false;
}

// Reads and checks the file now, so a sound that cannot be played is refused
// by the play that asked for it; the conversion is queued for the converter.
SdlAudioDevice::Sound* SdlAudioDevice::soundOf(const AudioClip& clip) {
    // The caller holds mutex_. A failed sound stays in the map, so asking again neither reopens
    // the file nor logs a second time.
    auto it = sounds_.find(clip.fullPath);
    if (it != sounds_.end()) return it->second->state == Sound::State::Failed ? nullptr : it->second.get();
    auto owned = std::make_unique<Sound>();
    Sound& s = *owned;
    s.file = clip.file.empty() ? clip.fullPath : clip.file;
    s.path = clip.fullPath;
    // Entered before loading, so that a failure is remembered too. Moving the pointer does not
    // move the Sound, and s stays valid.
    sounds_.emplace(clip.fullPath, std::move(owned));
    auto fail = [&](std::string why) -> Sound* {
        s.state = Sound::State::Failed;
        s.told = true;
        log_.error("sound " + s.file + " cannot be played: " + why);
        return nullptr;
    };

    SDL_RWops* src = SDL_RWFromFile(clip.fullPath.c_str(), "rb");
    if (!src) return fail(SDL_GetError());
    char magic[4] = {};
    const bool wav = SDL_RWread(src, magic, 1, 4) == 4 && (std::memcmp(magic, "RIFF", 4) == 0 || std::memcmp(magic, "WAVE", 4) == 0);
    // The loaders expect the file from its beginning, so the four bytes just read are rewound.
    SDL_RWseek(src, 0, RW_SEEK_SET);
    if (!wav && clip.length >= kStreamSeconds) {
        // The 1 hands src over to the loader, which closes it whether or not loading succeeds; the
        // same holds for the two loaders below.
        s.stream = Mix_LoadMUS_RW(src, 1);
        if (!s.stream) return fail(Mix_GetError());
        s.state = Sound::State::Ready;
        return &s;
    }
    if (!wav) {
        // Other formats go through the mixer's own decoders, here and now.
        s.chunk = Mix_LoadWAV_RW(src, 1);
        if (!s.chunk) return fail(Mix_GetError());
        shrinkToFit(s.chunk);
        s.state = Sound::State::Ready;
        return &s;
    }
    SDL_AudioSpec spec{};
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(src, 1, &spec, &s.samples, &length)) return fail(SDL_GetError());
    if (spec.format == format_ && spec.channels == channels_ && spec.freq == freq_) {
        // The chunk uses the samples where they lie, without a copy. Should this fail, s still
        // owns them and the destructor frees them.
        s.chunk = Mix_QuickLoad_RAW(s.samples, length);
        if (!s.chunk) return fail(Mix_GetError());
        s.chunk->allocated = 1;  // the mixer frees the samples with the chunk
        // Ownership has passed to the chunk; leaving the pointer set would free the samples twice.
        s.samples = nullptr;
        s.state = Sound::State::Ready;
        return &s;
    }
    if (SDL_BuildAudioCVT(&s.cvt, spec.format, spec.channels, spec.freq, SDL_AudioFormat(format_), Uint8(channels_), freq_) < 0)
        return fail(SDL_GetError());
    const Uint32 frame = Uint32(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    // A trailing partial frame is cut off: 16-bit stereo has 4-byte frames, so 1003 bytes become
    // 1000.
    s.cvt.len = int(frame ? length - length % frame : length);
    queue_.push_back(&s);
    wake_.notify_one();
    // The sound is still converting here, which makes play put its voice in pending_.
    return &s;
}

// Holds mutex_ except during the conversion itself. On quit, sounds still queued are left
// unconverted.
void SdlAudioDevice::convertLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return quit_ || !queue_.empty(); });
        if (quit_) {
            releaseSdlThreadState();
            return;
        }
        // The shortest first: a tap's click does not wait behind the music.
        auto next = std::min_element(queue_.begin(), queue_.end(), [](const Sound* a, const Sound* b) { return a->cvt.len < b->cvt.len; });
        Sound& s = **next;
        queue_.erase(next);
        // Counts the sound that has left the queue but is not ready, so finishDecoding does not
        // return too early.
        ++converting_;
        lock.unlock();

        // Only this thread touches a queued sound's samples and converter.
        Mix_Chunk* chunk = nullptr;
        std::string why;
        // SDL converts in place and the data may grow on the way, so the buffer is len_mult times
        // the input, not just its length.
        auto* buffer = static_cast<Uint8*>(SDL_malloc(size_t(s.cvt.len) * size_t(s.cvt.len_mult)));
        if (!buffer) {
            why = "out of memory";
        } else {
            std::memcpy(buffer, s.samples, size_t(s.cvt.len));
            s.cvt.buf = buffer;
            if (SDL_ConvertAudio(&s.cvt) != 0) {
                why = SDL_GetError();
                SDL_free(buffer);
            } else {
                if (s.cvt.len_cvt > 0)
                    if (auto* fitted = static_cast<Uint8*>(SDL_realloc(buffer, size_t(s.cvt.len_cvt)))) buffer = fitted;
                // The chunk takes over the buffer without copying; setting allocated makes the
                // mixer free it with the chunk. If no chunk is made, the buffer must be freed
                // here.
                chunk = Mix_QuickLoad_RAW(buffer, Uint32(s.cvt.len_cvt));
                if (chunk)
                    chunk->allocated = 1;
                else {
                    why = Mix_GetError();
                    SDL_free(buffer);
                }
            }
        }
        SDL_free(s.samples);
        s.samples = nullptr;
        s.cvt.buf = nullptr;

        // Chunk, state and waiting voices change under one lock, so play sees the sound either
        // still converting or finished with its voices handled.
        lock.lock();
        --converting_;
        s.chunk = chunk;
        s.state = chunk ? Sound::State::Ready : Sound::State::Failed;
        s.why = why;
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (it->sound != &s) {
                ++it;
                continue;
            }
            // Volume and loop come from the pending entry, so a setVolume made during the
            // conversion takes effect. Stopped voices are no longer in the list. After a failure
            // the entries are erased as well, and their voices stop counting as playing.
            if (chunk) startVoice(it->voice, chunk, it->loop, it->volume);
            it = pending_.erase(it);
        }
        converted_.notify_all();
    }
}

// Needs mutex_ held. The converter only records a failure; it reaches the log from the next play
// or finishDecoding, once per sound.
void SdlAudioDevice::tellLateFailures() {
    for (auto& [path, sound] : sounds_)
        if (sound->state == Sound::State::Failed && !sound->told) {
            sound->told = true;
            log_.error("sound " + sound->file + " cannot be played: " + sound->why);
        }
}

void SdlAudioDevice::finishDecoding() {
    std::unique_lock lock(mutex_);
    // Both conditions are needed: the queue is already empty while the last sound is being
    // converted.
    converted_.wait(lock, [&] { return queue_.empty() && converting_ == 0; });
    tellLateFailures();
}

bool SdlAudioDevice::startVoice(int voice, Mix_Chunk* chunk, bool loop, float volume) {
    // With -1 the mixer picks a free channel. The last argument counts repeats, so 0 plays once
    // and -1 loops without end.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && int(channelVoice_.size()) < kMostChannels) {
        // Every channel is busy: make more rather than drop the sound.
        channelVoice_.resize(size_t(Mix_AllocateChannels(int(channelVoice_.size()) * 2)), -1);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0 || channel >= int(channelVoice_.size())) return false;
    // A channel keeps the volume of its former sound, so it is set for each start.
    Mix_Volume(channel, mixVolume(volume));
    // Overwriting the entry cuts the link to the channel's earlier voice, whose id then finds
    // nothing to stop.
    channelVoice_[size_t(channel)] = voice;
    return true;
}

bool SdlAudioDevice::startStream(int voice, Sound& sound, bool loop, float volume) {
    Mix_VolumeMusic(mixVolume(volume));
    // Here the number counts whole plays, so once is 1 and not 0 as for a channel.
    if (Mix_PlayMusic(sound.stream, loop ? -1 : 1) != 0) {
        log_.error("sound " + sound.file + " cannot be played: " + Mix_GetError());
        return false;
    }
    streamVoice_ = voice;
    return true;
}

// The stream is busy with another voice: this one gets the whole decoded sound.
bool SdlAudioDevice::startDecoded(int voice, Sound& sound, bool loop, float volume) {
    // The decoded chunk is kept beside the stream, so later overlapping plays skip the decoding.
    if (!sound.chunk) {
        sound.chunk = Mix_LoadWAV(sound.path.c_str());
        if (!sound.chunk) {
            log_.error("sound " + sound.file + " cannot be played: " + Mix_GetError());
            return false;
        }
        shrinkToFit(sound.chunk);
    }
    return startVoice(voice, sound.chunk, loop, volume);
}

// streamVoice_ is not reset when the music ends by itself, so the mixer is asked as well.
bool SdlAudioDevice::streamBusy() const { return streamVoice_ >= 0 && Mix_PlayingMusic(); }

int SdlAudioDevice::play(const AudioClip& clip, bool loop, float volume) {
    std::lock_guard lock(mutex_);
    tellLateFailures();
    Sound* sound = soundOf(clip);
    if (!sound) return -1;
    int voice = nextVoice_;
    // After INT_MAX the ids start again at 0, never going negative, because -1 means no voice.
    nextVoice_ = nextVoice_ == INT_MAX ? 0 : nextVoice_ + 1;
    if (sound->stream) {
        bool started = streamBusy() ? startDecoded(voice, *sound, loop, volume) : startStream(voice, *sound, loop, volume);
        return started ? voice : -1;
    }
    if (sound->state == Sound::State::Ready) return startVoice(voice, sound->chunk, loop, volume) ? voice : -1;
    pending_.push_back({voice, sound, loop, volume});
    return voice;
}

// Entries outlive their sounds, so a match counts only while the mixer still plays that channel.
// The caller holds mutex_.
int SdlAudioDevice::channelOf(int voice) const {
    if (voice < 0) return -1;
    for (size_t ch = 0; ch < channelVoice_.size(); ++ch)
        if (channelVoice_[ch] == voice) return Mix_Playing(int(ch)) ? int(ch) : -1;
    return -1;
}

void SdlAudioDevice::stop(int voice) {
    std::lock_guard lock(mutex_);
    // A voice still waiting has no channel yet; removing its entry keeps it from starting, while
    // the conversion goes on for later plays.
    auto waiting = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.voice == voice; });
    if (waiting != pending_.end()) {
        pending_.erase(waiting);
        return;
    }
    if (voice >= 0 && voice == streamVoice_) {
        Mix_HaltMusic();
        streamVoice_ = -1;
        return;
    }
    int ch = channelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    // Clearing the entry makes a second stop with the same id do nothing.
    channelVoice_[size_t(ch)] = -1;
}

void SdlAudioDevice::setVolume(int voice, float volume) {
    std::lock_guard lock(mutex_);
    for (Pending& p : pending_)
        if (p.voice == voice) {
            // The converter passes this value to startVoice when the sound is ready.
            p.volume = volume;
            return;
        }
    if (voice >= 0 && voice == streamVoice_) {
        Mix_VolumeMusic(mixVolume(volume));
        return;
    }
    int ch = channelOf(voice);
    if (ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

bool SdlAudioDevice::playing(int voice) const {
    std::lock_guard lock(mutex_);
    for (const Pending& p : pending_)
        if (p.voice == voice) return true;
    if (voice >= 0 && voice == streamVoice_) return Mix_PlayingMusic() != 0;
    return channelOf(voice) >= 0;
}

bool SdlAudioDevice::streamed(int voice) const {
    std::lock_guard lock(mutex_);
    return voice >= 0 && voice == streamVoice_ && Mix_PlayingMusic();
}

size_t SdlAudioDevice::cachedSounds() const {
    std::lock_guard lock(mutex_);
    // Failed sounds and those still converting are counted too.
    return sounds_.size();
}

}  // namespace engine
