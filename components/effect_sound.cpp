/*
 * Calls playOneShot only when both source and clip are set; otherwise the caller's text is logged.
 */
#include "components/effect_sound.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

void playEffectOrSay(engine::Engine& e, engine::AudioSource* source, const engine::AudioClipRef& clip, const char* missing) {
    if (source && clip)
        source->playOneShot(clip);
    else
        e.log().write(missing);
}
