/*
 * Tracks which collider boxes overlap and reports changes to both sides. Enabling a collider
 * registers it; disabling removes it and ends its overlaps at once. step() rebuilds the list of
 * overlapping pairs, compares it with the previous one and sends End, then Begin, then Stay.
 * Handles are read again after a send, since a hook can take a collider away.
 */
#include "platform/physics/contacts.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"

namespace engine {

namespace {

// A box of the object's own space (centre offset, size) in the world, scaled as the object is.
Box2 boxInWorld(const GameObject& o, Vec2 offset, Vec2 size) {
    Vec3 s = o.worldScale();
    Vec3 c = o.localToWorld(Vec3{offset.x, offset.y, 0});
    // The absolute value keeps min below max on a mirrored object: size 2 at scale -3 gives a half
    // width of 3, not -3.
    float hw = std::abs(size.x * s.x) / 2, hh = std::abs(size.y * s.y) / 2;
    return Box2{{c.x - hw, c.y - hh}, {c.x + hw, c.y + hh}};
}

}  // namespace

Box2 BoxCollider2D::worldBox() const { return boxInWorld(gameObject(), offset, size); }

Box2 BoxCollider2D::grabBox() const { return boxInWorld(gameObject(), grabOffset, grabSize); }

bool BoxCollider2D::takesPress(Vec2 p) const {
    // Without the size test, a grab box of size 0 would still take a press exactly at its centre,
    // because contains() counts the edges.
    return worldBox().contains(p) || (grabSize.x > 0 && grabSize.y > 0 && grabBox().contains(p));
}

void BoxCollider2D::onEnable() { engine().contacts().add(*this); }
void BoxCollider2D::onDisable() { engine().contacts().remove(*this); }

void Contacts::add(BoxCollider2D& c) {
    for (auto& h : colliders_)
        if (h.get() == &c) return;
    colliders_.emplace_back(&c);
}

void Contacts::remove(BoxCollider2D& c) {
    colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), [&](auto& h) { return h.get() == &c || !h; }), colliders_.end());
    // Its overlaps end now, while both colliders still exist; a side whose
    // object went inactive gets no call.
    std::vector<Pair> ending;
    // The pairs leave overlaps_ before any hook runs, so a hook that disables another collider can
    // re-enter remove() without upsetting this loop or ending a pair twice.
    for (auto it = overlaps_.begin(); it != overlaps_.end();) {
        if (it->ka == &c || it->kb == &c) {
            ending.push_back(*it);
            it = overlaps_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : ending) endPair(c.engine(), p);
}

void Contacts::endPair(Engine& engine, const Pair& p) {
    if (BoxCollider2D* a = p.a.get())
        if (BoxCollider2D* b = p.b.get()) {
            engine.sendContact(*a, *b, Engine::ContactPhase::End);
            if ((a = p.a.get()) && (b = p.b.get())) engine.sendContact(*b, *a, Engine::ContactPhase::End);
        }
}

void Contacts::step(Engine& engine) {
    colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), [](auto& h) { return !h; }), colliders_.end());
    // A copy, because objects marked for destruction are dropped from it below while they stay
    // registered in colliders_.
    std::vector<Handle<BoxCollider2D>> live = colliders_;
    std::vector<Box2> boxes;
    boxes.reserve(live.size());
    // Objects on their way out (destroyed at the end of this frame) touch nothing.
    live.erase(std::remove_if(live.begin(), live.end(), [](auto& h) { return h->gameObject().destroyRequested(); }), live.end());
    for (auto& h : live) boxes.push_back(h->worldBox());

    std::vector<Pair> now;
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j)
            if (boxes[i].overlaps(boxes[j])) now.push_back(Pair{live[i], live[j], live[i].get(), live[j].get()});

    auto samePair = [](const Pair& x, const Pair& y) { return (x.ka == y.ka && x.kb == y.kb) || (x.ka == y.kb && x.kb == y.ka); };
    std::vector<Pair> ended;
    for (auto& old : overlaps_)
        if (std::none_of(now.begin(), now.end(), [&](const Pair& n) { return samePair(n, old); })) ended.push_back(old);
    std::vector<Pair> begun;
    for (auto& n : now)
        if (std::none_of(overlaps_.begin(), overlaps_.end(), [&](const Pair& o) { return samePair(n, o); })) begun.push_back(n);
    // Stored before the hooks run: one that disables a collider reaches remove(), which must find
    // the new pairs here to end them. The loops below walk local lists, so that cannot invalidate
    // them.
    overlaps_ = now;

    for (auto& p : ended) endPair(engine, p);
    for (auto& p : begun) {
        if (BoxCollider2D* a = p.a.get())
            if (BoxCollider2D* b = p.b.get()) {
                engine.sendContact(*a, *b, Engine::ContactPhase::Begin);
                if ((a = p.a.get()) && (b = p.b.get())) engine.sendContact(*b, *a, Engine::ContactPhase::Begin);
            }
    }
    for (auto& p : now) {
        BoxCollider2D* a = p.a.get();
        BoxCollider2D* b = p.b.get();
        // A hook above may have disabled a side; remove() has then already ended the pair, so no
        // Stay may follow.
        if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        engine.sendContact(*a, *b, Engine::ContactPhase::Stay);
        if ((a = p.a.get()) && (b = p.b.get()) && a->isActiveAndEnabled() && b->isActiveAndEnabled())
            engine.sendContact(*b, *a, Engine::ContactPhase::Stay);
    }
}

BoxCollider2D* Contacts::hitTest(Vec2 p) const {
    // Walks backwards to ask the latest registration first; disabling and re-enabling a collider
    // therefore moves it to the top.
    for (auto it = colliders_.rbegin(); it != colliders_.rend(); ++it)
        if (BoxCollider2D* c = it->get())
            if (c->isActiveAndEnabled() && c->takesPress(p)) return c;
    return nullptr;
}

}  // namespace engine
