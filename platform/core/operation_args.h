#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/event.h"

namespace engine {

class Component;
class GameObject;

// "Type.member" or "Type#N.member": a member of the N-th component of that
// type on an object (N counts from 0). Scene bindings and scripts both write it.
struct MemberRef {
    std::string type;
    size_t index = 0;
    std::string member;
};
// False when the text is not of that form (N is plain digits).
bool parseMemberRef(const std::string& text, MemberRef& out);

// The index-th component on the object whose type is registered as `type`.
Component* findComponent(GameObject& object, std::string_view type, size_t index = 0);

// An operation's argument as it is written, before the operation's own kind
// decides whether it fits (an integer also serves as a number).
struct WrittenArg {
    enum class Kind { None, Int, Number, Bool, String, Object, Other };  // Other: what no operation takes (a list)
    Kind kind = Kind::None;
    int64_t i = 0;
    double f = 0;
    bool b = false;
    std::string s;  // string text, or the object path
};

// How a syntax writes arguments, for what it accepts and the words of its messages.
struct ArgSyntax {
    bool stringNamesObject;  // a plain string is an object path (scene files; scripts write @Path)
    bool noObjectAllowed;    // no argument gives an object operation no object
    const char* needsInt;
    const char* needsNumber;
    const char* needsBool;
    const char* needsString;
    const char* needsObject;
};
extern const ArgSyntax kSceneArgSyntax;
extern const ArgSyntax kScriptArgSyntax;

// Makes the argument an operation of kind `want` takes: `out` on success,
// else false and why ("Door.Open needs true or false", "no object at \"X\"").
// `label` is the operation as written ("Door.Open"); findObject resolves paths.
bool bindArg(ArgKind want, const WrittenArg& written, const ArgSyntax& syntax, const std::string& label,
             const std::function<GameObject*(const std::string&)>& findObject, Arg& out, std::string& why);

}  // namespace engine
