#include "platform/sdl/sdl_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <climits>

#include "platform/log/log.h"
#include "platform/scene/assets.h"

namespace engine {

namespace {

constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;
// SDL_mixer's channels are global: one device at a time owns them.
bool gDeviceOpen = false;

int mixVolume(float v) {
    if (!(v > 0)) return 0;  // NaN too
    if (v >= 1) return MIX_MAX_VOLUME;
    return int(v * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

std::unique_ptr<AudioDevice> SdlAudioDevice::open(Log& log) {
    auto silent = [&](const std::string& why) {
        log.write("sound: " + why + "; playing silently");
        return std::make_unique<AudioDevice>();
    };
    if (gDeviceOpen) return silent("the sound device is already in use by another engine");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(std::string("no sound device (") + SDL_GetError() + ")");
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string why = std::string("the sound device cannot open (") + Mix_GetError() + ")";
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent(why);
    }
    gDeviceOpen = true;
    auto device = std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(log));
    device->channelVoice_.assign(size_t(Mix_AllocateChannels(kFirstChannels)), -1);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gDeviceOpen = false;
}

Mix_Chunk* SdlAudioDevice::chunkOf(const AudioClip& clip) {
    auto it = chunks_.find(clip.fullPath);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.fullPath.c_str());
    if (!chunk) log_.error("sound " + clip.file + " cannot be played: " + Mix_GetError());
    chunks_[clip.fullPath] = chunk;
    return chunk;
}

int SdlAudioDevice::play(const AudioClip& clip, bool loop, float volume) {
    Mix_Chunk* chunk = chunkOf(clip);
    if (!chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && int(channelVoice_.size()) < kMostChannels) {
        // Every channel is busy: make more rather than drop the sound.
        channelVoice_.resize(size_t(Mix_AllocateChannels(int(channelVoice_.size()) * 2)), -1);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0 || channel >= int(channelVoice_.size())) return -1;
    Mix_Volume(channel, mixVolume(volume));
    int voice = nextVoice_;
    nextVoice_ = nextVoice_ == INT_MAX ? 0 : nextVoice_ + 1;
    channelVoice_[size_t(channel)] = voice;
    return voice;
}

int SdlAudioDevice::channelOf(int voice) const {
    if (voice < 0) return -1;
    for (size_t ch = 0; ch < channelVoice_.size(); ++ch)
        if (channelVoice_[ch] == voice) return Mix_Playing(int(ch)) ? int(ch) : -1;
    return -1;
}

void SdlAudioDevice::stop(int voice) {
    int ch = channelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channelVoice_[size_t(ch)] = -1;
}

void SdlAudioDevice::setVolume(int voice, float volume) {
    int ch = channelOf(voice);
    if (ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

bool SdlAudioDevice::playing(int voice) const { return channelOf(voice) >= 0; }

}  // namespace engine
