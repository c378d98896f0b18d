/*
 * Makes AudioSource available from the component registry under its own name.
 */
#include "platform/audio/audio_source.h"
#include "platform/core/registry.h"
#include "platform/register_engine.h"

namespace engine {

void registerAudioComponents(ComponentRegistry& registry) { registry.add<AudioSource>("AudioSource"); }

}  // namespace engine
