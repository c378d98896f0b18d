/*
 * Moves an object to the point of a drag and, as a separate step, holds it inside limits. The drag
 * writes a world position while onUpdate clamps the local one, so the limits are measured from the
 * parent and apply without a drag too.
 */
#include "components/ui_drag_object.h"

#include "platform/core/engine.h"
#include "platform/input/pointer_event.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"

void UIDragObject::describe(engine::Describe<UIDragObject>& d) {
    d.field("UseOffset", &UIDragObject::UseOffset)
        .field("offset", &UIDragObject::offset)
        .field("isClamped", &UIDragObject::isClamped)
        .field("clampType", &UIDragObject::clampType)
        .field("Min_X", &UIDragObject::Min_X)
        .field("Max_X", &UIDragObject::Max_X)
        .field("Min_Y", &UIDragObject::Min_Y)
        .field("Max_Y", &UIDragObject::Max_Y);
}

void UIDragObject::onColliderDrag(engine::PointerEvent& e) {
    // A tool whose work is done has its collider switched off: it stays put.
    auto* collider = getComponent<engine::BoxCollider2D>();
    if (!collider || !collider->enabled()) return;
    engine::Camera* cam = engine::Camera::main(engine());
    if (!cam) return;
    engine::Vec3 p = cam->screenToWorld(e.position);
    float x = p.x, y = p.y;
    // Added after the conversion, so the offset is in world units, not pixels.
    if (UseOffset) {
        x += offset.x;
        y += offset.y;
    }
    engine::GameObject& o = gameObject();
    o.setWorldPosition({x, y, o.worldPosition().z});
}

void UIDragObject::onUpdate() {
    if (!isClamped) return;
    engine::Vec3& p = gameObject().transform.localPosition;
    switch (clampType) {
        // With limits of -2 and 2, a local x of 3.5 becomes 2 and y stays free. Each case also
        // sets the local z to 0.
        case ClampType::X: p = {engine::clampf(p.x, Min_X, Max_X), p.y, 0}; break;
        case ClampType::Y: p = {p.x, engine::clampf(p.y, Min_Y, Max_Y), 0}; break;
        case ClampType::XY: p = {engine::clampf(p.x, Min_X, Max_X), engine::clampf(p.y, Min_Y, Max_Y), 0}; break;
    }
}
