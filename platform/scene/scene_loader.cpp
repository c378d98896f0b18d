#include <functional>

#include "platform/core/engine.h"
#include "platform/scene/scene_manager.h"

namespace engine {

namespace {

using nlohmann::json;

class SceneContext final : public LoadContext {
public:
    SceneContext(Engine& engine, std::string file, SceneLoadReport& report, std::vector<std::unique_ptr<GameObject>>& roots)
        : engine_(engine), file_(std::move(file)), report_(report), roots_(roots) {}

    const std::string& fileName() const override { return file_; }
    void report(const std::string& where, const std::string& message) override { report_.problems.push_back(file_ + ": " + where + ": " + message); }
    AssetCache& assets() override { return engine_.assets(); }
    void defer(std::function<void()> resolve) override { deferred_.push_back(std::move(resolve)); }

    // New scene first; then objects that survived from the previous scene.
    GameObject* findObject(const std::string& path) override {
        if (path.empty()) return nullptr;
        size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        for (auto& r : roots_)
            if (r->name() == first) {
                if (slash == std::string::npos) return r.get();
                if (GameObject* f = r->findDescendant(std::string_view(path).substr(slash + 1))) return f;
            }
        GameObject* old = engine_.find(path);
        return old && old->surviveSceneLoad() ? old : (old && survivorAncestor(*old) ? old : nullptr);
    }

    void runDeferred() {
        for (auto& d : deferred_) d();
        deferred_.clear();
    }

