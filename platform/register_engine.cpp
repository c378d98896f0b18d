/*
 * Fills a registry with the engine's component types by calling seven module functions in turn,
 * physics first and ads last.
 */
#include "platform/register_engine.h"

namespace engine {

void registerEngineComponents(ComponentRegistry& registry) {
    registerPhysicsComponents(registry);
    registerUiComponents(registry);
    registerRenderComponents(registry);
    registerAudioComponents(registry);
    registerAnimComponents(registry);
    registerPaintComponents(registry);
    registerAdComponents(registry);
}

}  // namespace engine
