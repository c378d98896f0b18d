#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace engine {

class Component;
class Engine;
class Scene;

struct Transform {
    Vec3 localPosition;
    float localRotation = 0;  // degrees about z
    Vec3 localScale{1, 1, 1};
};

// Interface objects lay themselves out inside their parent's rectangle. The
// pivot's offset from the anchor reference point is transform.localPosition
// (x, y), so tweens and drags move interface and world objects alike.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    // The anchors are taken in the part of the parent's rectangle that lies in
    // the screen's safe area, so a control anchored to an edge clears a notch.
    bool safeArea = false;
};

// A rectangle in a parent's space: x, y of the lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class GameObject final : public Tracked {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    // Own flag and "active in the scene" (own flag and every ancestor's).
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    // Bounds-checked: an index outside the children throws std::out_of_range.
    GameObject& child(size_t index) const;
    GameObject* findChild(std::string_view name) const;
    // Path below this object, names separated by '/'.
    GameObject* findDescendant(std::string_view path) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject& createChild(std::string name);
    // Takes a detached object (built by the scene loader) as the last child.
    GameObject& addChild(std::unique_ptr<GameObject> child);
    // Full path from the scene root, for diagnostics.
    std::string path() const;

    Transform transform;
    std::optional<RectTransform> rect;

    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 p);
    Vec3 worldScale() const;
    float worldRotation() const;
    // Maps a point in this object's local space to world space and back.
    Vec3 localToWorld(Vec3 local) const;
    Vec3 worldToLocal(Vec3 world) const;

    // Components, in their order on the object.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component& addComponent(std::unique_ptr<Component> component);
    template <class T>
    T& addComponent() {
        return static_cast<T&>(addComponent(std::make_unique<T>()));
    }
    template <class T>
    T* getComponent() const {
        // Components ask their object for the same sibling every frame, and a
        // failing dynamic_cast compares type names: the last answer is kept
        // until the object's components change.
        if (lookedUpType_ == &typeid(T)) return static_cast<T*>(lookedUp_);
        T* found = nullptr;
        for (auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        lookedUpType_ = &typeid(T);
        lookedUp_ = found;
        return found;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // The n-th component of type T (0-based), or null.
    template <class T>
    T* getComponent(size_t n) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                if (n-- == 0) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren() const;

    bool surviveSceneLoad() const { return surviveSceneLoad_; }
    void setSurviveSceneLoad(bool v) { surviveSceneLoad_ = v; }
    bool destroyRequested() const { return destroyRequested_; }

    // Deferred to the end of the frame.
    void destroy();

private:
    friend class Engine;
    friend class Scene;
    void setParentInternal(GameObject* parent) { parent_ = parent; }
    void refreshActive(bool parentActive);

    Engine* engine_;
    std::string name_;
    std::string tag_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool surviveSceneLoad_ = false;
    bool destroyRequested_ = false;
    bool attached_ = false;  // in a scene's tree (its activation is live)
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // getComponent's last answer; forgotten whenever components_ changes.
    mutable const std::type_info* lookedUpType_ = nullptr;
    mutable void* lookedUp_ = nullptr;
    void componentsChanged() { lookedUpType_ = nullptr; }
};

template <class T>
T* GameObject::getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (auto& c : children_)
        if (auto* t = c->getComponentInChildren<T>()) return t;
    return nullptr;
}

}  // namespace engine
