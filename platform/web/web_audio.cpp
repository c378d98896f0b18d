/*
 * Passes sound requests to the page by file path and voice id, holding volumes to 0..1 and
 * dropping stop and volume calls for negative voices.
 */
#include "platform/web/web_audio.h"

#include <algorithm>

#include "platform/scene/assets.h"
#include "platform/web/web_js.h"

namespace engine {

namespace {
// NaN fails the comparison and becomes 0.
float unit(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }
}  // namespace

int WebAudioDevice::play(const AudioClip& clip, bool loop, float volume) {
    return web_audio_play(clip.fullPath.c_str(), loop, unit(volume));
}
void WebAudioDevice::stop(int voice) {
    if (voice >= 0) web_audio_stop(voice);
}
void WebAudioDevice::setVolume(int voice, float volume) {
    if (voice >= 0) web_audio_volume(voice, unit(volume));
}

}  // namespace engine
