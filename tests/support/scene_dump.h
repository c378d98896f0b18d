#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/scene/scene_manager.h"

namespace testing_support {

// What a scene text builds, as plain JSON: every object with its keys, every
// component with the field values the load read (relative paths written out
// from the scene root) and how many bindings each event got. Two texts that
// build the same thing dump equal, however they are written (flat or from prefabs).
class SceneDump {
public:
    // Wraps every field reader of the registry's types; keep this alive while loading.
    explicit SceneDump(engine::ComponentRegistry& registry) {
        for (auto& [name, info] : registry.all()) {
            auto& type = const_cast<engine::TypeInfo&>(*info);
            for (auto& field : type.fields) {
                auto read = field.read;
                field.read = [this, read, fieldName = field.name](void* target, const nlohmann::json& j, engine::LoadContext& ctx,
                                                                  const std::string& where) {
                    values_[static_cast<engine::Component*>(target)][fieldName] = {j, ctx.findObject(".")};
                    read(target, j, ctx, where);
                };
            }
        }
    }

    // Builds the scene without attaching it and dumps it; throws SceneError like a load.
    nlohmann::json build(engine::Engine& e, const nlohmann::json& scene, const std::string& file,
                         std::vector<std::string>* problems = nullptr) {
        engine::SceneLoadReport report;
        values_.clear();
        roots_ = engine::instantiateScene(e, scene, file, report);
        if (problems) *problems = report.problems;
        nlohmann::json out = nlohmann::json::array();
        for (auto& r : roots_) out.push_back(dump(*r));
        return out;
    }

private:
    struct Read {
        nlohmann::json value;
        engine::GameObject* dot = nullptr;
    };

    static std::string pathOf(const engine::GameObject& o) { return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name(); }

    static nlohmann::json absolute(const nlohmann::json& j, engine::GameObject* dot) {
        if (j.is_string() && dot) {
            std::string s = j.get<std::string>();
            if (s == ".") return pathOf(*dot);
            if (s.rfind("./", 0) == 0) return pathOf(*dot) + "/" + s.substr(2);
            return j;
        }
        if (j.is_array() || j.is_object()) {
            nlohmann::json out = j;
            for (auto it = out.begin(); it != out.end(); ++it) *it = absolute(*it, dot);
            return out;
        }
        return j;
    }

    nlohmann::json dump(const engine::GameObject& o) const {
        auto vec = [](auto v) { return nlohmann::json::array({v.x, v.y}); };
        nlohmann::json j = {{"name", o.name()}, {"tag", o.tag()}, {"active", o.activeSelf()}, {"survive", o.surviveSceneLoad()}};
        const auto& t = o.transform;
        j["position"] = {t.localPosition.x, t.localPosition.y, t.localPosition.z};
        j["rotation"] = t.localRotation;
        j["scale"] = {t.localScale.x, t.localScale.y, t.localScale.z};
        if (o.rect)
            j["rect"] = {{"anchorMin", vec(o.rect->anchorMin)},
                         {"anchorMax", vec(o.rect->anchorMax)},
                         {"pivot", vec(o.rect->pivot)},
                         {"size", vec(o.rect->sizeDelta)}};
        if (o.rect && o.rect->safeArea) j["rect"]["safeArea"] = true;
        j["components"] = nlohmann::json::array();
        for (auto& c : o.components()) {
            nlohmann::json cj = {{"type", c->typeInfo()->name}, {"enabled", c->enabled()}};
            if (auto it = values_.find(c.get()); it != values_.end())
                for (auto& [field, read] : it->second) cj[field] = absolute(read.value, read.dot);
            for (auto& ev : c->typeInfo()->events)
                if (size_t n = ev.get(*c).bindingCount()) cj["bindings:" + ev.name] = n;
            j["components"].push_back(cj);
        }
        j["children"] = nlohmann::json::array();
        for (auto& ch : o.children()) j["children"].push_back(dump(*ch));
        return j;
    }

    std::map<engine::Component*, std::map<std::string, Read>> values_;
    std::vector<std::unique_ptr<engine::GameObject>> roots_;
};

}  // namespace testing_support
