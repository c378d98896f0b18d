/*
 * Stores an event's callbacks and fires them. The invoke overloads meet in run, which works on
 * copies of both lists: bound component operations first, then listeners. Ids come from a counter
 * that only moves up, so removing a listener does not free its id for another.
 */
#include "platform/core/event.h"

#include <algorithm>

#include "platform/core/describe.h"
#include "platform/core/engine.h"

namespace engine {

EventList::ListenerId EventList::addListener(std::function<void()> fn) {
    ListenerId id = nextId_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void EventList::removeListener(ListenerId id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& l) { return l.first == id; }), listeners_.end());
}

void EventList::run(const Arg* eventValue) const {
    // Copies: a call may add or remove listeners of this very list.
    auto bindings = bindings_;
    auto listeners = listeners_;
    for (auto& b : bindings) {
        Component* c = b.target.get();
        if (!c || !b.operation) continue;
        Arg arg = b.arg;
        // The event's value replaces the fixed argument only if one was passed; invoke() gives
        // null, so the binding's own argument stands.
        if (b.passEventValue && eventValue) arg = *eventValue;
        const OperationInfo* op = b.operation;
        c->engine().callSafely(*c, (c->typeInfo() ? c->typeInfo()->name + "." : std::string()) + op->name, [&] { op->call(*c, arg); });
    }
    for (auto& l : listeners) {
        // The live list decides: a listener removed by an earlier call in this round is skipped.
        bool stillThere = std::any_of(listeners_.begin(), listeners_.end(), [&](auto& x) { return x.first == l.first; });
        if (stillThere) l.second();
    }
}

void EventList::invoke() const { run(nullptr); }
void EventList::invoke(float value) const {
    Arg a = Arg::ofFloat(value);
    run(&a);
}
void EventList::invoke(bool value) const {
    Arg a = Arg::ofBool(value);
    run(&a);
}

}  // namespace engine
