#include "platform/core/registry.h"
#include "platform/register_engine.h"

namespace engine {

void registerAnimComponents(ComponentRegistry& registry) {}

}  // namespace engine
