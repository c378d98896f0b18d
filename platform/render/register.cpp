#include "platform/core/registry.h"
#include "platform/register_engine.h"

namespace engine {

void registerRenderComponents(ComponentRegistry& registry) {}

}  // namespace engine
