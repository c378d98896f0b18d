#pragma once

namespace engine {

class ComponentRegistry;

// Every component type the engine itself provides, by module.
void registerEngineComponents(ComponentRegistry& registry);

void registerPhysicsComponents(ComponentRegistry& registry);
void registerUiComponents(ComponentRegistry& registry);
void registerRenderComponents(ComponentRegistry& registry);
void registerAudioComponents(ComponentRegistry& registry);
void registerAnimComponents(ComponentRegistry& registry);
void registerPaintComponents(ComponentRegistry& registry);
void registerAdComponents(ComponentRegistry& registry);

}  // namespace engine
