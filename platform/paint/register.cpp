#include "platform/core/registry.h"
#include "platform/register_engine.h"

namespace engine {

void registerPaintComponents(ComponentRegistry& registry) {}

}  // namespace engine
