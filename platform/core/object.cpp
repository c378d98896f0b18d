/*
 * Keeps the tree of scene objects, where each object owns its children and components and holds a
 * plain pointer back to its parent. World positions, scales and rotations are worked out afresh on
 * each call by following those parent pointers, so changing a transform needs no notification.
 * Changes that concern the running scene, such as activation, new components and destruction, are
 * passed to the engine, in some cases only once the object is attached.
 */
#include "platform/core/object.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (attached_) engine_->objectActivationChanged(*this);
}

// The parent's result is passed in and not looked up, so a parent has to be refreshed before its
// children. A detached object comes out inactive whatever its own flag says.
void GameObject::refreshActive(bool parentActive) { activeInHierarchy_ = attached_ && parentActive && activeSelf_; }

GameObject& GameObject::child(size_t index) const {
    if (index >= children_.size())
        throw std::out_of_range("child " + std::to_string(index) + " of \"" + path() + "\", which has " + std::to_string(children_.size()) +
                                " children");
    return *children_[index];
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name && !c->destroyRequested_) return c.get();
    return nullptr;
}

GameObject* GameObject::findDescendant(std::string_view path) const {
    const GameObject* cur = this;
    // For "a/b" the first pass finds child "a" and leaves "b" for the second. A missing part makes
    // cur null and ends the walk, while an empty path returns this object itself.
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        cur = cur->findChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

GameObject& GameObject::createChild(std::string name) { return engine_->createObject(std::move(name), this); }

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

static Vec3 rotateZ(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * 3.14159265358979f / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

Vec3 GameObject::localToWorld(Vec3 p) const {
    const GameObject* o = this;
    while (o) {
        const Transform& t = o->transform;
        // Scale, then rotation, then position, at each level up to the root. With scale 2,
        // rotation 90 and position (10, 0), the point (1, 0) becomes (2, 0), then (0, 2), then
        // (10, 2).
        p = Vec3{p.x * t.localScale.x, p.y * t.localScale.y, p.z * t.localScale.z};
        p = rotateZ(p, t.localRotation) + t.localPosition;
        o = o->parent_;
    }
    return p;
}

Vec3 GameObject::worldToLocal(Vec3 world) const {
    // The recursion undoes the root's transform first and this object's last, the reverse of
    // localToWorld.
    Vec3 p = parent_ ? parent_->worldToLocal(world) : world;
    // p is now in the parent's space; undo this object's own transform.
    p = rotateZ(p - transform.localPosition, -transform.localRotation);
    // An axis scaled to zero has no inverse, so it maps to 0 and not to infinity or NaN.
    auto div = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
    return {div(p.x, transform.localScale.x), div(p.y, transform.localScale.y), div(p.z, transform.localScale.z)};
}

Vec3 GameObject::worldPosition() const { return parent_ ? parent_->localToWorld(transform.localPosition) : transform.localPosition; }

void GameObject::setWorldPosition(Vec3 p) {
    if (!parent_) {
        transform.localPosition = p;
        return;
    }
    Vec3 local = parent_->worldToLocal(p);
    transform.localPosition = local;
}

Vec3 GameObject::worldScale() const {
    Vec3 s = transform.localScale;
    for (const GameObject* o = parent_; o; o = o->parent_)
        s = Vec3{s.x * o->transform.localScale.x, s.y * o->transform.localScale.y, s.z * o->transform.localScale.z};
    return s;
}

float GameObject::worldRotation() const {
    float r = transform.localRotation;
    for (const GameObject* o = parent_; o; o = o->parent_) r += o->transform.localRotation;
    return r;
}

Component& GameObject::addComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    // typeid on the reference gives the component's dynamic type, so the lookup finds the derived
    // class. Owner and type are both set before the engine hears of the component.
    c.type_ = engine_->registry().find(std::type_index(typeid(c)));
    components_.push_back(std::move(component));
    // Without this, getComponent could go on returning a remembered null for the type just added.
    componentsChanged();
    engine_->componentAdded(c);
    return c;
}

void GameObject::destroy() { engine_->requestDestroy(*this); }

}  // namespace engine

namespace engine {

GameObject& GameObject::addChild(std::unique_ptr<GameObject> child) {
    GameObject& c = *child;
    c.parent_ = this;
    children_.push_back(std::move(child));
    if (attached_) engine_->attachSubtree(c);
    return c;
}

}  // namespace engine
