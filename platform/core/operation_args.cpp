/*
 * Turns written references and arguments into what an operation call needs. parseMemberRef splits
 * the text, findComponent finds the component it names on an object, and bindArg checks the
 * written argument against the operation's kind. Scene files and scripts share this code, and an
 * ArgSyntax value carries their differences in rules and wording.
 */
#include "platform/core/operation_args.h"

#include <cfloat>
#include <cmath>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/object.h"

namespace engine {

// Filled by position: swapping fields of the same type in ArgSyntax would silently change what
// these values mean.
const ArgSyntax kSceneArgSyntax{true,
                                true,
                                "needs an integer argument",
                                "needs a number argument",
                                "needs true or false",
                                "needs a string argument",
                                "needs an object path"};
const ArgSyntax kScriptArgSyntax{false,
                                 false,
                                 "needs a 32-bit whole number",
                                 "needs a number",
                                 "needs true or false",
                                 "needs a string (in quotes)",
                                 "needs an object (@Path)"};

bool parseMemberRef(const std::string& text, MemberRef& out) {
    // The last dot separates the member, so the type may contain dots itself: "a.b.c" is member c
    // of type a.b.
    size_t dot = text.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return false;
    // Filled locally and moved out at the end, so a refused text leaves out untouched.
    MemberRef ref;
    std::string_view head = std::string_view(text).substr(0, dot);
    ref.member = text.substr(dot + 1);
    if (size_t hash = head.find('#'); hash != std::string_view::npos) {
        std::string_view n = head.substr(hash + 1);
        // Eight digits at most keeps the number within what stoul can return, so it cannot throw.
        // "Door#2.Open" gives index 2.
        if (n.empty() || n.size() > 8) return false;
        for (char c : n)
            if (c < '0' || c > '9') return false;
        ref.index = size_t(std::stoul(std::string(n)));
        head = head.substr(0, hash);
    }
    if (head.empty()) return false;
    ref.type = std::string(head);
    out = std::move(ref);
    return true;
}

// The index counts down only on components whose type matches, as the name test comes first. Index
// 1 passes one match and returns the second; too large an index gives null.
Component* findComponent(GameObject& object, std::string_view type, size_t index) {
    for (auto& c : object.components())
        if (c->typeInfo() && c->typeInfo()->name == type && index-- == 0) return c.get();
    return nullptr;
}

bool bindArg(ArgKind want, const WrittenArg& a, const ArgSyntax& syntax, const std::string& label,
             const std::function<GameObject*(const std::string&)>& findObject, Arg& out, std::string& why) {
    using W = WrittenArg::Kind;
    auto mismatch = [&](const char* need) {
        why = label + " " + need;
        return false;
    };
    // Resets out before any check, so a failed call also loses its earlier content.
    out = Arg{};
    switch (want) {
        case ArgKind::None:
            if (a.kind != W::None) return mismatch("takes no argument");
            return true;
        case ArgKind::Int:
            // The range is tested on the 64-bit value, before narrowing: 2147483648 is refused
            // instead of wrapping.
            if (a.kind != W::Int || a.i < INT32_MIN || a.i > INT32_MAX) return mismatch(syntax.needsInt);
            out = Arg::ofInt(int32_t(a.i));
            return true;
        case ArgKind::Float:
            // An integer is accepted, but its value is read from f, so whoever fills a WrittenArg
            // of kind Int must set f as well as i.
            if (a.kind != W::Int && a.kind != W::Number) return mismatch(syntax.needsNumber);
            // Beyond a float's range the operation would get infinity.
            if (!std::isfinite(a.f) || std::abs(a.f) > double(FLT_MAX)) return mismatch("needs a number within a 32-bit float's range");
            out = Arg::ofFloat(float(a.f));
            return true;
        case ArgKind::Bool:
            if (a.kind != W::Bool) return mismatch(syntax.needsBool);
            out = Arg::ofBool(a.b);
            return true;
        case ArgKind::String:
            if (a.kind != W::String) return mismatch(syntax.needsString);
            out.kind = ArgKind::String;
            out.s = a.s;
            return true;
        case ArgKind::Object: {
            out.kind = ArgKind::Object;
            // Succeeds with an empty handle, so the operation must expect no object.
            if (a.kind == W::None && syntax.noObjectAllowed) return true;
            // A plain string counts as a path only where the syntax says so; "Door" in quotes is
            // refused under kScriptArgSyntax.
            if (a.kind != W::Object && !(a.kind == W::String && syntax.stringNamesObject)) return mismatch(syntax.needsObject);
            GameObject* o = findObject(a.s);
            if (!o) {
                why = "no object at \"" + a.s + "\"";
                return false;
            }
            out.object = o;
            return true;
        }
    }
    // Reached only when want is none of the listed kinds, since each case returns.
    return mismatch("takes an argument of an unknown kind");
}

}  // namespace engine
