/*
 * Turns the parsed JSON of a scene into a list of root game objects that the caller receives and
 * owns. Each object is read by one recursive walk that first follows its chain of prefabs, then
 * merges their texts from the innermost outwards, then applies the "set" entries of the instances
 * around it. A shared context holds which file is being read and which object "." means, so that
 * setting has to be made before a value is read or a message is written. References between
 * objects wait until the last root exists; after them come the bindings of the prefabs, then those
 * of the scene. A reported problem is recorded and reading goes on, while the code after a call to
 * fail counts on it not returning.
 */
#include <algorithm>
#include <cctype>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/operation_args.h"
#include "platform/core/read_file.h"
#include "platform/scene/scene_manager.h"

// Reads scene files, and the prefab files their objects instance, into a
// detached object tree. docs/scenes.md is the format; the notes here are about
// how the reading keeps every message pointing at the text that caused it.

namespace engine {

namespace {

using nlohmann::json;

// "prefab" and "set" are missing here because they are accepted just on a layer that has "prefab".
// parseOverride keeps its own list of the keys a "set" entry may name, so a new key usually has to
// be added there as well.
const char* const kObjectKeys[] = {"name",  "tag",  "active",     "survive",  "position", "rotation",
                                   "scale", "rect", "components", "children", "comment"};
// The order matters: readRect applies the keys of a rectangle in this order, so "anchor" has to
// stay behind "anchorMin" and "anchorMax".
const char* const kRectKeys[] = {"anchorMin", "anchorMax", "anchor", "pivot", "size", "safeArea"};

// The views point at the string literals, not at the array, so the result stays valid when the
// argument is a temporary braced list, as in parseOverride.
template <size_t N>
std::vector<std::string_view> namesOf(const char* const (&a)[N]) {
    return {std::begin(a), std::end(a)};
}

std::string inQuotes(std::string_view s) { return "'" + std::string(s) + "'"; }

// With "sise" as a rect key this gives "unknown rect key 'sise'; did you mean 'size'?" if
// closestName picks "size". When it returns an empty string, the suggestion is left out.
std::string unknownName(std::string_view what, std::string_view name, const std::vector<std::string_view>& declared) {
    std::string text = "unknown " + std::string(what) + " " + inQuotes(name);
    std::string near = closestName(name, declared);
    if (!near.empty()) text += "; did you mean " + inQuotes(near) + "?";
    return text;
}

// A place in a file as a chain of steps up to the file's top, spelled out only
// when a message needs it: a tree a thousand levels deep costs no text per level.
// Every field read is handed its place, so a step, once spelled out, keeps its
// text: the fields of one component spell out the path to it once, not each.
struct Where {
    // Member adds ".key", Index adds "[3]" and Key adds a quoted key in brackets, for "set"
    // entries whose own text holds dots and colons. Spelled stands for a whole path, and Top adds
    // nothing.
    enum Kind { Top, Member, Index, Key, Spelled };
    // Borrowed: the parent has to outlive this step and stay at its address. That is why the
    // reader keeps its places in deques and behind unique_ptr, not directly in vectors.
    const Where* up = nullptr;
    Kind kind = Top;
    // A view of a literal, of a key inside the JSON or of an Override's text, whichever the step
    // was made from; that text has to outlive the step.
    std::string_view key;
    size_t index = 0;
    mutable std::optional<std::string> spelled_ = std::nullopt;

    // The new step points at this object, so a step made from a temporary is good until the end of
    // the full expression, as in where.member("type").str().
    Where member(std::string_view k) const { return {this, Member, k, 0}; }
    Where at(size_t i) const { return {this, Index, {}, i}; }
    Where entry(std::string_view k) const { return {this, Key, k, 0}; }
    // A place already spelled out, as the start of a chain.
    static Where spelledOut(const std::string& text) { return {nullptr, Spelled, text, 0}; }

    std::string str() const {
        const std::string& out = text();
        return out.empty() ? "(top)" : out;
    }

private:
    // Climbs until it meets a step that is already spelled or the top, then appends on the way
    // back. For objects, 3, components, 0 it yields "objects", "objects[3]",
    // "objects[3].components" and "objects[3].components[0]"; the first member gets no dot because
    // the text before it is empty.
    const std::string& text() const {
        if (spelled_) return *spelled_;
        std::string out;
        if (kind == Spelled) {
            out = std::string(key);
        } else if (kind != Top) {
            if (up) out = up->text();
            if (kind == Member) {
                if (!out.empty()) out += '.';
                out += key;
            } else if (kind == Index) {
                out += '[';
                out += std::to_string(index);
                out += ']';
            } else {
                out += "[\"";
                out += key;
                out += "\"]";
            }
        }
        return spelled_.emplace(std::move(out));
    }
};

// The file a piece of text comes from. A prefab's text is named with the chain of
// instances that brought it in: "prefabs/ui/Button.json (instance at scenes/GamePlay.json: objects[3])".
struct Origin {
    std::string file;
    const Origin* by = nullptr;  // the file holding the instance, null for the scene itself
    std::string at;              // the instance's place in `by`
    mutable std::string spelled;

    // Follows the instances outwards. A Button inside a Card that the scene places reads
    // "prefabs/Button.json (instance at prefabs/Card.json: object.children[0], at
    // scenes/Main.json: objects[2])". The text is kept, so the returned reference lives as long as
    // the Origin does.
    const std::string& text() const {
        if (spelled.empty()) {
            spelled = file;
            if (by) {
                spelled += " (instance at ";
                for (const Origin* o = this; o->by; o = o->by) spelled += (o == this ? "" : ", at ") + o->by->file + ": " + o->at;
                spelled += ")";
            }
        }
        return spelled;
    }
};

struct PrefabFile {
    json text;
};

// The context handed to each field codec. Its origin and "." are one shared setting, not
// arguments, so code that moves to text from another file or instance has to call readingFrom
// first, or messages and relative paths go to the wrong place.
class SceneContext final : public LoadContext {
public:
    SceneContext(Engine& engine, const Origin& scene, SceneLoadReport& report, std::vector<std::unique_ptr<GameObject>>& roots)
        : engine_(engine), origin_(&scene), report_(report), roots_(roots) {}

