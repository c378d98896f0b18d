/*
 * Plays one main voice plus overlapping one-shots on the engine's sound device. The device is not
 * asked what is still sounding: that is worked out from start times and clip lengths on the
 * real-time clock. Voices that have run out are forgotten before the others are stopped or given a
 * new volume, so an id the device has reused is left alone.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace engine {

float AudioSource::effectiveVolume() const {
    AudioDevice& device = engine().audio();
    if (mute || device.muted() || std::isnan(volume)) return 0;
    return clampf(volume, 0, 1) * device.masterVolume();
}

bool AudioSource::isPlaying() const {
    if (startedAt_ < 0 || !clip) return false;
    return loop || engine().time().realTime() - startedAt_ < clip->length;
}

void AudioSource::play() {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        engine().log().write("\"" + gameObject().path() + "\": AudioSource.Play on a source that is not enabled; nothing played");
        return;
    }
    // Has to run before startedAt_ is set again, because stop() uses the old start time to tell
    // whether the old voice still sounds.
    stop();
    startedAt_ = engine().time().realTime();
    sentVolume_ = effectiveVolume();
    voice_ = engine().audio().play(*clip, loop, sentVolume_);
}

void AudioSource::stop() {
    // A voice whose clip has run out is not stopped: the device may have given its id to another sound.
    if (voice_ >= 0 && isPlaying()) engine().audio().stop(voice_);
    voice_ = -1;
    startedAt_ = -1;
}

void AudioSource::playOneShot(AudioClipRef c) {
    if (!c || !isActiveAndEnabled()) return;
    forgetFinishedVoices();
    int v = engine().audio().play(*c, false, effectiveVolume());
    if (v >= 0) oneShots_.push_back({v, engine().time().realTime() + c->length});
}

void AudioSource::forgetFinishedVoices() {
    double now = engine().time().realTime();
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [now](const OneShot& s) { return now >= s.endsAt; }),
                    oneShots_.end());
    if (voice_ >= 0 && !isPlaying()) voice_ = -1;
}

void AudioSource::onEnable() {
    bool awake = false;
    // With both flags set, the first enable still leads to one play() call, not two.
    if (playOnAwake && !awakeDone_) awake = awakeDone_ = true;
    if (awake || playOnEnable) play();
}

void AudioSource::onDisable() {
    stop();
    // Drops the one-shots that have run out, so the loop below stops just those still within their
    // length.
    forgetFinishedVoices();
    for (auto& s : oneShots_) engine().audio().stop(s.voice);
    oneShots_.clear();
}

void AudioSource::onUpdate() {
    forgetFinishedVoices();
    if (voice_ < 0 && oneShots_.empty()) return;
    float v = effectiveVolume();
    if (v == sentVolume_) return;
    sentVolume_ = v;
    AudioDevice& device = engine().audio();
    if (voice_ >= 0) device.setVolume(voice_, v);
    for (auto& s : oneShots_) device.setVolume(s.voice, v);
}

}  // namespace engine
