#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace engine {

class AssetCache;

// A scene file that cannot be used. The message names the file and the
// place in it (JSON path), for example "scenes/GamePlay.json: objects[2].components[0].fields.framerate: expected an integer".
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What field readers need while a scene file is read: where they are (for
// messages), the assets, and a way to resolve references once every object exists.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual const std::string& fileName() const = 0;
    [[noreturn]] void fail(const std::string& where, const std::string& message) const {
        throw SceneError(fileName() + ": " + where + ": " + message);
    }
    // A problem that does not stop the load (unknown names, dangling references).
    virtual void report(const std::string& where, const std::string& message) = 0;
    virtual AssetCache& assets() = 0;
    // The reference codecs queue callbacks that hold the target field and this context by
    // reference, so neither may move or be freed before the callbacks have run.
    virtual void defer(std::function<void()> resolve) = 0;
    virtual GameObject* findObject(const std::string& path) = 0;
};

// Reading a value of type T from scene data. Specialised per type below.
template <class T, class Enable = void>
struct FieldCodec;

template <class R>
struct RecordDescribe;

template <class T>
concept DescribedRecord = requires(RecordDescribe<T>& d) {
    T::describe(d);
};

using FieldReader = std::function<void(void* target, const nlohmann::json&, LoadContext&, const std::string& where)>;

struct FieldInfo {
    std::string name;
    FieldReader read;
};

struct OperationInfo {
    std::string name;
    // The stored call reads the matching member of Arg without looking at its kind, so the caller
    // must compare kinds first, as Engine::callOperation does.
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Arg&)> call;
};

struct EventInfo {
    std::string name;
    std::function<EventList&(Component&)> get;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<EventInfo> events;

    // Returns the first match in order of registration, or null. The pointer leads into the
    // vector, so adding a field afterwards may invalidate it; the two lookups below work the same
    // way.
    const FieldInfo* findField(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const OperationInfo* findOperation(std::string_view n) const {
        for (auto& o : operations)
            if (o.name == n) return &o;
        return nullptr;
    }
    const EventInfo* findEvent(std::string_view n) const {
        for (auto& e : events)
            if (e.name == n) return &e;
        return nullptr;
    }
};

// T is the class that declares the member, and target must be the address of exactly such a T,
// since a void pointer carries no type to adjust by.
template <class T>
FieldReader makeFieldReader(auto member) {
    return [member](void* target, const nlohmann::json& j, LoadContext& ctx, const std::string& where) {
        auto& obj = *static_cast<T*>(target);
        // The expression obj.*member has a reference type, so that is stripped to get the plain
        // type the codecs are specialised for.
        FieldCodec<std::remove_cvref_t<decltype(obj.*member)>>::read(j, obj.*member, ctx, where);
    };
}

// Registration of one component type: its scene-editable fields, its public
// operations under their exact names, and its events that scene bindings fill.
template <class T>
class Describe {
public:
    explicit Describe(TypeInfo& info) : info_(info) {}

    // C is deduced from the member pointer and may be a base class of T, so inherited fields can
    // be registered too.
    template <class M, class C>
    Describe& field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        auto read = makeFieldReader<C>(member);
        // The target must have been a Component pointer before it became void. Casting back to
        // Component, down to T and then to C lets the compiler adjust the address at each step,
        // which matters when T has several bases; a direct cast from void to C would skip that.
        info_.fields.push_back({name, [read](void* target, const nlohmann::json& j, LoadContext& ctx, const std::string& where) {
                                    read(static_cast<C*>(static_cast<T*>(static_cast<Component*>(target))), j, ctx, where);
                                }});
        return *this;
    }