    const std::string& fileName() const override { return origin_->text(); }
    void report(const std::string& where, const std::string& message) override {
        report_.problems.push_back(origin_->text() + ": " + where + ": " + message);
    }
    AssetCache& assets() override { return engine_.assets(); }
    // A reference is resolved once every object exists, but read as the text it came from.
    void defer(std::function<void()> resolve) override { deferred_.push_back({std::move(resolve), origin_, dot_}); }

    // "." and "./A/B" start at the instance whose text is being read; other paths
    // start at the scene root: the new scene first, then objects that survived the previous one.
    GameObject* findObject(const std::string& path) override {
        // For "." the rest is the empty path, for "./A/B" it is "A/B". Text that belongs to no
        // instance has no dot object, so both forms find nothing there.
        if (path == "." || path.rfind("./", 0) == 0)
            return dot_ ? dot_->findDescendant(std::string_view(path).substr(path.size() > 1 ? 2 : 1)) : nullptr;
        if (path.empty()) return nullptr;
        size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        // Roots may share a name. For "UI/Score" a root "UI" without a "Score" below it is passed
        // over and the next "UI" is tried; for plain "UI" the first one wins.
        for (auto& r : roots_)
            if (r->name() == first) {
                if (slash == std::string::npos) return r.get();
                if (GameObject* f = r->findDescendant(std::string_view(path).substr(slash + 1))) return f;
            }
        // An object the engine already holds counts just when it or one of its ancestors is marked
        // to survive a scene load.
        GameObject* old = engine_.find(path);
        return old && survivorAncestor(*old) ? old : nullptr;
    }

    // Each entry gets back the file and the "." it was deferred with. A resolve may not defer
    // again, since growing the vector would invalidate this loop. The reading position is left at
    // the last entry, so whoever reads next has to set it.
    void runDeferred() {
        for (auto& d : deferred_) {
            origin_ = d.origin;
            dot_ = d.dot;
            d.resolve();
        }
        deferred_.clear();
    }

    // What the text being read is: its file and the instance "." means.
    void readingFrom(const Origin* origin, GameObject* dot) {
        origin_ = origin;
        dot_ = dot;
    }
    const Origin* origin() const { return origin_; }
    GameObject* dot() const { return dot_; }

    Engine& engine() { return engine_; }

    // Prefab files are read once per load, however often they are instanced.
    const PrefabFile& prefab(const std::string& name, const std::string& where, const Origin& instanced) {
        // The map holds the files by pointer and drops none during the load, so the JSON pointers
        // that layers, sources and bindings take into a file stay valid while later prefabs are
        // added.
        auto found = prefabs_.find(name);
        if (found != prefabs_.end()) return *found->second;
        // A name below prefabs/ and nothing else: no way up, no absolute path, no byte that would cut the file name short.
        bool ok = !name.empty() && name.front() != '/' && name.find("..") == std::string::npos &&
                  std::all_of(name.begin(), name.end(), [](char c) {
                      // The cast is needed because isalnum is undefined for negative char values.
                      // A zero byte does not match either test: the string_view's length leaves
                      // out the literal's terminator.
                      return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("_-/. ").find(c) != std::string_view::npos;
                  });
        // Dumping the name as JSON quotes it and escapes control characters, so an odd name stays
        // readable in the message.
        if (!ok) fail(where, json(name).dump() + " is not a prefab name (a file under prefabs/, without .json)");
        std::string file = "prefabs/" + name + ".json";
        std::string text;
        const FileRead r = readRegularFile(engine_.dataPath(file), text, kMaxSceneFileBytes);
        // Told apart from the other failures because the file does exist, and a message that it
        // cannot be opened would mislead.
        if (r == FileRead::TooLarge)
            fail(where, file + " is larger than a prefab file may be (" + std::to_string(kMaxSceneFileBytes >> 20) + " MB)");
        if (r != FileRead::Ok) {
            // The directory is walked just on this failing path, to find a name to suggest.
            std::string near = closestName(name, prefabNames());
            fail(where, "no prefab " + inQuotes(name) + " (" + file + " cannot be opened)" +
                            (near.empty() ? "" : "; did you mean " + inQuotes(near) + "?"));
        }
        auto loaded = std::make_unique<PrefabFile>();
        // Parse errors are named by the instance that first asked for the file. It enters the
        // cache after parsing, so text that failed to parse is not kept.
        loaded->text = parseSceneText(text, instanced.text());
        return *prefabs_.emplace(name, std::move(loaded)).first->second;
    }

private:
    // Returns views into knownPrefabs_, so they are good until that vector changes.
    std::vector<std::string_view> prefabNames() {
        namespace fs = std::filesystem;
        // Errors go into ec and not into an exception: with no prefabs directory the list is empty
        // and the caller can still give its own message. The loop calls increment(ec) for the same
        // reason, as ++ would throw.
        std::error_code ec;
        fs::path root = engine_.dataPath("prefabs");
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->path().extension() == ".json") {
                // Gives the name as an instance writes it: prefabs/ui/Button.json becomes
                // "ui/Button", with forward slashes on every platform.
                std::string rel = fs::relative(it->path(), root, ec).replace_extension().generic_string();
                knownPrefabs_.push_back(rel);
            }
        // Built after the last push_back, because growing the vector moves the strings the views
        // would point into.
        return {knownPrefabs_.begin(), knownPrefabs_.end()};
    }
    // The object itself counts as its own first ancestor.
    static bool survivorAncestor(GameObject& o) {
        for (GameObject* p = &o; p; p = p->parent())
            if (p->surviveSceneLoad()) return true;
        return false;
    }
    struct Deferred {
        std::function<void()> resolve;
        const Origin* origin;
        GameObject* dot;
    };
    Engine& engine_;
    const Origin* origin_;
    // Null while the text being read belongs to no instance.
    GameObject* dot_ = nullptr;
    SceneLoadReport& report_;
    // The list instantiateScene is still filling. While an object is being read, its own root and
    // later ones are not in it yet, which is why references are deferred.
    std::vector<std::unique_ptr<GameObject>>& roots_;
    std::vector<Deferred> deferred_;
    std::map<std::string, std::unique_ptr<PrefabFile>> prefabs_;
    std::vector<std::string> knownPrefabs_;
};

// One piece of written text and where it was written.
struct Source {
    const json* value = nullptr;
    const Origin* origin = nullptr;
    GameObject* dot = nullptr;
    const Where* where = nullptr;          // either a place in the tree being walked...
    const std::string* spelled = nullptr;  // ...or one spelled out in advance (a "set" entry)
    std::string place() const { return spelled ? *spelled : where->str(); }
};

// One entry of an instance's "set": "Card/Title:Text.text", "Fill:rect.size", "Image.sprite", "active".
struct Override {
    // Filled by parseOverride: either key is set, or type, index and field are.
    std::string object;  // below the instance root, "" for the root
    std::string key;     // an object key ("rect.size" for one key of the rectangle), or empty for a component field
    std::string type;
    size_t index = 0;
    std::string field;  // a declared field, or "enabled"
    const json* value = nullptr;
    // Spelled out at once, because the chain of places it comes from ends with openScope while the
    // entry lives until its scope is closed.
    std::string where;
    // Two flags so that closeScope can tell a path that matched no object from an object that
    // lacks the named component.
    bool objectFound = false, applied = false;
};

// An instance being read: its "set" entries, and where its root sits on the walk.
struct Scope {
    std::string prefab;
    const Origin* origin = nullptr;  // the file that wrote the instance
    // Null until readObject has built the instance's root object, though the entries are already
    // being matched before that.
    GameObject* root = nullptr;
    // The index of the instance root's name in Reader::names_; the names after it form the path
    // below the root.
    size_t depth = 0;
    std::vector<Override> overrides;
    std::vector<std::string> seen;  // object paths below the root, for suggestions
};

// A layer of an object's description: the instance as written, then the prefab's root it instances, and so on.
struct Layer {
    const json* j;
    const Origin* origin;
    const Where* where;
};

// Depths 0 to 99 are read and an object at depth 100 is refused, which bounds the recursion of
// readObject. Children inside prefabs count too, while following the prefab of one object adds no
// depth.
constexpr size_t kMaxDepth = 100;

// scopes_, names_ and prefabChain_ are stacks for the object being read and its ancestors, cut
// back before readObject returns. prefabBindings_ and ownedOrigins_ grow until the load ends,
// because bindings and deferred references use them after the walk.
class Reader {
public:
    Reader(SceneContext& ctx) : ctx_(ctx) {}

