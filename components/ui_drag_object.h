#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"

enum class ClampType : int32_t { X = 0, Y = 1, XY = 2 };

// Makes an object follow the finger while a press that began on its collider
// is held; optionally shifted by an offset and kept inside a rectangle.
class UIDragObject : public engine::Component {
public:
    bool UseOffset = false;
    engine::Vec2 offset;
    bool isClamped = false;
    ClampType clampType = ClampType::X;
    float Min_X = 0, Max_X = 0;
    float Min_Y = 0, Max_Y = 0;

    bool wantsPointerEvents() const override { return true; }
    void onColliderDrag(engine::PointerEvent& e) override;

    static void describe(engine::Describe<UIDragObject>& d);

protected:
    void onUpdate() override;
};
