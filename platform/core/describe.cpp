/*
 * Reads JSON values into typed fields and words the errors for those that do not fit. The readers
 * check the JSON kind before storing; readRecordFields matches keys to fields and extends the path
 * in where, so that a message can name its place. Wrong kinds go to ctx.fail, while unknown keys
 * and object paths that lead nowhere go to ctx.report. Code after a fail call takes the check as
 * passed, so fail must not return.
 */
#include "platform/core/describe.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/core/hex_colour.h"

namespace engine {

std::string jsonTypeName(const nlohmann::json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a boolean";
    // Has to come before is_number, which is true for integers too.
    if (j.is_number_integer()) return "an integer";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "an array";
    return "an object";
}

// Edits between two names, a swap of neighbours counting as one ("lable" is one from "label").
static size_t editDistance(std::string_view a, std::string_view b) {
    // Case is ignored, so names differing just in case have distance 0. The casts are needed
    // because tolower is undefined for negative char values.
    auto same = [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); };
    // d[i][j] is the distance between the first i characters of a and the first j of b; row and
    // column 0 are distances from an empty name.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
            // The swap step: for "lable" and "label" the first three letters match, so d[3][3] is
            // 0, and the crossed "le" and "el" make d[5][5] 1 instead of 2.
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1])) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::string closestName(std::string_view word, const std::vector<std::string_view>& declared) {
    // A third of the word's length may differ, but at least one edit: 1 for five letters, 3 for
    // nine. Starting best one above that limit lets the strict comparison below refuse anything
    // further off. On a tie the earlier name stays, and with no near name the result is empty.
    size_t allowed = std::max<size_t>(1, word.size() / 3), best = allowed + 1;
    std::string_view found;
    for (std::string_view name : declared) {
        size_t d = editDistance(word, name);
        if (d < best) best = d, found = name;
    }
    return std::string(found);
}

std::string unknownFieldMessage(std::string_view field, std::string_view owner, const std::vector<std::string_view>& declared) {
    std::string text = "unknown field '" + std::string(field) + "'";
    if (!owner.empty()) text += " of " + std::string(owner);
    std::string near = closestName(field, declared);
    if (!near.empty()) text += "; did you mean '" + near + "'?";
    return text;
}

void FieldCodec<bool>::read(const nlohmann::json& j, bool& out, LoadContext& ctx, const std::string& where) {
    if (!j.is_boolean()) ctx.fail(where, "expected true or false, found " + jsonTypeName(j));
    out = j.get<bool>();
}

void FieldCodec<int32_t>::read(const nlohmann::json& j, int32_t& out, LoadContext& ctx, const std::string& where) {
    if (!j.is_number_integer()) ctx.fail(where, "expected an integer, found " + jsonTypeName(j));
    // Read at 64 bits so that the range is checked before narrowing: 3000000000 is refused instead
    // of wrapping to a negative number.
    auto v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) ctx.fail(where, "integer out of 32-bit range");
    out = static_cast<int32_t>(v);
}

void FieldCodec<float>::read(const nlohmann::json& j, float& out, LoadContext& ctx, const std::string& where) {
    if (!j.is_number()) ctx.fail(where, "expected a number, found " + jsonTypeName(j));
    out = j.get<float>();
}

void FieldCodec<double>::read(const nlohmann::json& j, double& out, LoadContext& ctx, const std::string& where) {
    if (!j.is_number()) ctx.fail(where, "expected a number, found " + jsonTypeName(j));
    out = j.get<double>();
}

void FieldCodec<std::string>::read(const nlohmann::json& j, std::string& out, LoadContext& ctx, const std::string& where) {
    if (!j.is_string()) ctx.fail(where, "expected a string, found " + jsonTypeName(j));
    out = j.get<std::string>();
}

int64_t readEnumNumber(const nlohmann::json& j, LoadContext& ctx, const std::string& where) {
    if (!j.is_number_integer()) ctx.fail(where, "expected an integer enumeration value, found " + jsonTypeName(j));
    // The number is handed back as it is, with no check that the enumeration has such a value.
    return j.get<int64_t>();
}

size_t readArraySize(const nlohmann::json& j, LoadContext& ctx, const std::string& where) {
    if (!j.is_array()) ctx.fail(where, "expected an array, found " + jsonTypeName(j));
    return j.size();
}

// The index must be below the size readArraySize gave, as this const access does no bounds check.
const nlohmann::json& arrayItem(const nlohmann::json& j, size_t index) { return j[index]; }