    // Builds one object with everything below it. It takes "." from the context, so the caller
    // sets that first, and it puts both the file and "." back before returning.
    std::unique_ptr<GameObject> readObject(const json& j, const Origin* origin, const Where& where, size_t depth) {
        ctx_.readingFrom(origin, ctx_.dot());
        if (depth >= kMaxDepth) ctx_.fail(where.str(), "objects nest more than " + std::to_string(kMaxDepth) + " levels deep");

        // The layers, outermost first: the text here, then each prefab it instances.
        std::vector<Layer> layers;
        // Held by pointer because layers and nested places keep raw pointers to these while the
        // vectors grow.
        std::vector<std::unique_ptr<Origin>> origins;
        std::vector<std::unique_ptr<Where>> tops;
        // The sizes on entry mark what this object adds: scopes and prefab names are cut back to
        // them at the end, and new scopes and bindings receive the finished object from them on.
        size_t scopesBefore = scopes_.size();
        size_t prefabsBefore = prefabChain_.size();
        size_t bindingsBefore = prefabBindings_.size();
        const json* at = &j;
        const Origin* from = origin;
        const Where* w = &where;
        // Goes from text to text until one has no "prefab". An object that instances A, whose root
        // instances B, gives three layers (the text here, A's root, B's root) and opens two
        // scopes, one for each "prefab" met.
        for (;;) {
            ctx_.readingFrom(from, ctx_.dot());
            if (!at->is_object()) ctx_.fail(w->str(), "expected an object, found " + jsonTypeName(*at));
            layers.push_back({at, from, w});
            if (!at->contains("prefab")) break;
            const json& p = (*at)["prefab"];
            Where pw = w->member("prefab");
            if (!p.is_string()) ctx_.fail(pw.str(), "expected a prefab name, found " + jsonTypeName(p));
            std::string name = p.get<std::string>();
            // The chain also holds the prefabs of the enclosing objects, so A with a child that
            // instances A is caught as well as A > B > A. Siblings may repeat a prefab because the
            // chain is cut back after each object.
            if (std::find(prefabChain_.begin(), prefabChain_.end(), name) != prefabChain_.end()) {
                std::string chain;
                for (auto& n : prefabChain_) chain += n + " > ";
                ctx_.fail(pw.str(), "prefab " + inQuotes(name) + " instances itself (" + chain + name + ")");
            }
            prefabChain_.push_back(name);
            // Opened before this object's name is pushed, since the scope takes the current size
            // of names_ as the root's position. Outer instances come first in scopes_, which the
            // walks from back to front depend on.
            openScope(*at, name, from, *w);
            origins.push_back(std::make_unique<Origin>(Origin{"prefabs/" + name + ".json", from, w->str(), {}}));
            const PrefabFile& file = ctx_.prefab(name, pw.str(), *origins.back());
            from = origins.back().get();
            tops.push_back(std::make_unique<Where>());
            // From here on messages have to name the prefab file and no longer the text that
            // instances it.
            ctx_.readingFrom(from, ctx_.dot());
            checkPrefabFile(file.text);
            at = &file.text["object"];
            // This step points at the top pushed just before it, so both are kept for as long as
            // the layers are used.
            tops.push_back(std::make_unique<Where>(tops.back()->member("object")));
            w = tops.back().get();
            // The object does not exist yet; its pointer is filled in once it is built.
            if (file.text.contains("bindings")) prefabBindings_.push_back({&file.text["bindings"], from, nullptr});
        }
        bool instance = layers.size() > 1;

        // Keys of the object, the innermost layer first, so the outer ones win; then the "set" entries.
        std::map<std::string, Source> keys;
        // A deque because each Source keeps a pointer to its place, and push_back on a deque
        // leaves the elements where they are.
        std::deque<Where> keyPlaces;
        for (auto l = layers.rbegin(); l != layers.rend(); ++l) {
            ctx_.readingFrom(l->origin, ctx_.dot());
            // Decided for each layer: "set" beside "prefab" is fine, while "set" on an object
            // without "prefab" is reported as unknown.
            bool isInstance = l->j->contains("prefab");
            for (auto& [key, value] : l->j->items()) {
                bool known = std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) != std::end(kObjectKeys) ||
                             (isInstance && (key == "prefab" || key == "set"));
                if (!known) {
                    keyPlaces.push_back(l->where->member(key));
                    auto names = namesOf(kObjectKeys);
                    if (isInstance) names.insert(names.end(), {"prefab", "set"});
                    ctx_.report(keyPlaces.back().str(), unknownName("object key", key, names));
                    continue;
                }
                // These do not simply replace one another: the two lists are appended and
                // rectangles are merged key by key further down, while "prefab" and "set" were
                // used when the layers were gathered.
                if (key == "components" || key == "children" || key == "prefab" || key == "set" || key == "comment" || key == "rect")
                    continue;
                keyPlaces.push_back(l->where->member(key));
                // A later layer overwrites an earlier one: with "tag" "a" in the prefab and "b" on
                // the instance, "b" with its own place and file remains.
                keys[key] = {&value, l->origin, nullptr, &keyPlaces.back()};
            }
        }
        // The name as the files write it, before any "set": the name "set" entries find the object by.
        auto named = keys.find("name");
        // With no name in any layer, the innermost text is blamed, the one that describes the
        // object itself.
        if (named == keys.end()) {
            ctx_.readingFrom(layers.back().origin, ctx_.dot());
            ctx_.fail(layers.back().where->member("name").str(), "every object has a name (a string)");
        }
        ctx_.readingFrom(named->second.origin, ctx_.dot());
        if (!named->second.value->is_string()) ctx_.fail(named->second.place(), "every object has a name (a string)");
        // Pushed before the scopes are matched, because relativePath reads it. A "set" that
        // renames the object does not change this entry, so paths of other entries through it keep
        // working.
        names_.push_back(named->second.value->get<std::string>());
        std::vector<std::pair<std::string, Source>> rectSet;
        // Components and children: the innermost prefab's first, each instance's own appended after,
        // then those a "set" adds below an instance (innermost instance first).
        struct List {
            const json* array;
            const Origin* origin;
            size_t scope;  // the instance whose "set" adds them ("." in their text), or npos
            Where where;
        };
        const size_t none = std::string::npos;
        // Deques again: the place of each element points at the place stored in its list.
        std::deque<List> componentLists, childLists;
        for (auto l = layers.rbegin(); l != layers.rend(); ++l) {
            if (l->j->contains("components"))
                componentLists.push_back({&(*l->j)["components"], l->origin, none, l->where->member("components")});
            if (l->j->contains("children")) childLists.push_back({&(*l->j)["children"], l->origin, none, l->where->member("children")});
        }
        // Visits all open instances and not just this object's own, since an outer one may reach
        // far down. The outermost comes last and so has the final word.
        for (size_t s = scopes_.size(); s-- > 0;) {
            Scope& scope = scopes_[s];
            std::string below = relativePath(scope);
            if (!below.empty()) scope.seen.push_back(below);
            for (Override& o : scope.overrides) {
                // There is no stop at the first match, so siblings with the same name each get the
                // entry.
                if (o.object != below) continue;
                o.objectFound = true;
                // A component field waits for readComponent, which marks it applied when it meets
                // that component.
                if (o.key.empty()) continue;
                o.applied = true;
                // The root is still null for the scopes this object opened itself. The key readers
                // below therefore pass their own "." and the lists keep the scope's index, to look
                // the root up once it is set.
                Source src{o.value, scope.origin, scope.root, nullptr, &o.where};
                // The place views the text of o.where. Reading children may grow scopes_, but
                // moving a Scope hands over its vector's buffer, so the entries and their text
                // stay where they are.
                if (o.key == "components" || o.key == "children")
                    (o.key == "components" ? componentLists : childLists).push_back({o.value, scope.origin, s, Where::spelledOut(o.where)});
                else if (o.key.rfind("rect", 0) == 0)
                    rectSet.push_back({o.key, src});
                else
                    keys[o.key] = src;
            }
        }

