/*
 * Adds the camera and sprite renderer component types to a registry, under the names "Camera" and
 * "SpriteRenderer".
 */
#include "platform/core/registry.h"
#include "platform/register_engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

namespace engine {

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<Camera>("Camera");
    registry.add<SpriteRenderer>("SpriteRenderer");
}

}  // namespace engine
