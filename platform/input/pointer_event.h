#pragma once

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace engine {

class GameObject;

// One pointer (mouse or first touch). Screen pixels, origin at the lower
// left, y up (the same way up as the world).
struct PointerEvent {
    int pointerId = 0;
    Vec2 position;
    Vec2 delta;          // movement since the previous frame
    Vec2 pressPosition;  // where the press began
    bool dragging = false;
    bool fromTouch = false;
    Handle<GameObject> pressed;  // what the press began on
};

}  // namespace engine
