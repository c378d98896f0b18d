#pragma once

#include "platform/scene/assets.h"

namespace engine {
class AudioSource;
class Engine;
}  // namespace engine

// Plays a sound effect the scene wires to a screen's manager, or logs `missing` ("No Pop Up Sound
// Found") when the source or the clip is not set.
void playEffectOrSay(engine::Engine& e, engine::AudioSource* source, const engine::AudioClipRef& clip, const char* missing);
