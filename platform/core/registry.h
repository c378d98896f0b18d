/*
 * Holds a TypeInfo for each registered component name and finds it by scene name or by C++ type;
 * add fills it in by running the type's own describe over it.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/describe.h"

namespace engine {

// Every component type a scene file can name, with its fields and operations.
class ComponentRegistry {
public:
    template <class T>
    TypeInfo& add(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        info->create = [] { return std::unique_ptr<Component>(new T()); };
        Describe<T> d(*info);
        T::describe(d);
        // Taken before info is moved from: the TypeInfo keeps its heap address when byName_ takes
        // ownership, so this reference and the pointer in byType_ still point at it.
        TypeInfo& ref = *info;
        byType_[ref.type] = &ref;
        byName_[ref.name] = std::move(info);
        return ref;
    }
    const TypeInfo* find(std::string_view name) const {
        auto it = byName_.find(std::string(name));
        return it == byName_.end() ? nullptr : it->second.get();
    }
    const TypeInfo* find(std::type_index type) const {
        auto it = byType_.find(type);
        return it == byType_.end() ? nullptr : it->second;
    }
    const std::map<std::string, std::unique_ptr<TypeInfo>>& all() const { return byName_; }

private:
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    // Borrowed pointers to the objects that byName_ owns.
    std::map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace engine
