#include "platform/time/scheduler.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace engine {

namespace {
// Due times are sums of frame steps; allow for their rounding.
constexpr double kDueTolerance = 1e-7;
}  // namespace

Scheduler::~Scheduler() {
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
}

void Scheduler::schedule(Component& target, const OperationInfo& op, double due, double period, bool repeating) {
    steps_.push_back(Step{Handle<Component>(&target), &op, due, period, repeating, false});
}

void Scheduler::cancelAll(const Component& target) {
    for (auto& s : steps_)
        if (s.target.get() == &target) {
            s.cancelled = true;
            needsCompact_ = true;
        }
}

void Scheduler::endRoutines(const Component& owner) {
    for (auto& r : routines_)
        if (r.owner.get() == &owner && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
}

bool Scheduler::hasPending(const Component& target) const {
    for (auto& s : steps_)
        if (!s.cancelled && s.target.get() == &target) return true;
    return false;
}

size_t Scheduler::pendingCount() const {
    size_t n = 0;
    for (auto& s : steps_)
        if (!s.cancelled && s.target) ++n;
    return n;
}

void Scheduler::runTurn(Engine& engine, double gameTime) {
    ++turn_;
    // Snapshot of what is due now, earliest first; steps added while it runs wait for the next turn.
    std::vector<size_t> due;
    for (size_t i = 0; i < steps_.size(); ++i) {
        const Step& s = steps_[i];
        if (s.cancelled || !s.target)
            needsCompact_ = true;
        else if (s.due <= gameTime + kDueTolerance)
            due.push_back(i);
    }
    std::stable_sort(due.begin(), due.end(), [&](size_t a, size_t b) { return steps_[a].due < steps_[b].due; });
    for (size_t idx : due) {
        // Index stays valid: steps_ only grows during the turn (no compaction until the end).
        Step s = steps_[idx];
        if (s.cancelled) continue;
        Component* c = s.target.get();
        if (!c) continue;
        if (s.repeating) {
            // Missed periods are not caught up, and nothing becomes due again
            // until game time moves on (a paused game runs no repeating step).
            steps_[idx].due = std::max(s.due + s.period, gameTime + 2 * kDueTolerance);
        } else {
            steps_[idx].cancelled = true;
            needsCompact_ = true;
        }
        engine.callSafely(*c, c->typeInfo() ? c->typeInfo()->name + "." + s.op->name : s.op->name, [&] { s.op->call(*c, Arg{}); });
    }
    compact();
}

void Scheduler::compact() {
    // Only when something finished: a turn with nothing due stays a plain scan.
    if (needsCompact_)
        steps_.erase(std::remove_if(steps_.begin(), steps_.end(), [](const Step& s) { return s.cancelled || !s.target; }), steps_.end());
    needsCompact_ = false;
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineSlot& r) { return !r.handle; }), routines_.end());
}

static void resumeRoutine(Engine& engine, Component& owner, Routine::Handle h, double gameTime, double& wakeAt) {
    auto& p = h.promise();
    p.waiting = false;
    engine.callSafely(owner, "waiting routine", [&] {
        h.resume();
        if (p.error) std::rethrow_exception(std::exchange(p.error, nullptr));
    });
    if (p.waiting) wakeAt = gameTime + p.waitSeconds;
}

void Scheduler::startRoutine(Component& owner, Routine routine, double gameTime) {
    Routine::Handle h = routine.release();
    if (!h) return;
    double wakeAt = gameTime;
    // Runs at once up to its first wait, like a call.
    resumeRoutine(owner.engine(), owner, h, gameTime, wakeAt);
    if (h.done()) {
        h.destroy();
        return;
    }
    routines_.push_back(RoutineSlot{Handle<Component>(&owner), h, wakeAt});
}

void Scheduler::runRoutines(Engine& engine, double gameTime) {
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineSlot& slot = routines_[i];
        if (!slot.handle) continue;
        Component* owner = slot.owner.get();
        if (!owner) {
            slot.handle.destroy();
            slot.handle = {};
            continue;
        }
        if (slot.wakeAt > gameTime + kDueTolerance) continue;
        Routine::Handle h = slot.handle;
        double wakeAt = slot.wakeAt;
        resumeRoutine(engine, *owner, h, gameTime, wakeAt);
        // The vector may have grown (a routine started another): index again.
        RoutineSlot& again = routines_[i];
        if (h.done()) {
            h.destroy();
            again.handle = {};
        } else {
            again.wakeAt = wakeAt;
        }
    }
    compact();
}

}  // namespace engine