    // The overload is chosen by the method's parameter list, which also fixes the ArgKind stored
    // with the name.
    template <class C>
    Describe& operation(const char* name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.operations.push_back({name, ArgKind::None, [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class C>
    Describe& operation(const char* name, void (C::*fn)(int)) {
        static_assert(std::is_base_of_v<C, T>);
        info_.operations.push_back({name, ArgKind::Int, [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(a.i); }});
        return *this;
    }
    template <class C>
    Describe& operation(const char* name, void (C::*fn)(float)) {
        static_assert(std::is_base_of_v<C, T>);
        info_.operations.push_back({name, ArgKind::Float, [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(a.f); }});
        return *this;
    }
    template <class C>
    Describe& operation(const char* name, void (C::*fn)(bool)) {
        static_assert(std::is_base_of_v<C, T>);
        info_.operations.push_back({name, ArgKind::Bool, [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(a.b); }});
        return *this;
    }
    template <class C>
    Describe& operation(const char* name, void (C::*fn)(const std::string&)) {
        static_assert(std::is_base_of_v<C, T>);
        info_.operations.push_back({name, ArgKind::String, [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(a.s); }});
        return *this;
    }
    template <class C>
    Describe& operation(const char* name, void (C::*fn)(GameObject*)) {
        static_assert(std::is_base_of_v<C, T>);
        // The handle is resolved at the moment of the call, so the method must expect null when
        // the argument holds no object.
        info_.operations.push_back({name, ArgKind::Object, [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(a.object.get()); }});
        return *this;
    }

    // Stores a getter that returns a reference into the given component, so bindings added through
    // it land in that one instance.
    template <class C>
    Describe& event(const char* name, EventList C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.events.push_back({name, [member](Component& c) -> EventList& { return static_cast<T&>(c).*member; }});
        return *this;
    }

private:
    TypeInfo& info_;
};

// Plain records inside component fields (a speaker of a conversation, ...).
template <class R>
struct RecordDescribe {
    std::vector<FieldInfo> fields;
    template <class M, class C>
    RecordDescribe& field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, R>);
        fields.push_back({name, makeFieldReader<C>(member)});
        return *this;
    }
};

// ---- field codecs --------------------------------------------------------

std::string jsonTypeName(const nlohmann::json& j);

// The declared name nearest a misspelt one (edit distance, at most a third of
// its length), or empty when none is near enough to be the likely intent.
std::string closestName(std::string_view word, const std::vector<std::string_view>& declared);
// "unknown field 'speeed' of SpriteAnimation; did you mean 'speed'?"; `owner` may be empty.
std::string unknownFieldMessage(std::string_view field, std::string_view owner, const std::vector<std::string_view>& declared);

// The plain types are read in describe.cpp, where the JSON library is whole.
template <>
struct FieldCodec<bool> {
    static void read(const nlohmann::json& j, bool& out, LoadContext& ctx, const std::string& where);
};
template <>
struct FieldCodec<int32_t> {
    static void read(const nlohmann::json& j, int32_t& out, LoadContext& ctx, const std::string& where);
};
template <>
struct FieldCodec<float> {
    static void read(const nlohmann::json& j, float& out, LoadContext& ctx, const std::string& where);
};
template <>
struct FieldCodec<double> {
    static void read(const nlohmann::json& j, double& out, LoadContext& ctx, const std::string& where);
};
template <>
struct FieldCodec<std::string> {
    static void read(const nlohmann::json& j, std::string& out, LoadContext& ctx, const std::string& where);
};

// What the templates below read from the JSON value, written once in describe.cpp.
int64_t readEnumNumber(const nlohmann::json& j, LoadContext& ctx, const std::string& where);
size_t readArraySize(const nlohmann::json& j, LoadContext& ctx, const std::string& where);
const nlohmann::json& arrayItem(const nlohmann::json& j, size_t index);
struct ComponentPath {
    std::string path;
    size_t index = 0;
};
// Empty for null.
std::optional<ComponentPath> readComponentPath(const nlohmann::json& j, LoadContext& ctx, const std::string& where);
// Reads each member of an object through the field of its name; an unknown name is reported.
void readRecordFields(const nlohmann::json& j, void* out, const std::vector<FieldInfo>& fields, LoadContext& ctx, const std::string& where);

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(const nlohmann::json& j, E& out, LoadContext& ctx, const std::string& where) {
        out = static_cast<E>(readEnumNumber(j, ctx, where));
    }
};

template <>
struct FieldCodec<Vec2> {
    static void read(const nlohmann::json& j, Vec2& out, LoadContext& ctx, const std::string& where);
};
template <>
struct FieldCodec<Vec3> {
    static void read(const nlohmann::json& j, Vec3& out, LoadContext& ctx, const std::string& where);
};
template <>
struct FieldCodec<Color> {
    static void read(const nlohmann::json& j, Color& out, LoadContext& ctx, const std::string& where);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx, const std::string& where) {
        const size_t size = readArraySize(j, ctx, where);
        out.clear();
        out.resize(size);
        for (size_t i = 0; i < size; ++i) FieldCodec<T>::read(arrayItem(j, i), out[i], ctx, where + "[" + std::to_string(i) + "]");
    }
};

// A reference to an object: its path from the scene root ("Canvas/Panels/Pause"), or null.
template <>
struct FieldCodec<Handle<GameObject>> {
    static void read(const nlohmann::json& j, Handle<GameObject>& out, LoadContext& ctx, const std::string& where);
};

// A reference to a component: "path" (the first component of the field's
// type on that object) or {"path": "...", "index": n} for the n-th one.
template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void read(const nlohmann::json& j, Handle<T>& out, LoadContext& ctx, const std::string& where) {
        std::optional<ComponentPath> ref = readComponentPath(j, ctx, where);
        if (!ref) {
            out = nullptr;
            return;
        }
        ctx.defer([&out, path = std::move(ref->path), index = ref->index, where, &ctx] {
            GameObject* o = ctx.findObject(path);
            if (!o) {
                ctx.report(where, "no object at \"" + path + "\"");
                return;
            }
            T* c = o->getComponent<T>(index);
            if (!c)
                ctx.report(where, "object \"" + path + "\" has no component of the field's type at index " + std::to_string(index));
            else
                out = c;
        });
    }
};

template <class R>
requires DescribedRecord<R>
struct FieldCodec<R> {
    static void read(const nlohmann::json& j, R& out, LoadContext& ctx, const std::string& where) {
        static const RecordDescribe<R> described = [] {
            RecordDescribe<R> d;
            R::describe(d);
            return d;
        }();
        readRecordFields(j, &out, described.fields, ctx, where);
    }
};

}  // namespace engine
