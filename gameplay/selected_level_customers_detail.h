#pragma once

// Shared by the director's source files only.

#include <stdexcept>
#include <string>
#include <vector>

#include "components/sprite_animation.h"
#include "platform/core/object.h"

namespace director_detail {

// The director trusts its scene; when the scene is wrong these turn the
// mistake into an error that the engine logs with the object's path, and the
// step stops there instead of touching an empty reference.

inline SpriteAnimation& cycle(engine::GameObject& o, const char* field, int32_t place) {
    if (place < 0) throw std::out_of_range(std::string(field) + ": no walk cycle for a negative customer kind");
    SpriteAnimation* a = o.getComponent<SpriteAnimation>(size_t(place));
    if (!a)
        throw std::out_of_range(std::string(field) + " (\"" + o.path() + "\") has no SpriteAnimation at place " + std::to_string(place));
    return *a;
}

template <class T>
const T& at(const std::vector<T>& v, int32_t i, const char* field) {
    if (i < 0 || size_t(i) >= v.size())
        throw std::out_of_range(std::string(field) + "[" + std::to_string(i) + "]: the list has " + std::to_string(v.size()) + " entries");
    return v[size_t(i)];
}

}  // namespace director_detail
