#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/handle.h"

namespace engine {

class Component;
class GameObject;
struct OperationInfo;

enum class ArgKind { None, Int, Float, Bool, String, Object };

// The optional argument of an operation called by name.
struct Arg {
    ArgKind kind = ArgKind::None;
    int32_t i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Handle<GameObject> object;

    static Arg none() { return {}; }
    static Arg ofInt(int32_t v) {
        Arg a;
        a.kind = ArgKind::Int;
        a.i = v;
        return a;
    }
    static Arg ofFloat(float v) {
        Arg a;
        a.kind = ArgKind::Float;
        a.f = v;
        return a;
    }
    static Arg ofBool(bool v) {
        Arg a;
        a.kind = ArgKind::Bool;
        a.b = v;
        return a;
    }
};

// A list of calls a control makes when something happens: bound in the scene
// file (an operation on a component, with a fixed argument or the event's own
// value) or added by code at run time (listeners that can be removed again).
class EventList {
public:
    using ListenerId = uint64_t;

    struct Binding {
        Handle<Component> target;
        const OperationInfo* operation = nullptr;
        Arg arg;
        bool passEventValue = false;  // the control's value (slider, toggle) is the argument
    };

    void addBinding(Binding b) { bindings_.push_back(std::move(b)); }
    ListenerId addListener(std::function<void()> fn);
    void removeListener(ListenerId id);
    void removeAllListeners() { listeners_.clear(); }
    size_t bindingCount() const { return bindings_.size(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Runs the bindings in order, then the listeners. Each call goes through
    // the engine's call boundary, so one failing call does not stop the rest.
    void invoke() const;
    void invoke(float value) const;
    void invoke(bool value) const;

private:
    void run(const Arg* eventValue) const;
    std::vector<Binding> bindings_;
    std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace engine
