#include "platform/core/registry.h"
#include "platform/register_engine.h"

namespace engine {

void registerUiComponents(ComponentRegistry& registry) {}

}  // namespace engine
