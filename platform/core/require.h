#pragma once

#include <stdexcept>
#include <string>
#include <typeindex>

#include "platform/core/engine.h"

namespace engine {

// For components that trust their scene: a reference left empty or a missing
// component becomes an exception, which the engine's call boundary logs with
// the object's path; the step stops there instead of touching nothing.
template <class T>
T& require(const Handle<T>& ref, const char* field) {
    if (!ref) throw std::runtime_error(std::string(field) + " is not set");
    return *ref;
}

template <class T>
T& requireComponent(GameObject& o, const char* field, size_t place = 0) {
    T* c = o.getComponent<T>(place);
    if (!c) {
        const TypeInfo* info = o.engine().registry().find(std::type_index(typeid(T)));
        throw std::runtime_error(std::string(field) + " (\"" + o.path() + "\") has no " + (info ? info->name : std::string("component")) +
                                 (place ? " at place " + std::to_string(place) : std::string()));
    }
    return *c;
}

}  // namespace engine
