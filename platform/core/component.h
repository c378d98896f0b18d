#pragma once

#include <string_view>

#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace engine {

class BoxCollider2D;
class Routine;
struct PointerEvent;
struct TypeInfo;

// Base of every component. The engine calls the hooks in this order:
// onCreate (once, when the object first becomes active in the scene),
// onEnable (each time it becomes enabled and active), onStart (once, just
// before its first physics or frame step), onUpdate / onPhysicsStep,
// onContact / onContactEnd, onDisable (each time it stops being enabled and
// active, and before destruction), onDestroy. Hooks are protected; the engine
// is the only caller, so the order holds.
class Component : public Tracked {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *object_; }
    Engine& engine() const { return object_->engine(); }
    const TypeInfo* typeInfo() const { return type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, and its object active in the scene.
    bool isActiveAndEnabled() const { return live_; }
    bool started() const { return started_; }

    template <class T>
    T* getComponent() const {
        return object_->getComponent<T>();
    }

    // Named-step scheduler: the name must be an operation of this component's type.
    void invoke(std::string_view operation, double delaySeconds);
    void invokeRepeating(std::string_view operation, double delaySeconds, double periodSeconds);
    void cancelInvoke();
    bool isInvoking() const;
    // Waiting routine owned by this component; it ends with the component.
    void startRoutine(Routine routine);

protected:
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    // The engine's own versions of the per-frame hooks only note that the type
    // does not use them, so the frame stops calling them (see Engine::frame).
    virtual void onUpdate() { unusedHooks_ |= kUpdateHook; }
    virtual void onLateUpdate() { unusedHooks_ |= kLateUpdateHook; }
    virtual void onPhysicsStep() { unusedHooks_ |= kPhysicsHook; }
    virtual void onContactBegin(BoxCollider2D& other) {}
    virtual void onContact(BoxCollider2D& other) {}
    virtual void onContactEnd(BoxCollider2D& other) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool paused) {}
    // On a component that survived a scene change: the old scene's objects
    // have gone and the new scene's are not made yet.
    virtual void onSceneChange() {}

public:
    // Pointer events from the input dispatch (interface hits and collider
    // presses). Public so the dispatcher can call them; components override.
    virtual bool wantsPointerEvents() const { return false; }
    virtual void onPointerDown(PointerEvent&) {}
    virtual void onPointerUp(PointerEvent&) {}
    virtual void onPointerClick(PointerEvent&) {}
    virtual void onBeginDrag(PointerEvent&) {}
    virtual void onDrag(PointerEvent&) {}
    virtual void onEndDrag(PointerEvent&) {}
    virtual void onMove(PointerEvent&) {}
    // Every frame while a press that began on this object's collider is held.
    virtual void onColliderDrag(PointerEvent&) {}

private:
    friend class Engine;
    friend class GameObject;
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;
    bool created_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool registered_ = false;
    static constexpr unsigned char kUpdateHook = 1, kLateUpdateHook = 2, kPhysicsHook = 4;
    unsigned char unusedHooks_ = 0;  // per-frame hooks this component's type leaves as they are
};

}  // namespace engine
