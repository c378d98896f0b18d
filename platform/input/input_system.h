#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input_queue.h"
#include "platform/input/pointer_event.h"
#include "platform/ui/draw_list.h"

namespace engine {

// Turns queued input into pointer and key events each frame (the input
// stage, before frame steps). One pointer at a time: while a press is held,
// reports of other pointers are ignored. See docs/ui.md for the rules.
class InputSystem final : public FrameStage {
public:
    // Adds itself to the engine's stages and takes itself out again; it must
    // not outlive the engine or the queue. Without a queue it reads
    // engine.services().input each frame.
    explicit InputSystem(Engine& engine);
    InputSystem(Engine& engine, InputQueue& queue);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Mouse reports made up from touches are dropped, so a tap counts once
    // (the touch reports themselves come through).
    bool ignoreTouchMouseEvents = true;
    // Movement past which a press becomes a drag, in pixels at 1920x1080,
    // scaled with the screen like a canvas matching width and height equally.
    float dragThreshold = 10;
    float dragThresholdPixels() const;

    void dispatchInput(Engine& engine) override;

    bool pointerHeld() const { return press_.held; }
    Vec2 pointerPosition() const { return pos_; }
    bool dragging() const { return press_.dragging; }
    GameObject* pressTarget() const { return press_.target.get(); }
    // Where arrow keys go: the last pressed interface handler, or what the game selected.
    GameObject* selected() const { return selected_.get(); }
    void setSelected(GameObject* o) { selected_ = o; }

    // The topmost interface raycast target under a screen point, or null.
    GameObject* raycastInterface(Vec2 screen);

private:
    struct Press {
        bool held = false;
        int pointerId = 0;
        bool fromTouch = false;
        bool onCollider = false;
        bool pressedThisFrame = false;
        bool dragging = false;
        Vec2 position;
        Handle<GameObject> target;  // down and up
        Handle<GameObject> clickTarget;
        Handle<GameObject> dragTarget;
        Handle<GameObject> over;
    };
    using Hook = void (Component::*)(PointerEvent&);

    void handlePointer(const PointerInput& in);
    void handleKey(const KeyInput& in);
    void press(const PointerInput& in);
    void release();
    void flushMotion();
    PointerEvent makeEvent() const;
    void send(GameObject* target, PointerEventKind kind, Hook hook, PointerEvent& e, const char* what, bool everyComponent);

    Engine& engine_;
    InputQueue* queue_;
    UiDrawList drawList_;
    std::vector<InputRecord> records_;
    std::vector<Handle<Component>> receivers_;
    Press press_;
    Vec2 pos_, lastPos_;
    Handle<GameObject> selected_;
    uint64_t reportedDrops_ = 0;
};

// The nearest object from `from` up whose live components take pointer
// events of this kind (and, with `orKind`, of that one), or null.
GameObject* pointerHandlerOf(GameObject* from, PointerEventKind kind, std::optional<PointerEventKind> orKind = std::nullopt);

// Where a script's click on the object lands: the centre of an interface
// object's rectangle, or a world object's collider centre (its position
// without one) through the main camera. Empty when the object is not active
// in the scene or cannot be placed on the screen.
std::optional<Vec2> screenPointOf(Engine& engine, const GameObject& object);
// screenPointOfPath (input_queue.h) does the same for an object found by
// path (Engine::find), empty when there is none.

}  // namespace engine
