#include "platform/core/registry.h"
#include "platform/register_engine.h"

namespace engine {

void registerAudioComponents(ComponentRegistry& registry) {}

}  // namespace engine
