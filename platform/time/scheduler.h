#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/time/routine.h"

namespace engine {

class Component;
class Engine;
struct OperationInfo;

// Calls an operation of a component after a delay in game time, once or
// repeating. A step that becomes due runs on the next turn; a step added
// during a turn never runs in that turn (a chain of 0-second steps runs one
// link per frame), and a repeating step runs at most once per turn.
class Scheduler {
public:
    void schedule(Component& target, const OperationInfo& op, double due, double period, bool repeating);
    void cancelAll(const Component& target);
    bool hasPending(const Component& target) const;
    size_t pendingCount() const;

    // Runs every step due at gameTime. Calls go through the engine's call boundary.
    void runTurn(Engine& engine, double gameTime);

    void startRoutine(Component& owner, Routine routine, double gameTime);
    void endRoutines(const Component& owner);
    void runRoutines(Engine& engine, double gameTime);
    size_t routineCount() const { return routines_.size(); }

private:
    struct Step {
        Handle<Component> target;
        const OperationInfo* op = nullptr;
        double due = 0;
        double period = 0;
        bool repeating = false;
        bool cancelled = false;
    };
    struct RoutineSlot {
        Handle<Component> owner;
        Routine::Handle handle;
        double wakeAt = 0;
    };
    void compact();

    std::vector<Step> steps_;
    std::vector<RoutineSlot> routines_;
    uint64_t turn_ = 0;
    bool needsCompact_ = false;

public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    ~Scheduler();
};

}  // namespace engine