        const Source& nameSrc = keys["name"];
        ctx_.readingFrom(nameSrc.origin, ctx_.dot());
        // Checked a second time because a "set" may have replaced the value that was tested above.
        if (!nameSrc.value->is_string()) ctx_.fail(nameSrc.place(), "every object has a name (a string)");
        std::string name = nameSrc.value->get<std::string>();
        // The slash separates the steps of an object path, so a name holding one could not be told
        // from two levels.
        if (name.find('/') != std::string::npos) ctx_.fail(nameSrc.place(), "object names may not contain '/'");
        auto o = std::make_unique<GameObject>(ctx_.engine(), name);
        GameObject* outerDot = ctx_.dot();
        // For an instance "." is the new object, also for the keys, components and children
        // written directly on the instance; a plain object keeps the "." of the text around it.
        GameObject* dot = instance ? o.get() : outerDot;
        // One object closes the whole chain: with two prefab layers, both scopes and the bindings
        // of both files get the same root.
        for (size_t s = scopesBefore; s < scopes_.size(); ++s) scopes_[s].root = o.get();
        for (size_t b = bindingsBefore; b < prefabBindings_.size(); ++b) prefabBindings_[b].root = o.get();

        // A key that no layer or "set" gives leaves out untouched, so the value it held before the
        // call is the default.
        auto read = [&](const char* key, auto& out) {
            auto it = keys.find(key);
            if (it == keys.end()) return false;
            ctx_.readingFrom(it->second.origin, dot);
            FieldCodec<std::remove_cvref_t<decltype(out)>>::read(*it->second.value, out, ctx_, it->second.place());
            return true;
        };
        std::string tag;
        read("tag", tag);
        o->setTag(tag);
        bool active = true, survive = false;
        read("active", active);
        read("survive", survive);
        o->setActive(active);
        o->setSurviveSceneLoad(survive);
        read("position", o->transform.localPosition);
        read("rotation", o->transform.localRotation);
        // A single number scales x and y and leaves z at 1, so 0.5 gives (0.5, 0.5, 1). An array
        // of two gets z = 1 after the codec has run, whatever the codec left there.
        if (auto it = keys.find("scale"); it != keys.end()) {
            const json& s = *it->second.value;
            ctx_.readingFrom(it->second.origin, dot);
            if (s.is_number())
                o->transform.localScale = {s.get<float>(), s.get<float>(), 1};
            else
                FieldCodec<Vec3>::read(s, o->transform.localScale, ctx_, it->second.place());
            if (s.is_array() && s.size() == 2) o->transform.localScale.z = 1;
        }
        readRect(*o, layers, rectSet, dot);

