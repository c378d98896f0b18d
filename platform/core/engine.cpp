/*
 * Runs the life of a game's components from creation to destruction, one frame at a time. frame()
 * drives physics steps, input, updates, scheduled work, late updates and drawing in that order,
 * then destroys what was queued and performs a pending scene load. Objects enter through
 * attachSubtree, which registers their components and runs their activation hooks, and leave
 * through requestDestroy, which queues them for destroyPending. Code that changes which components
 * are registered or live must raise liveEpoch_, because the per-frame passes use it to tell
 * whether their index still holds.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <unordered_set>

#include "platform/physics/box_collider.h"

namespace engine {

// Members are built in the order the header declares them, so config_ is ready for those that read
// it, and log_ outlives the save files that hold its address.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)), random_(config_.seed), assets_(config_.dataRoot), scenes_(*this), prefs_(std::make_unique<MemoryPrefs>()),
      saveFiles_(std::make_unique<FolderSaveFiles>(config_.saveFolder, &log_)) {
    log_.setClock([this](double& real, double& game) {
        real = time_.realTime();
        game = time_.gameTime();
    });
}

Engine::~Engine() { shutdown(); }

// The destructor calls this too; the flag turns a second call into a no-op.
void Engine::shutdown() {
    if (shuttingDown_) return;
    shuttingDown_ = true;
    // Tear down while every system still exists, so onDisable and onDestroy may use them.
    for (auto& r : roots_) requestDestroy(*r);
    destroyPending();
    roots_.clear();
    // What the game wrote last (the gallery at a level's end) is on the disk when the run ends.
    saveFiles_->settle();
}

void Engine::setSaveFiles(std::unique_ptr<SaveFiles> files) {
    // Null installs a store without a folder, so saveFiles_ can be dereferenced without a check.
    saveFiles_ = files ? std::move(files) : std::make_unique<FolderSaveFiles>(std::string());
}

void Engine::setPrefs(std::unique_ptr<Prefs> prefs) { prefs_ = prefs ? std::move(prefs) : std::make_unique<MemoryPrefs>(); }

// Stages are held as plain pointers, so remove one before it is destroyed. Do not call this from a
// stage's own callback: frame() is then iterating over stages_.
void Engine::removeStage(FrameStage* stage) { stages_.erase(std::remove(stages_.begin(), stages_.end(), stage), stages_.end()); }

void Engine::removeOverlay(ScreenOverlay* overlay) { std::erase(overlays_, overlay); }

std::string Engine::dataPath(std::string_view relative) const {
    // With root "data", "scenes/a.json" becomes "data/scenes/a.json"; without a root the path
    // stays as given, not turned into "/scenes/a.json".
    if (config_.dataRoot.empty()) return std::string(relative);
    return config_.dataRoot + "/" + std::string(relative);
}

template <class Fn>
void Engine::forEachLiveComponent(Fn&& fn) {
    // Components added during the pass wait for the next one.
    const size_t count = components_.size();
    // Indexing instead of iterators, because fn may add components and make the vector reallocate.
    // Entries can be null until compactComponents runs.
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->live_ && !c->destroyed_) fn(*c);
    }
}

template <class Fn>
void Engine::forEachHookUser(HookUsers& users, Fn&& fn) {
    // As forEachLiveComponent, over the components that may use the hook. While
    // no component changes, only the live ones are visited, from the index made
    // at the start of the pass; once one changes, the rest of the pass looks at
    // every candidate, as a walk of them all would.
    std::vector<Component*>& all = users.all;
    const size_t count = all.size();
    // The state is tested again right before the call, since an earlier component's hook may have
    // disabled this one.
    auto visit = [&](Component* c, bool& unused) {
        if (!c || !c->live_ || c->destroyed_) return;
        fn(*c);
        if (c->unusedHooks_ & users.hook) unused = true;
    };
    // The index is rebuilt only when something changed since it was made, so a quiet frame skips
    // the dead entries altogether.
    if (users.epoch != liveEpoch_) {
        users.live.clear();
        for (size_t i = 0; i < count; ++i)
            if (Component* c = all[i]; c && c->live_ && !c->destroyed_) users.live.push_back(uint32_t(i));
        users.epoch = liveEpoch_;
    }
    bool unused = false;
    size_t rest = count;
    for (size_t k = 0; k < users.live.size(); ++k) {
        const size_t i = users.live[k];
        visit(all[i], unused);
        // Example: 7 candidates, live indexes 0, 2 and 5. If the call for 2 changes some
        // component, rest becomes 3 and the loop below tests 3, 4, 5 and 6, so one enabled at 4
        // still gets its turn in this pass.
        if (liveEpoch_ != users.epoch) {
            rest = i + 1;
            break;
        }
    }
    for (size_t i = rest; i < count; ++i) visit(all[i], unused);
    // Erasing waits until the pass is over because it shifts the positions that live refers to.
    // The impossible epoch then forces a rebuild next time, even if liveEpoch_ has not moved.
    if (unused) {
        const unsigned char hook = users.hook;
        std::erase_if(all, [hook](Component* c) { return c && (c->unusedHooks_ & hook); });
        users.epoch = ~uint64_t(0);
    }
}

// Does not check for an earlier registration; a caller that may meet a registered component must
// test registered_ first, or it would be listed and stepped twice.
void Engine::registerComponent(Component& c) {
    c.registered_ = true;
    components_.push_back(&c);
    for (HookUsers* users : {&physicsUsers_, &updateUsers_, &lateUpdateUsers_}) users->all.push_back(&c);
    ++liveEpoch_;
}

void Engine::frame(double realDt) {
    // May be zero, in which case the frame goes straight to the hooks before input.
    int physicsSteps = time_.beginFrame(realDt);

    for (int s = 0; s < physicsSteps; ++s) {
        forEachHookUser(physicsUsers_, [this](Component& c) {
            ensureStarted(c);
            // live_ is tested again because onStart may have disabled the component.
            if (c.live_) callSafely(c, "physics step", [&] { c.onPhysicsStep(); });
        });
        // Contacts are worked out after all components have made their physics step, and before
        // the physics clock moves on.
        contacts_.step(*this);
        time_.advancePhysicsClock();
    }

    for (auto& hook : beforeUpdate_) hook(*this);
    for (FrameStage* s : stages_) s->dispatchInput(*this);

    // A component leaves a hook's list only once started, so every new one is
    // still started here, in creation order, as before its first step.
    forEachHookUser(updateUsers_, [this](Component& c) {
        ensureStarted(c);
        if (c.live_) callSafely(c, "frame step", [&] { c.onUpdate(); });
    });

    scheduler_.runTurn(*this, time_.gameTime());
    scheduler_.runRoutines(*this, time_.gameTime());

    forEachHookUser(lateUpdateUsers_, [this](Component& c) {
        // Late updates do not start a component: one enabled after the update pass waits until
        // something else has started it.
        if (c.started_) callSafely(c, "late frame step", [&] { c.onLateUpdate(); });
    });
    for (FrameStage* s : stages_) s->draw(*this);

    // Destruction follows drawing, so objects marked during this frame still exist while the
    // stages draw. It precedes the scene load, which therefore begins with empty queues.
    destroyPending();
    scenes_.runPendingLoad();
    // Cleared at the end, so a key press is seen during one frame and not repeated in the next.
    services_.backKeyDown = false;
    log_.frameEnded();
}

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    if (parent) return parent->addChild(std::move(obj));
    GameObject& ref = *obj;
    // The object joins roots_ before it is attached, so its own hooks can already find it by name.
    roots_.push_back(std::move(obj));
    attachSubtree(ref);
    return ref;
}

static GameObject* findPath(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view path) {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots) {
        if (r->destroyRequested() || r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        // Roots may share a name, so a failed search below one root goes on to the next.
        // "Canvas/Panels/Pause" splits into the root "Canvas" and the rest "Panels/Pause".
        if (GameObject* found = r->findDescendant(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

static GameObject* findByName(const GameObject& o, std::string_view name) {
    for (auto& c : o.children()) {
        // Skips the whole subtree, as requestDestroy marks the descendants as well.
        if (c->destroyRequested()) continue;
        if (c->name() == name) return c.get();
        if (GameObject* f = findByName(*c, name)) return f;
    }
    return nullptr;
}

GameObject* Engine::find(std::string_view pathOrName) const {
    if (pathOrName.empty()) return nullptr;
    if (pathOrName.find('/') != std::string_view::npos) return findPath(roots_, pathOrName);
    // All roots are tried before any child: with roots A (holding a child B) and B, "B" gives the
    // root.
    for (auto& r : roots_)
        if (!r->destroyRequested() && r->name() == pathOrName) return r.get();
    for (auto& r : roots_)
        if (!r->destroyRequested())
            if (GameObject* f = findByName(*r, pathOrName)) return f;
    return nullptr;
}

void Engine::forEachObject(const std::function<void(GameObject&)>& fn) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        fn(o);
        // Sizes are read anew on each turn, so fn may add objects. Objects marked for destruction
        // are visited too; callers that don't want them must filter, as findAllWithTag does.
        for (size_t i = 0; i < o.childCount(); ++i) walk(*o.children()[i]);
    };
    for (size_t i = 0; i < roots_.size(); ++i) walk(*roots_[i]);
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject& o) {
        if (o.tag() == tag && !o.destroyRequested()) out.push_back(&o);
    });
    return out;
}

void Engine::componentAdded(Component& c) {
    GameObject& o = c.gameObject();
    if (!o.attached_) return;  // registered when its tree is attached
    registerComponent(c);
    // On an inactive object the component is only registered; its created hook waits for the first
    // activation. On an active one that hook runs even if the component itself is disabled.
    if (o.activeInHierarchy_) {
        runCreate(c);
        refreshLive(c);
    }
}

void Engine::runCreate(Component& c) {
    if (c.created_ || c.destroyed_) return;
    // Set before the call, so a hook that leads back here does not run onCreate twice.
    c.created_ = true;
    callSafely(c, "created", [&] { c.onCreate(); });
}

void Engine::refreshLive(Component& c) {
    bool want = c.enabled_ && !c.destroyed_ && c.object_->activeInHierarchy_;
    if (want == c.live_) return;
    if (want && !c.created_) runCreate(c);
    // The created hook may have changed the state again.
    want = c.enabled_ && !c.destroyed_ && c.object_->activeInHierarchy_;
    // If onCreate disabled its own component, want is now false like live_, and neither hook runs.
    if (want == c.live_) return;
    // State and counter change before the hook, so a nested call sees the new state and a running
    // pass notices the change.
    c.live_ = want;
    ++liveEpoch_;
    if (want)
        callSafely(c, "enabled", [&] { c.onEnable(); });
    else
        callSafely(c, "disabled", [&] { c.onDisable(); });
}

void Engine::ensureStarted(Component& c) {
    if (c.started_ || !c.live_) return;
    // Set first, so an onStart that throws is logged once and not retried on the next frame.
    c.started_ = true;
    callSafely(c, "started", [&] { c.onStart(); });
}

void Engine::componentEnabledChanged(Component& c) {
    // A detached object needs nothing here; attachSubtree evaluates its components later.
    if (c.object_->attached_) refreshLive(c);
}

// Walks a subtree parent first, updating "active in the scene" and running the
// created / enabled / disabled hooks of components whose state changed.
static void collectSubtree(GameObject& o, std::vector<GameObject*>& out) {
    // Parents come before their children. objectActivationChanged depends on this, since it
    // derives a child's active state from its parent's.
    out.push_back(&o);
    for (auto& c : o.children()) collectSubtree(*c, out);
}

void Engine::objectActivationChanged(GameObject& root) {
    std::vector<GameObject*> objects;
    collectSubtree(root, objects);
    // Flags of the whole subtree are settled before any hook runs, so hooks do not meet a
    // half-updated tree. A root counts as having an active parent.
    for (GameObject* o : objects) {
        bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : true;
        o->refreshActive(parentActive);
    }
    // Handles, because hooks may destroy objects of this very subtree.
    std::vector<Handle<GameObject>> handles(objects.begin(), objects.end());
    for (auto& h : handles) {
        GameObject* o = h.get();
        if (!o) continue;
        std::vector<Handle<Component>> comps;
        // Copied to handles because a hook may add or remove components and so change components_
        // during the walk.
        for (auto& c : o->components_) comps.emplace_back(c.get());
        for (auto& hc : comps) {
            if (Component* c = hc.get()) {
                if (o->activeInHierarchy_) runCreate(*c);
                refreshLive(*c);
            }
        }
    }
}

void Engine::attachSubtree(GameObject& root) {
    std::vector<GameObject*> objects;
    collectSubtree(root, objects);
    // The whole subtree is attached and registered before the first hook runs. The registered_
    // test keeps a component from being listed twice.
    for (GameObject* o : objects) {
        o->attached_ = true;
        for (auto& c : o->components_)
            if (!c->registered_) registerComponent(*c);
    }
    objectActivationChanged(root);
}

void Engine::requestDestroy(GameObject& o) {
    if (o.destroyRequested_) return;
    std::vector<GameObject*> objects;
    collectSubtree(o, objects);
    // The whole subtree is marked at once, which hides it from find(), but only its top is queued;
    // the rest goes with it.
    for (GameObject* x : objects) x->destroyRequested_ = true;
    pendingObjectDestroys_.emplace_back(&o);
}

void Engine::requestDestroy(Component& c) {
    if (c.destroyed_) return;
    // The same component may be queued twice before destroyed_ is set; destroyPending copes, as
    // the second destroyComponentNow returns at once.
    pendingComponentDestroys_.emplace_back(&c);
}

void Engine::sendContact(BoxCollider2D& self, BoxCollider2D& other, ContactPhase phase) {
    GameObject& o = self.gameObject();
    if (!o.activeInHierarchy_) return;
    std::vector<Handle<Component>> comps;
    for (auto& c : o.components_) comps.emplace_back(c.get());
    Handle<BoxCollider2D> otherHandle(&other);
    for (auto& h : comps) {
        Component* c = h.get();
        BoxCollider2D* oc = otherHandle.get();
        // Both sides are looked up again for each receiver, since the previous hook may have
        // destroyed either of them or disabled the receiver.
        if (!c || !oc || !c->live_) continue;
        ensureStarted(*c);
        switch (phase) {
            case ContactPhase::Begin: callSafely(*c, "contact begin", [&] { c->onContactBegin(*oc); }); break;
            case ContactPhase::Stay: callSafely(*c, "contact", [&] { c->onContact(*oc); }); break;
            case ContactPhase::End: callSafely(*c, "overlap end", [&] { c->onContactEnd(*oc); }); break;
        }
    }
}

void Engine::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    if (c.live_) {
        c.live_ = false;
        ++liveEpoch_;
        callSafely(c, "disabled", [&] { c.onDisable(); });
    }
    // Set before onDestroy, so refreshLive cannot bring the component back to life from within
    // that hook.
    c.destroyed_ = true;
    ++liveEpoch_;
    if (c.created_) callSafely(c, "destroyed", [&] { c.onDestroy(); });
    // Comes after the hooks, so that work they scheduled for this component is cancelled as well.
    scheduler_.cancelAll(c);
    scheduler_.endRoutines(c);
}

void Engine::destroyNow(GameObject& o) {
    std::vector<GameObject*> objects;
    collectSubtree(o, objects);
    // Runs the hooks only; the memory is released later, in destroyPending.
    for (GameObject* x : objects)
        for (auto& c : x->components_) destroyComponentNow(*c);
}

void Engine::destroyPending() {
    // Objects or components destroyed by hooks during this work are handled in the same pass.
    while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        // The queues are moved out first, so requests made by hooks land in empty ones and the
        // loop takes another turn for them.
        auto objects = std::move(pendingObjectDestroys_);
        pendingObjectDestroys_.clear();
        auto comps = std::move(pendingComponentDestroys_);
        pendingComponentDestroys_.clear();

        for (auto& h : comps)
            if (Component* c = h.get()) destroyComponentNow(*c);
        for (auto& h : objects)
            if (GameObject* o = h.get()) destroyNow(*o);

        // Gathered after the hooks have run, to include children and components they added.
        // Pointers must leave the lists before their components are freed below.
        std::unordered_set<const Component*> dying;
        for (auto& h : comps)
            if (Component* c = h.get()) dying.insert(c);
        std::vector<GameObject*> dyingObjects;
        for (auto& h : objects)
            if (GameObject* o = h.get()) collectSubtree(*o, dyingObjects);
        for (GameObject* o : dyingObjects)
            for (auto& c : o->components_) dying.insert(c.get());
        if (!dying.empty())
            for (auto* list : {&components_, &physicsUsers_.all, &updateUsers_.all, &lateUpdateUsers_.all})
                for (auto& p : *list)
                    if (p && dying.count(p)) p = nullptr;

        for (auto& h : comps) {
            Component* c = h.get();
            if (!c) continue;
            GameObject& owner = *c->object_;
            owner.components_.erase(
                std::remove_if(owner.components_.begin(), owner.components_.end(), [c](auto& u) { return u.get() == c; }),
                owner.components_.end());
            owner.componentsChanged();
        }
        // If a parent and its child were both queued and the parent goes first, the child's handle
        // no longer resolves and is skipped.
        for (auto& h : objects) {
            GameObject* o = h.get();
            if (!o) continue;
            auto& siblings = o->parent_ ? o->parent_->children_ : roots_;
            siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [o](auto& u) { return u.get() == o; }), siblings.end());
        }
        componentsDirty_ = true;
    }
    if (componentsDirty_) compactComponents();
}

void Engine::compactComponents() {
    // Removing the nulls moves entries to new positions, so the counter must rise to make the
    // indexes in HookUsers stale.
    for (auto* list : {&components_, &physicsUsers_.all, &updateUsers_.all, &lateUpdateUsers_.all}) std::erase(*list, nullptr);
    ++liveEpoch_;
    componentsDirty_ = false;
}

void Engine::replaceScene(std::vector<std::unique_ptr<GameObject>> newRoots) {
    for (auto& r : roots_)
        if (!r->surviveSceneLoad()) requestDestroy(*r);
    destroyPending();
    // Survivors hear of the change when the old scene is gone and the new one is not yet in
    // roots_.
    forEachLiveComponent([&](Component& c) { callSafely(c, "scene change", [&] { c.onSceneChange(); }); });
    std::vector<GameObject*> added;
    for (auto& r : newRoots) {
        added.push_back(r.get());
        roots_.push_back(std::move(r));
    }
    // All new roots are in roots_ before the first is attached, so its hooks can find objects of
    // the others.
    for (GameObject* r : added) attachSubtree(*r);
}

void Engine::reportFailure(Component& c, std::string_view what, std::string_view message) {
    std::string type = c.typeInfo() ? c.typeInfo()->name : std::string("component");
    // Reads like: "Canvas/Pause": SpriteAnimation frame step failed: bad index.
    log_.error("\"" + c.gameObject().path() + "\": " + type + " " + std::string(what) + " failed: " + std::string(message));
}

bool Engine::callOperation(Component& c, std::string_view operation, const Arg& arg) {
    const OperationInfo* op = c.typeInfo() ? c.typeInfo()->findOperation(operation) : nullptr;
    if (!op) {
        log_.error("scene data: \"" + c.gameObject().path() + "\": " + (c.typeInfo() ? c.typeInfo()->name : std::string("component")) +
                   " has no operation \"" + std::string(operation) + "\"");
        return false;
    }
    // The kinds must match exactly, because the registered call reads just the one member of Arg
    // for its kind: an Int is not converted for a Float operation. An operation without an
    // argument accepts any and ignores it.
    if (op->arg != ArgKind::None && op->arg != arg.kind) {
        log_.error("scene data: \"" + c.gameObject().path() + "\": " + c.typeInfo()->name + "." + op->name +
                   " needs an argument of another kind");
        return false;
    }
    // False here means that the operation was found but threw.
    return callSafely(c, c.typeInfo()->name + "." + op->name, [&] { op->call(c, arg); });
}

void Engine::setApplicationPaused(bool paused) {
    if (paused == appPaused_) return;
    // Set before the hooks, so applicationPaused() already gives the new state inside them.
    appPaused_ = paused;
    forEachLiveComponent([&](Component& c) { callSafely(c, "application pause", [&] { c.onApplicationPause(paused); }); });
}

}  // namespace engine
