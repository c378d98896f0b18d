#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace engine {

class BoxCollider2D;
class Engine;

// Trigger contacts between box colliders. Each physics step every overlapping
// pair of live colliders gets the contact hook on both objects; when an
// overlap ends (or a collider is disabled, deactivated or destroyed) both get
// the overlap-end hook once.
class Contacts {
public:
    void add(BoxCollider2D& c);
    void remove(BoxCollider2D& c);
    void step(Engine& engine);
    // The topmost live collider under a world point (last registered wins).
    BoxCollider2D* hitTest(Vec2 worldPoint) const;
    size_t colliderCount() const { return colliders_.size(); }
    size_t overlapCount() const { return overlaps_.size(); }

private:
    struct Pair {
        Handle<BoxCollider2D> a, b;
        BoxCollider2D* ka = nullptr;  // identity for comparison only, never dereferenced
        BoxCollider2D* kb = nullptr;
    };
    void endPair(Engine& engine, const Pair& p);
    std::vector<Handle<BoxCollider2D>> colliders_;
    std::vector<Pair> overlaps_;
};

}  // namespace engine