        // Counts each type over all the lists together. If the prefab brings one Image and the
        // instance adds another, the added one is "Image#1" in a "set" entry.
        std::map<std::string, size_t> ofType;
        for (const List& l : componentLists) {
            GameObject* at = l.scope == none ? dot : scopes_[l.scope].root;
            ctx_.readingFrom(l.origin, at);
            if (!l.array->is_array()) ctx_.fail(l.where.str(), "expected an array");
            for (size_t i = 0; i < l.array->size(); ++i) {
                Where ci = l.where.at(i);
                readComponent(*o, (*l.array)[i], {&(*l.array)[i], l.origin, at, &ci}, ofType);
            }
        }
        for (const List& l : childLists) {
            GameObject* at = l.scope == none ? dot : scopes_[l.scope].root;
            ctx_.readingFrom(l.origin, at);
            if (!l.array->is_array()) ctx_.fail(l.where.str(), "expected an array");
            for (size_t i = 0; i < l.array->size(); ++i) {
                Where ci = l.where.at(i);
                // Set before each child, because readObject takes the "." it passes on from the
                // context.
                ctx_.readingFrom(l.origin, at);
                o->addChild(readObject((*l.array)[i], l.origin, ci, depth + 1));
            }
        }

        names_.pop_back();
        // The whole subtree has been read by now, so an entry still not applied has missed its
        // target.
        for (size_t s = scopes_.size(); s-- > scopesBefore;) closeScope(scopes_[s]);
        scopes_.resize(scopesBefore);
        prefabChain_.resize(prefabsBefore);
        // Deferred references and prefab bindings still point at these, so they are kept until the
        // reader goes. Moving the unique_ptrs leaves the Origins at their addresses.
        ownedOrigins_.insert(ownedOrigins_.end(), std::make_move_iterator(origins.begin()), std::make_move_iterator(origins.end()));
        ctx_.readingFrom(origin, outerDot);
        return o;
    }

    // Bindings of the prefab files instanced, in the order they were met; "." is each instance.
    void readPrefabBindings(const std::function<void(const json&, const Where&)>& readBinding) {
        // To be called after the walk, when each recorded root is set and objects anywhere in the
        // scene can be found.
        for (auto& pb : prefabBindings_) {
            ctx_.readingFrom(pb.origin, pb.root);
            Where top;
            Where bw = top.member("bindings");
            if (!pb.bindings->is_array()) ctx_.fail(bw.str(), "expected an array");
            for (size_t i = 0; i < pb.bindings->size(); ++i) {
                Where bi = bw.at(i);
                ctx_.readingFrom(pb.origin, pb.root);
                readBinding((*pb.bindings)[i], bi);
            }
        }
    }

private:
    struct PrefabBindings {
        const json* bindings;
        const Origin* origin;
        GameObject* root;  // the instance, once it exists
    };

    // Runs for each instance, so an unknown key is reported with each place that uses the prefab.
    // A missing "object" ends here because readObject then indexes it directly, which is undefined
    // on a const json without that key.
    void checkPrefabFile(const json& file) {
        Where top;
        if (!file.is_object()) ctx_.fail(top.str(), "expected a prefab: an object with \"object\"");
        for (auto& [key, value] : file.items())
            if (key != "object" && key != "bindings" && key != "comment")
                ctx_.report(top.member(key).str(), unknownName("prefab key", key, {"object", "bindings", "comment"}));
        if (!file.contains("object") || !file["object"].is_object()) ctx_.fail("object", "a prefab holds one object under \"object\"");
    }

    // With names_ as Root, Card, Title, a scope of depth 0 yields "Card/Title", one of depth 1
    // yields "Title" and one of depth 2 yields "", its own root.
    std::string relativePath(const Scope& scope) const {
        std::string out;
        for (size_t i = scope.depth + 1; i < names_.size(); ++i) out += (out.empty() ? "" : "/") + names_[i];
        return out;
    }