void FieldCodec<Handle<GameObject>>::read(const nlohmann::json& j, Handle<GameObject>& out, LoadContext& ctx, const std::string& where) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) ctx.fail(where, "expected an object path, found " + jsonTypeName(j));
    std::string path = j.get<std::string>();
    // The lookup waits until the deferred work is run, so a path may name an object that does not
    // exist yet. out and ctx are held by reference and must stay in place until then; a vector
    // holding out must not reallocate. path and where are copied because they may be gone by that
    // time.
    ctx.defer([&out, path, where, &ctx] {
        if (GameObject* o = ctx.findObject(path))
            out = o;
        else
            ctx.report(where, "no object at \"" + path + "\"");
    });
}

std::optional<ComponentPath> readComponentPath(const nlohmann::json& j, LoadContext& ctx, const std::string& where) {
    // A null is a valid "no reference" and gives an empty result, not an error.
    if (j.is_null()) return std::nullopt;
    ComponentPath ref;
    if (j.is_string()) {
        ref.path = j.get<std::string>();
    } else if (j.is_object() && j.contains("path") && j["path"].is_string()) {
        ref.path = j["path"].get<std::string>();
        if (j.contains("index")) {
            // The parser stores non-negative whole numbers as unsigned, so 2 passes while -1 and
            // 1.5 fail. Without an index, ref keeps its default one.
            if (!j["index"].is_number_unsigned()) ctx.fail(where + ".index", "expected a non-negative integer");
            ref.index = j["index"].get<size_t>();
        }
    } else {
        ctx.fail(where, "expected a component reference (object path, or {\"path\", \"index\"}), found " + jsonTypeName(j));
    }
    return ref;
}

// out is untyped, so fields must describe the very type it points to. Fields whose key is absent
// are not touched and keep the value they had.
void readRecordFields(const nlohmann::json& j, void* out, const std::vector<FieldInfo>& fields, LoadContext& ctx,
                      const std::string& where) {
    if (!j.is_object()) ctx.fail(where, "expected an object, found " + jsonTypeName(j));
    for (auto& [key, value] : j.items()) {
        const FieldInfo* f = nullptr;
        for (auto& fi : fields)
            if (fi.name == key) f = &fi;
        if (!f) {
            std::vector<std::string_view> names;
            for (auto& fi : fields) names.push_back(fi.name);
            // Reported and skipped, so the remaining keys are still read and one pass can show
            // several misspelt names.
            ctx.report(where + "." + key, unknownFieldMessage(key, "", names));
            continue;
        }
        f->read(out, value, ctx, where + "." + key);
    }
}

static float num(const nlohmann::json& j, LoadContext& ctx, const std::string& where) {
    if (!j.is_number()) ctx.fail(where, "expected a number, found " + jsonTypeName(j));
    return j.get<float>();
}

void FieldCodec<Vec2>::read(const nlohmann::json& j, Vec2& out, LoadContext& ctx, const std::string& where) {
    if (j.is_array() && j.size() == 2) {
        out = {num(j[0], ctx, where + "[0]"), num(j[1], ctx, where + "[1]")};
    } else if (j.is_object() && j.contains("x") && j.contains("y")) {
        out = {num(j["x"], ctx, where + ".x"), num(j["y"], ctx, where + ".y")};
    } else {
        ctx.fail(where, "expected [x, y], found " + jsonTypeName(j));
    }
}

void FieldCodec<Vec3>::read(const nlohmann::json& j, Vec3& out, LoadContext& ctx, const std::string& where) {
    if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
        // The third number may be left out: [3, 4] becomes (3, 4, 0).
        out = {num(j[0], ctx, where + "[0]"), num(j[1], ctx, where + "[1]"), j.size() == 3 ? num(j[2], ctx, where + "[2]") : 0.0f};
    } else {
        ctx.fail(where, "expected [x, y, z], found " + jsonTypeName(j));
    }
}

// "#rrggbb", "#rrggbbaa" or [r, g, b, a] with components from 0 to 1.
void FieldCodec<Color>::read(const nlohmann::json& j, Color& out, LoadContext& ctx, const std::string& where) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (std::optional<Color> c = colorFromHex(s)) {
            out = *c;
            return;
        }
        // A string that is not a hex colour fails here with its text quoted, which the general
        // message at the end would not show.
        ctx.fail(where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Three numbers give an opaque colour, since alpha falls back to 1.
        out = {num(j[0], ctx, where + "[0]"), num(j[1], ctx, where + "[1]"), num(j[2], ctx, where + "[2]"),
               j.size() == 4 ? num(j[3], ctx, where + "[3]") : 1.0f};
        return;
    }
    ctx.fail(where, "expected a colour, found " + jsonTypeName(j));
}

}  // namespace engine