    Engine& engine() { return engine_; }

private:
    static bool survivorAncestor(GameObject& o) {
        for (GameObject* p = &o; p; p = p->parent())
            if (p->surviveSceneLoad()) return true;
        return false;
    }
    Engine& engine_;
    std::string file_;
    SceneLoadReport& report_;
    std::vector<std::unique_ptr<GameObject>>& roots_;
    std::vector<std::function<void()>> deferred_;
};

template <class T>
void readOptional(const json& j, const char* key, T& out, SceneContext& ctx, const std::string& where) {
    if (j.contains(key)) FieldCodec<T>::read(j[key], out, ctx, where + "." + key);
}

void readComponent(GameObject& o, const json& j, SceneContext& ctx, const std::string& where) {
    if (!j.is_object()) ctx.fail(where, "expected a component object, found " + jsonTypeName(j));
    if (!j.contains("type") || !j["type"].is_string()) ctx.fail(where + ".type", "every component names its type");
    std::string typeName = j["type"].get<std::string>();
    const TypeInfo* info = ctx.engine().registry().find(typeName);
    if (!info) {
        ctx.report(where + ".type", "unknown component type \"" + typeName + "\"");
        return;
    }
    Component& c = o.addComponent(info->create());
    bool enabled = true;
    readOptional(j, "enabled", enabled, ctx, where);
    if (!enabled) c.setEnabled(false);
    for (auto& [key, value] : j.items()) {
        if (key == "type" || key == "enabled") continue;
        const FieldInfo* f = info->findField(key);
        if (!f) {
            ctx.report(where + "." + key, typeName + " has no field \"" + key + "\"");
            continue;
        }
        f->read(&c, value, ctx, where + "." + key);
    }
}

std::unique_ptr<GameObject> readObject(const json& j, SceneContext& ctx, const std::string& where) {
    if (!j.is_object()) ctx.fail(where, "expected an object, found " + jsonTypeName(j));
    if (!j.contains("name") || !j["name"].is_string()) ctx.fail(where + ".name", "every object has a name (a string)");
    std::string name = j["name"].get<std::string>();
    if (name.find('/') != std::string::npos) ctx.fail(where + ".name", "object names may not contain '/'");
    auto o = std::make_unique<GameObject>(ctx.engine(), name);
    static const char* known[] = {"name", "tag", "active", "survive", "position", "rotation", "scale", "rect", "components", "children"};
    for (auto& [key, value] : j.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) ctx.report(where + "." + key, "unknown object key");
    }
    std::string tag;
    readOptional(j, "tag", tag, ctx, where);
    o->setTag(tag);
    bool active = true, survive = false;
    readOptional(j, "active", active, ctx, where);
    readOptional(j, "survive", survive, ctx, where);
    o->setActive(active);
    o->setSurviveSceneLoad(survive);
    readOptional(j, "position", o->transform.localPosition, ctx, where);
    readOptional(j, "rotation", o->transform.localRotation, ctx, where);
    if (j.contains("scale")) {
        const json& s = j["scale"];
        if (s.is_number())
            o->transform.localScale = {s.get<float>(), s.get<float>(), 1};
        else
            FieldCodec<Vec3>::read(s, o->transform.localScale, ctx, where + ".scale");
        if (s.is_array() && s.size() == 2) o->transform.localScale.z = 1;
    }
    if (j.contains("rect")) {
        const json& r = j["rect"];
        std::string rw = where + ".rect";
        if (!r.is_object()) ctx.fail(rw, "expected an object with anchorMin, anchorMax, pivot, size");
        RectTransform rt;
        readOptional(r, "anchorMin", rt.anchorMin, ctx, rw);
        readOptional(r, "anchorMax", rt.anchorMax, ctx, rw);
        if (r.contains("anchor")) {
            FieldCodec<Vec2>::read(r["anchor"], rt.anchorMin, ctx, rw + ".anchor");
            rt.anchorMax = rt.anchorMin;
        }
        readOptional(r, "pivot", rt.pivot, ctx, rw);
        readOptional(r, "size", rt.sizeDelta, ctx, rw);
        for (auto& [key, value] : r.items())
            if (key != "anchorMin" && key != "anchorMax" && key != "anchor" && key != "pivot" && key != "size")
                ctx.report(rw + "." + key, "unknown rect key");
        o->rect = rt;
    }
    if (j.contains("components")) {
        const json& cs = j["components"];
        if (!cs.is_array()) ctx.fail(where + ".components", "expected an array");
        for (size_t i = 0; i < cs.size(); ++i) readComponent(*o, cs[i], ctx, where + ".components[" + std::to_string(i) + "]");
    }
    if (j.contains("children")) {
        const json& ch = j["children"];
        if (!ch.is_array()) ctx.fail(where + ".children", "expected an array");
        for (size_t i = 0; i < ch.size(); ++i) o->addChild(readObject(ch[i], ctx, where + ".children[" + std::to_string(i) + "]"));
    }
    return o;
}

// "Button.onClick" or "Button#1.onClick": a type, an optional index among
// components of that type on the object, and a member name.
struct MemberRef {
    std::string type;
    size_t index = 0;
    std::string member;
};

bool parseMemberRef(const std::string& text, MemberRef& out) {
    size_t dot = text.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return false;
    std::string head = text.substr(0, dot);
    out.member = text.substr(dot + 1);
    size_t hash = head.find('#');
    if (hash != std::string::npos) {
        try {
            out.index = std::stoul(head.substr(hash + 1));
        } catch (...) {
            return false;
        }
        head = head.substr(0, hash);
    }
    out.type = head;
    return !head.empty();
}

Component* findByTypeName(GameObject& o, const std::string& type, size_t index) {
    for (auto& c : o.components())
        if (c->typeInfo() && c->typeInfo()->name == type && index-- == 0) return c.get();
    return nullptr;
}

void readBinding(const json& b, SceneContext& ctx, const std::string& where) {
    if (!b.is_object()) ctx.fail(where, "expected a binding object");
    for (const char* key : {"from", "event", "to", "call"})
        if (!b.contains(key) || !b[key].is_string()) ctx.fail(where + "." + key, "every binding has \"from\", \"event\", \"to\" and \"call\" strings");
    std::string from = b["from"], to = b["to"];
    MemberRef ev, call;
    if (!parseMemberRef(b["event"], ev)) ctx.fail(where + ".event", "expected \"Type.event\"");
    if (!parseMemberRef(b["call"], call)) ctx.fail(where + ".call", "expected \"Type.Operation\"");

    GameObject* src = ctx.findObject(from);
    if (!src) return ctx.report(where + ".from", "no object at \"" + from + "\"");
    Component* srcComp = findByTypeName(*src, ev.type, ev.index);
    if (!srcComp) return ctx.report(where + ".event", "\"" + from + "\" has no " + ev.type + " component");
    const EventInfo* event = srcComp->typeInfo()->findEvent(ev.member);
    if (!event) return ctx.report(where + ".event", ev.type + " has no event \"" + ev.member + "\"");

    GameObject* dst = ctx.findObject(to);
    if (!dst) return ctx.report(where + ".to", "no object at \"" + to + "\"");
    Component* dstComp = findByTypeName(*dst, call.type, call.index);
    if (!dstComp) return ctx.report(where + ".call", "\"" + to + "\" has no " + call.type + " component");
    const OperationInfo* op = dstComp->typeInfo()->findOperation(call.member);
    if (!op) return ctx.report(where + ".call", call.type + " has no operation \"" + call.member + "\"");

    EventList::Binding binding;
    binding.target = dstComp;
    binding.operation = op;
    const json arg = b.contains("arg") ? b["arg"] : json();
    auto mismatch = [&](const char* need) { ctx.report(where + ".arg", call.type + "." + call.member + " " + need); };
    if (arg.is_string() && arg.get<std::string>() == "$value") {
        if (op->arg != ArgKind::Float && op->arg != ArgKind::Bool && op->arg != ArgKind::Int)
            return mismatch("takes no value from the control");
        binding.passEventValue = true;
    } else {
        switch (op->arg) {
            case ArgKind::None:
                if (!arg.is_null()) return mismatch("takes no argument");
                break;
            case ArgKind::Int:
                if (!arg.is_number_integer()) return mismatch("needs an integer argument");
                binding.arg = Arg::ofInt(arg.get<int32_t>());
                break;
            case ArgKind::Float:
                if (!arg.is_number()) return mismatch("needs a number argument");
                binding.arg = Arg::ofFloat(arg.get<float>());
                break;
            case ArgKind::Bool:
                if (!arg.is_boolean()) return mismatch("needs true or false");
                binding.arg = Arg::ofBool(arg.get<bool>());
                break;
            case ArgKind::String:
                if (!arg.is_string()) return mismatch("needs a string argument");
                binding.arg.kind = ArgKind::String;
                binding.arg.s = arg.get<std::string>();
                break;
            case ArgKind::Object: {
                binding.arg.kind = ArgKind::Object;
                if (arg.is_null()) break;
                if (!arg.is_string()) return mismatch("needs an object path");
                GameObject* o = ctx.findObject(arg.get<std::string>());
                if (!o) return ctx.report(where + ".arg", "no object at \"" + arg.get<std::string>() + "\"");
                binding.arg.object = o;
                break;
            }
        }
    }
    event->get(*srcComp).addBinding(std::move(binding));
}

}  // namespace

std::vector<std::unique_ptr<GameObject>> instantiateScene(Engine& engine, const json& scene, const std::string& fileName,
                                                          SceneLoadReport& report) {
    std::vector<std::unique_ptr<GameObject>> roots;
    SceneContext ctx(engine, fileName, report, roots);
    if (!scene.is_object()) ctx.fail("(top)", "expected an object with \"objects\"");
    if (!scene.contains("objects") || !scene["objects"].is_array()) ctx.fail("objects", "expected an array of objects");
    for (auto& [key, value] : scene.items())
        if (key != "objects" && key != "bindings" && key != "comment") ctx.report(key, "unknown top-level key");
    const json& objects = scene["objects"];
    for (size_t i = 0; i < objects.size(); ++i) roots.push_back(readObject(objects[i], ctx, "objects[" + std::to_string(i) + "]"));
    ctx.runDeferred();
    if (scene.contains("bindings")) {
        const json& bindings = scene["bindings"];
        if (!bindings.is_array()) ctx.fail("bindings", "expected an array");
        for (size_t i = 0; i < bindings.size(); ++i) readBinding(bindings[i], ctx, "bindings[" + std::to_string(i) + "]");
    }
    return roots;
}

}  // namespace engine
