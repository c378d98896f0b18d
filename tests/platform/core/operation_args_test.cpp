/*
 * Checks the two steps that turn written text and values into a call: splitting a reference into
 * component type, index and member, and fitting a written argument to the kind an operation wants.
 * The second is run with the scene syntax and the script syntax, which share the conversion but
 * differ in their messages and in how an object is named. Tables hold the cases, and a refusal
 * must give its exact reason.
 */
#include "platform/core/operation_args.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "platform/core/engine.h"

using namespace engine;

namespace {

TEST(MemberRef, ReadsTypeIndexAndMember) {
    struct Case {
        const char* text;
        bool ok;
        const char* type;
        size_t index;
        const char* member;
    };
    const Case cases[] = {
        {"Button.onClick", true, "Button", 0, "onClick"},
        {"Button#2.Click", true, "Button", 2, "Click"},
        {"ui.Helper.Pause", true, "ui.Helper", 0, "Pause"},  // the last dot names the member
        {"Button#x.Click", false, "", 0, ""},
        {"Button#3x.Click", false, "", 0, ""},  // no longer read as #3
        {"Button#.Click", false, "", 0, ""},
        {"Button#-1.Click", false, "", 0, ""},
        {"#1.Click", false, "", 0, ""},
        {".Click", false, "", 0, ""},
        {"Button.", false, "", 0, ""},
        {"Button", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        // A fresh reference for each case keeps a value parsed earlier from making a later one
        // pass.
        MemberRef ref;
        ASSERT_EQ(parseMemberRef(c.text, ref), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(ref.type, c.type) << c.text;
        EXPECT_EQ(ref.index, c.index) << c.text;
        EXPECT_EQ(ref.member, c.member) << c.text;
    }
}

// Scene bindings and scripts take the same arguments the same way; only the
// words of their messages and how they name objects differ.
TEST(BindArg, OneParserForSceneBindingsAndScripts) {
    Engine e;
    GameObject& door = e.createObject("Door");
    auto find = [&](const std::string& path) { return e.find(path); };
    using W = WrittenArg::Kind;
    auto written = [](W kind, int64_t i = 0, double f = 0, std::string s = {}) {
        WrittenArg a;
        a.kind = kind;
        a.i = i;
        // A whole number also carries its value as a double, so a written 3 can fill a float
        // argument.
        a.f = kind == W::Int ? double(i) : f;
        // An Int of 1 therefore carries true as well, yet the table expects it to be refused for a
        // Bool: the written kind decides, not the value.
        a.b = i != 0;
        a.s = std::move(s);
        return a;
    };
    struct Case {
        ArgKind want;
        WrittenArg arg;
        const ArgSyntax* syntax;
        const char* why;  // empty: it fits
    };
    const Case cases[] = {
        {ArgKind::None, written(W::None), &kScriptArgSyntax, ""},
        {ArgKind::None, written(W::Int, 1), &kSceneArgSyntax, "Door.Open takes no argument"},
        {ArgKind::Int, written(W::Int, -7), &kScriptArgSyntax, ""},
        {ArgKind::Int, written(W::Int, 2147483648), &kScriptArgSyntax, "Door.Open needs a 32-bit whole number"},
        {ArgKind::Int, written(W::Int, 3000000000), &kSceneArgSyntax, "Door.Open needs an integer argument"},
        {ArgKind::Int, written(W::Number, 0, 1.5), &kSceneArgSyntax, "Door.Open needs an integer argument"},
        {ArgKind::Float, written(W::Int, 3), &kSceneArgSyntax, ""},
        {ArgKind::Float, written(W::Number, 0, 1e39), &kScriptArgSyntax, "Door.Open needs a number within a 32-bit float's range"},
        {ArgKind::Float, written(W::String, 0, 0, "x"), &kScriptArgSyntax, "Door.Open needs a number"},
        {ArgKind::Bool, written(W::Bool, 1), &kScriptArgSyntax, ""},
        {ArgKind::Bool, written(W::Int, 1), &kSceneArgSyntax, "Door.Open needs true or false"},
        {ArgKind::String, written(W::Int, 3), &kScriptArgSyntax, "Door.Open needs a string (in quotes)"},
        {ArgKind::String, written(W::Other), &kSceneArgSyntax, "Door.Open needs a string argument"},
        {ArgKind::Object, written(W::String, 0, 0, "Door"), &kSceneArgSyntax, ""},
        {ArgKind::Object, written(W::String, 0, 0, "Door"), &kScriptArgSyntax, "Door.Open needs an object (@Path)"},
        {ArgKind::Object, written(W::Object, 0, 0, "Door"), &kScriptArgSyntax, ""},
        {ArgKind::Object, written(W::Object, 0, 0, "Gate"), &kScriptArgSyntax, "no object at \"Gate\""},
        {ArgKind::Object, written(W::None), &kSceneArgSyntax, ""},  // a binding may pass no object
        {ArgKind::Object, written(W::None), &kScriptArgSyntax, "Door.Open needs an object (@Path)"},
    };
    for (const Case& c : cases) {
        Arg out;
        std::string why;
        bool ok = bindArg(c.want, c.arg, *c.syntax, "Door.Open", find, out, why);
        // An empty reason in the table stands for success, so the result and the message are
        // checked against the same field.
        EXPECT_EQ(ok, c.why[0] == 0) << why;
        EXPECT_EQ(why, c.why);
        if (ok) {
            EXPECT_EQ(out.kind, c.want);
        }
    }
    Arg out;
    std::string why;
    ASSERT_TRUE(bindArg(ArgKind::Object, written(W::Object, 0, 0, "Door"), kScriptArgSyntax, "Door.Open", find, out, why));
    // The path has been resolved to the very object created above, not just accepted.
    EXPECT_EQ(out.object.get(), &door);
    // The lowest finite float is still inside the range and must come through unchanged, so the
    // comparison is exact.
    ASSERT_TRUE(bindArg(ArgKind::Float, written(W::Number, 0, -FLT_MAX), kSceneArgSyntax, "Door.Open", find, out, why));
    EXPECT_EQ(out.f, -FLT_MAX);
}

}  // namespace