    // Pushes a scope even without a "set", because the scope also carries the instance's root.
    void openScope(const json& instance, const std::string& prefab, const Origin* origin, const Where& where) {
        Scope scope;
        scope.prefab = prefab;
        scope.origin = origin;
        scope.depth = names_.size();  // where the instance root's name goes on the walk
        if (instance.contains("set")) {
            const json& set = instance["set"];
            Where sw = where.member("set");
            if (!set.is_object()) ctx_.fail(sw.str(), "expected an object of \"path:Type.field\": value entries");
            for (auto& [key, value] : set.items()) {
                Override o;
                o.value = &value;
                o.where = sw.entry(key).str();
                // A malformed entry has been reported by then and is dropped, so closeScope does
                // not complain about it again.
                if (parseOverride(key, o)) scope.overrides.push_back(std::move(o));
            }
        }
        scopes_.push_back(std::move(scope));
    }

    // "Card/Title:Text#1.text" becomes object "Card/Title", type "Text", index 1 and field "text".
    // "Fill:rect.size" becomes object "Fill" and key "rect.size", and "active" has no object part,
    // so it means the root. Returns false after reporting.
    bool parseOverride(const std::string& text, Override& o) {
        // The last colon splits, so object names in the path may contain colons themselves.
        size_t colon = text.rfind(':');
        std::string target = text;
        if (colon != std::string::npos) {
            o.object = text.substr(0, colon);
            target = text.substr(colon + 1);
        }
        std::string head = target.substr(0, target.find('.'));
        auto objectKeys = namesOf({"name", "tag", "active", "survive", "position", "rotation", "scale", "rect", "components", "children"});
        if (std::find(objectKeys.begin(), objectKeys.end(), head) != objectKeys.end()) {
            o.key = target;
            if (head == "rect" && target != "rect") {
                // Skips the five characters of "rect.", which must be there: the part before the
                // first dot is "rect" and the text is longer.
                std::string sub = target.substr(5);
                if (std::find(std::begin(kRectKeys), std::end(kRectKeys), sub) == std::end(kRectKeys)) {
                    ctx_.report(o.where, unknownName("rect key", sub, namesOf(kRectKeys)));
                    return false;
                }
            } else if (target != head) {
                ctx_.report(o.where, "an object key takes no member: write " + inQuotes(head));
                return false;
            }
            return true;
        }
        size_t dot = target.find('.');
        // Refuses text with no dot, as well as ".text" and "Text.", which lack a type or a field.
        if (dot == std::string::npos || dot == 0 || dot + 1 == target.size()) {
            ctx_.report(o.where, "expected \"path:Type.field\" or an object key; " + unknownName("object key", target, objectKeys));
            return false;
        }
        o.type = target.substr(0, dot);
        o.field = target.substr(dot + 1);
        size_t hash = o.type.find('#');
        if (hash != std::string::npos) {
            try {
                // stoul throws both when no number is found and when it is too large; either way
                // the entry is reported and dropped.
                o.index = std::stoul(o.type.substr(hash + 1));
            } catch (...) {
                ctx_.report(o.where, "expected Type#n with n a number");
                return false;
            }
            o.type = o.type.substr(0, hash);
        }
        // Checked here and not at the match, so a misspelled type is reported as unknown and not
        // as a component the object lacks.
        const TypeInfo* info = ctx_.engine().registry().find(o.type);
        if (!info) {
            ctx_.report(o.where, unknownName("component type", o.type, typeNames()));
            return false;
        }
        if (o.field != "enabled" && !info->findField(o.field)) {
            std::vector<std::string_view> names{"enabled"};
            for (auto& f : info->fields) names.push_back(f.name);
            ctx_.report(o.where, unknownFieldMessage(o.field, o.type, names));
            return false;
        }
        return true;
    }

    // An entry that found nothing is a mistake in the instance: say what it missed.
    void closeScope(Scope& scope) {
        for (Override& o : scope.overrides) {
            if (o.applied) continue;
            // The entry stands in the file that wrote the instance, which is where the message has
            // to point.
            ctx_.readingFrom(scope.origin, nullptr);
            if (!o.objectFound) {
                std::vector<std::string_view> names(scope.seen.begin(), scope.seen.end());
                ctx_.report(
                    o.where,
                    "no object " + inQuotes(o.object) + " in prefab " + inQuotes(scope.prefab) +
                        (closestName(o.object, names).empty() ? "" : "; did you mean " + inQuotes(closestName(o.object, names)) + "?"));
            } else {
                // Index 0 is written without a number, so the messages read "Text" for the first
                // and "Text#2" for the third.
                std::string which = o.type + (o.index ? "#" + std::to_string(o.index) : "");
                ctx_.report(o.where, inQuotes(o.object.empty() ? scope.prefab : o.object) + " has no " + which + " component");
            }
        }
    }

    std::vector<std::string_view> typeNames() {
        std::vector<std::string_view> names;
        for (auto& [n, info] : ctx_.engine().registry().all()) names.push_back(n);
        return names;
    }

