/*
 * Passes a component's enable switch, delayed calls and routines on to the engine and its
 * scheduler. Calls are looked up by name among the operations of the component's type, and one
 * that cannot be scheduled is logged and dropped.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"

namespace engine {

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the engine is told, so that it sees the new value.
    enabled_ = enabled;
    engine().componentEnabledChanged(*this);
}

// The -1 means run once; a period of 0 would count as repeating.
void Component::invoke(std::string_view operation, double delaySeconds) { invokeRepeating(operation, delaySeconds, -1); }

void Component::invokeRepeating(std::string_view operation, double delaySeconds, double periodSeconds) {
    Engine& e = engine();
    const OperationInfo* op = type_ ? type_->findOperation(operation) : nullptr;
    if (!op) {
        e.log().error("scene data: \"" + gameObject().path() + "\": " + (type_ ? type_->name : std::string("component")) +
                      " has no operation \"" + std::string(operation) + "\" to schedule");
        return;
    }
    if (op->arg != ArgKind::None) {
        e.log().error("scene data: \"" + gameObject().path() + "\": " + type_->name + "." + op->name +
                      " takes an argument and cannot be scheduled by name");
        return;
    }
    if (delaySeconds < 0) delaySeconds = 0;
    bool repeating = periodSeconds >= 0;
    // The due time is absolute on the game clock: at game time 10, a delay of 2 gives 12.
    e.scheduler().schedule(*this, *op, e.time().gameTime() + delaySeconds, repeating ? periodSeconds : 0, repeating);
}

void Component::cancelInvoke() { engine().scheduler().cancelAll(*this); }

bool Component::isInvoking() const { return engine().scheduler().hasPending(*this); }

void Component::startRoutine(Routine routine) {
    Engine& e = engine();
    e.scheduler().startRoutine(*this, std::move(routine), e.time().gameTime());
}

}  // namespace engine
