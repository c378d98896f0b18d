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

    // The position through the main camera (z = 0); the screen position when there is no camera.
    Vec3 worldPosition;
    // The interface object under the pointer now (null over the world or nothing).
    Handle<GameObject> over;
    // onMove: the arrow pressed, (-1, 0) left, (1, 0) right, (0, 1) up, (0, -1) down.
    Vec2 moveDirection;
};

// The kinds a handler is looked up for. The three drag events go to one handler.
enum class PointerEventKind { Down, Up, Click, Drag, Move };

// Components that take only some kinds of pointer events say which; the
// dispatcher passes the others on to an ancestor, so a drag that starts on a
// button reaches the scroll view around it. A component that wants pointer
// events but is not a filter takes every kind.
class PointerEventFilter {
public:
    virtual ~PointerEventFilter() = default;
    virtual bool handlesPointerEvent(PointerEventKind kind) const = 0;
};

}  // namespace engine