    // Merges key by key into one rectangle that starts from the defaults. If the prefab gives
    // "anchor" and "size" and the instance just "size", the prefab's anchor stays.
    void readRect(GameObject& o, const std::vector<Layer>& layers, const std::vector<std::pair<std::string, Source>>& set,
                  GameObject* dot) {
        // Stays false when no layer and no "set" mentions a rectangle, and then the object's rect
        // is left alone.
        bool any = !set.empty();
        RectTransform rt;
        auto readKey = [&](const json& value, const std::string& key, const std::string& place) {
            if (key == "anchorMin") FieldCodec<Vec2>::read(value, rt.anchorMin, ctx_, place);
            if (key == "anchorMax") FieldCodec<Vec2>::read(value, rt.anchorMax, ctx_, place);
            // Puts both corners on the same point, so [0.5, 0.5] gives an anchorMin and anchorMax
            // of (0.5, 0.5).
            if (key == "anchor") {
                FieldCodec<Vec2>::read(value, rt.anchorMin, ctx_, place);
                rt.anchorMax = rt.anchorMin;
            }
            if (key == "pivot") FieldCodec<Vec2>::read(value, rt.pivot, ctx_, place);
            if (key == "size") FieldCodec<Vec2>::read(value, rt.sizeDelta, ctx_, place);
            if (key == "safeArea") FieldCodec<bool>::read(value, rt.safeArea, ctx_, place);
        };
        // One rectangle's keys in a fixed order, so "anchor" wins over "anchorMin" written beside it.
        auto readRectObject = [&](const json& r, const std::function<std::string(const std::string&)>& place, const std::string& whole) {
            if (!r.is_object()) ctx_.fail(whole, "expected an object with anchorMin, anchorMax, pivot, size");
            for (const char* key : kRectKeys)
                if (r.contains(key)) readKey(r[key], key, place(key));
            for (auto& [key, value] : r.items())
                if (std::find(std::begin(kRectKeys), std::end(kRectKeys), key) == std::end(kRectKeys))
                    ctx_.report(place(key), unknownName("rect key", key, namesOf(kRectKeys)));
        };
        for (auto l = layers.rbegin(); l != layers.rend(); ++l) {
            if (!l->j->contains("rect")) continue;
            any = true;
            ctx_.readingFrom(l->origin, dot);
            Where rw = l->where->member("rect");
            readRectObject((*l->j)["rect"], [&](const std::string& k) { return rw.member(k).str(); }, rw.str());
        }
        for (auto& entry : set) {
            const std::string& key = entry.first;
            const Source& src = entry.second;  // named, not a structured binding: clang 14 cannot capture those
            ctx_.readingFrom(src.origin, dot);
            if (key == "rect")
                readRectObject(
                    *src.value, [&from = src](const std::string& k) { return from.place() + "." + k; }, src.place());
            else
                readKey(*src.value, key.substr(5), src.place());
        }
        if (any) o.rect = rt;
    }

    void readComponent(GameObject& o, const json& j, const Source& at, std::map<std::string, size_t>& ofType) {
        ctx_.readingFrom(at.origin, at.dot);
        const Where& where = *at.where;
        if (!j.is_object()) ctx_.fail(where.str(), "expected a component object, found " + jsonTypeName(j));
        if (!j.contains("type") || !j["type"].is_string()) ctx_.fail(where.member("type").str(), "every component names its type");
        std::string typeName = j["type"].get<std::string>();
        const TypeInfo* info = ctx_.engine().registry().find(typeName);
        // The component is skipped before it is counted, so it does not shift the "#n" of others,
        // and the rest of the object is still read.
        if (!info) {
            std::string near = closestName(typeName, typeNames());
            ctx_.report(where.member("type").str(),
                        "unknown component type \"" + typeName + "\"" + (near.empty() ? "" : "; did you mean \"" + near + "\"?"));
            return;
        }
        size_t index = ofType[typeName]++;
        Component& c = o.addComponent(info->create());

        // The fields as written, then the "set" entries of the instances around it (outermost last, so it wins).
        std::deque<Where> places;
        // Sorted by name, so fields are read in that order and not as written; no field's reading
        // may rely on another having come first.
        std::map<std::string, Source> fields;
        for (auto& [key, value] : j.items()) {
            if (key == "type" || key == "comment") continue;
            places.push_back(where.member(key));
            if (key != "enabled" && !info->findField(key)) {
                std::vector<std::string_view> names{"enabled"};
                for (auto& f : info->fields) names.push_back(f.name);
                ctx_.report(places.back().str(), unknownFieldMessage(key, typeName, names));
                continue;
            }
            fields[key] = {&value, at.origin, at.dot, &places.back()};
        }
        // The same walk from inner to outer as for the object's keys. names_ still ends with this
        // object, so the paths match its own.
        for (size_t s = scopes_.size(); s-- > 0;) {
            Scope& scope = scopes_[s];
            std::string below = relativePath(scope);
            for (Override& ov : scope.overrides)
                if (ov.key.empty() && ov.object == below && ov.type == typeName && ov.index == index) {
                    ov.applied = true;
                    // Replaces the whole source and not just the value, so messages point at the
                    // "set" entry and "." means the root of the instance that wrote it.
                    fields[ov.field] = {ov.value, scope.origin, scope.root, nullptr, &ov.where};
                }
        }
        // Handled apart because it is not a declared field of the type; it goes through
        // setEnabled, before the fields are read.
        if (auto it = fields.find("enabled"); it != fields.end()) {
            bool enabled = true;
            ctx_.readingFrom(it->second.origin, it->second.dot);
            FieldCodec<bool>::read(*it->second.value, enabled, ctx_, it->second.place());
            if (!enabled) c.setEnabled(false);
        }
        for (auto& [key, src] : fields) {
            if (key == "enabled") continue;
            ctx_.readingFrom(src.origin, src.dot);
            // findField cannot miss here: written keys were checked above and "set" fields in
            // parseOverride.
            info->findField(key)->read(&c, *src.value, ctx_, src.place());
        }
        // The fields may have moved the context to other files and instances, so it goes back to
        // the list being read.
        ctx_.readingFrom(at.origin, at.dot);
    }

    SceneContext& ctx_;
    std::vector<Scope> scopes_;
    // The names from the root object down to the one being read, as written before any "set".
    std::vector<std::string> names_;
    std::vector<std::string> prefabChain_;
    std::vector<PrefabBindings> prefabBindings_;
    std::vector<std::unique_ptr<Origin>> ownedOrigins_;
};

// An argument as the scene file writes it; the operation's kind decides whether it fits.
WrittenArg writtenArg(const json& arg) {
    using A = WrittenArg::Kind;
    // Returned unchanged for null, which is also what readBinding passes when "arg" is absent.
    WrittenArg a;
    if (arg.is_null()) return a;
    if (arg.is_boolean()) {
        a.kind = A::Bool;
        a.b = arg.get<bool>();
    } else if (arg.is_number_unsigned() && arg.get<uint64_t>() > uint64_t(INT64_MAX)) {
        a.kind = A::Number;
        a.f = arg.get<double>();
    } else if (arg.is_number_integer()) {
        a.kind = A::Int;
        a.i = arg.get<int64_t>();
        // Both forms are filled, so the number can also be taken as floating point.
        a.f = double(a.i);
    } else if (arg.is_number()) {
        a.kind = A::Number;
        a.f = arg.get<double>();
    } else if (arg.is_string()) {
        a.kind = A::String;
        a.s = arg.get<std::string>();
    } else {
        a.kind = A::Other;
    }
    return a;
}

