/*
 * Supplies a component that notes its hooks and operations as text in a journal held by the test,
 * and a function that registers it with BoxCollider2D. Recorders that share a journal show by the
 * order of its lines who was called first; describe() makes the members reachable by name.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"

namespace testing_support {

// A component that writes every hook it gets into a shared journal.
class Recorder : public engine::Component {
public:
    std::string label = "r";
    int32_t count = 0;
    engine::Handle<engine::GameObject> target;
    // Not owned: it must outlive the component, whose last note comes from onDestroy. Null turns
    // notes off.
    std::vector<std::string>* journal = nullptr;
    engine::EventList onSignal;
    void Signal() { onSignal.invoke(); }

    void Ping() { note("Ping"); }
    void Add(int n) {
        count += n;
        // Notes the argument, not the total: Add(3) on a count of 2 writes "r.Add 3" and leaves 5.
        note("Add " + std::to_string(n));
    }
    void Fail() { throw std::runtime_error("boom"); }
    void Chain() {
        note("Chain");
        // Asks for itself by name, so the string must match the one in describe().
        invoke("Chain", 0);
    }

    static void describe(engine::Describe<Recorder>& d) {
        d.field("label", &Recorder::label)
            .field("count", &Recorder::count)
            .field("target", &Recorder::target)
            .operation("Ping", &Recorder::Ping)
            .operation("Add", &Recorder::Add)
            .operation("Fail", &Recorder::Fail)
            .operation("Chain", &Recorder::Chain)
            .operation("Signal", &Recorder::Signal)
            .event("onSignal", &Recorder::onSignal);
    }

    void note(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }

protected:
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onUpdate() override {
        if (logUpdates) note("update");
    }
    void onPhysicsStep() override {
        if (logUpdates) note("physics");
    }
    void onContact(engine::BoxCollider2D& other) override { note("contact " + other.gameObject().name()); }
    void onContactEnd(engine::BoxCollider2D& other) override { note("end " + other.gameObject().name()); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

public:
    // Off by default, so that repeated updates don't bury the other lines.
    bool logUpdates = false;
};

inline void registerTestComponents(engine::ComponentRegistry& r) {
    r.add<Recorder>("Recorder");
    r.add<engine::BoxCollider2D>("BoxCollider2D");
}

}  // namespace testing_support
