/*
 * Makes the box collider type known to the registry under its class name.
 */
#include "platform/core/registry.h"
#include "platform/physics/box_collider.h"
#include "platform/register_engine.h"

namespace engine {

void registerPhysicsComponents(ComponentRegistry& registry) { registry.add<BoxCollider2D>("BoxCollider2D"); }

}  // namespace engine