// A binding of the wrong shape fails the load, while a name that finds nothing is reported and
// skips just this binding. Objects are looked up through the context, so its file and "." have to
// be set beforehand.
void readBinding(const json& b, SceneContext& ctx, const std::string& where) {
    if (!b.is_object()) ctx.fail(where, "expected a binding object");
    for (const char* key : {"from", "event", "to", "call"})
        if (!b.contains(key) || !b[key].is_string())
            ctx.fail(where + "." + key, "every binding has \"from\", \"event\", \"to\" and \"call\" strings");
    for (auto& [key, value] : b.items())
        if (key != "from" && key != "event" && key != "to" && key != "call" && key != "arg" && key != "comment")
            ctx.report(where + "." + key, unknownName("binding key", key, {"from", "event", "to", "call", "arg", "comment"}));
    std::string from = b["from"], to = b["to"];
    MemberRef ev, call;  // "Button.onClick" or "Button#1.onClick"
    if (!parseMemberRef(b["event"], ev)) ctx.fail(where + ".event", "expected \"Type.event\"");
    if (!parseMemberRef(b["call"], call)) ctx.fail(where + ".call", "expected \"Type.Operation\"");

    GameObject* src = ctx.findObject(from);
    if (!src) return ctx.report(where + ".from", "no object at \"" + from + "\"");
    // The index comes from the "#n" of the reference and counts components of that type on the
    // object.
    Component* srcComp = findComponent(*src, ev.type, ev.index);
    if (!srcComp) return ctx.report(where + ".event", "\"" + from + "\" has no " + ev.type + " component");
    const EventInfo* event = srcComp->typeInfo()->findEvent(ev.member);
    if (!event) return ctx.report(where + ".event", ev.type + " has no event \"" + ev.member + "\"");

    GameObject* dst = ctx.findObject(to);
    if (!dst) return ctx.report(where + ".to", "no object at \"" + to + "\"");
    Component* dstComp = findComponent(*dst, call.type, call.index);
    if (!dstComp) return ctx.report(where + ".call", "\"" + to + "\" has no " + call.type + " component");
    const OperationInfo* op = dstComp->typeInfo()->findOperation(call.member);
    if (!op) return ctx.report(where + ".call", call.type + " has no operation \"" + call.member + "\"");

    EventList::Binding binding;
    binding.target = dstComp;
    binding.operation = op;
    // An absent "arg" and a written null are treated alike from here on.
    const json arg = b.contains("arg") ? b["arg"] : json();
    auto mismatch = [&](const char* need) { ctx.report(where + ".arg", call.type + "." + call.member + " " + need); };
    // "$value" stands for the value the event brings, so it cannot be passed as a literal string:
    // an operation whose argument is not Float, Bool or Int refuses it.
    if (arg.is_string() && arg.get<std::string>() == "$value") {
        if (op->arg != ArgKind::Float && op->arg != ArgKind::Bool && op->arg != ArgKind::Int)
            return mismatch("takes no value from the control");
        binding.passEventValue = true;
    } else {
        std::string why;
        auto find = [&](const std::string& path) { return ctx.findObject(path); };
        if (!bindArg(op->arg, writtenArg(arg), kSceneArgSyntax, call.type + "." + call.member, find, binding.arg, why))
            return ctx.report(where + ".arg", why);
    }
    // Comes last, after both ends and the argument have been resolved, so a binding that was
    // reported leaves the event's list unchanged.
    event->get(*srcComp).addBinding(std::move(binding));
}

}  // namespace

// The order of the steps below is part of the result: all roots, then the deferred references,
// then the prefabs' bindings, then the scene's own, which are therefore added after those of the
// prefabs.
std::vector<std::unique_ptr<GameObject>> instantiateScene(Engine& engine, const json& scene, const std::string& fileName,
                                                          SceneLoadReport& report) {
    std::vector<std::unique_ptr<GameObject>> roots;
    // Each prefab's chain of instances ends at this local, so nothing that holds an Origin may
    // outlive this call.
    Origin origin{fileName, nullptr, {}, {}};
    SceneContext ctx(engine, origin, report, roots);
    if (!scene.is_object()) ctx.fail("(top)", "expected an object with \"objects\"");
    if (!scene.contains("objects") || !scene["objects"].is_array()) ctx.fail("objects", "expected an array of objects");
    for (auto& [key, value] : scene.items())
        if (key != "objects" && key != "bindings" && key != "comment")
            ctx.report(key, unknownName("top-level key", key, {"objects", "bindings", "comment"}));
    Reader reader(ctx);
    const json& objects = scene["objects"];
    Where top;
    Where ow = top.member("objects");
    for (size_t i = 0; i < objects.size(); ++i) {
        Where oi = ow.at(i);
        // Each root joins the list when it is complete, and findObject later tries the roots in
        // this order.
        roots.push_back(reader.readObject(objects[i], &origin, oi, 0));
    }
    // Waits for the last root so that a reference may name an object further down in the file.
    ctx.runDeferred();
    reader.readPrefabBindings([&](const json& b, const Where& w) { readBinding(b, ctx, w.str()); });
    // The steps before left the context in some prefab. The scene's bindings belong to no
    // instance, so "." finds nothing in them.
    ctx.readingFrom(&origin, nullptr);
    if (scene.contains("bindings")) {
        const json& bindings = scene["bindings"];
        if (!bindings.is_array()) ctx.fail("bindings", "expected an array");
        for (size_t i = 0; i < bindings.size(); ++i) readBinding(bindings[i], ctx, "bindings[" + std::to_string(i) + "]");
    }
    return roots;
}

}  // namespace engine
