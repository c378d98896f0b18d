#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Engine;
class GameObject;

struct SceneLoadReport {
    std::string file;
    std::vector<std::string> problems;  // non-fatal: unknown names, missing references
};

// The build order (data/scenes/build.json) and scene changes. A requested
// load happens at the end of the frame, so the operation that asked for it runs to its end.
class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    // Reads scenes/build.json under the data folder; throws SceneError.
    void loadBuildOrder();
    void setBuildOrder(std::vector<std::string> names) { build_ = std::move(names); }
    const std::vector<std::string>& buildOrder() const { return build_; }
    int buildIndexOf(const std::string& name) const;

    // Deferred requests, as the game makes them.
    void requestLoad(const std::string& name);
    void requestLoad(int buildIndex);
    bool hasPendingLoad() const { return pending_.has_value(); }

    // Immediate loads: start-up, scenario scripts and tests. Throw SceneError
    // on a file that cannot be used; the old scene stays then.
    SceneLoadReport loadNow(const std::string& name);
    SceneLoadReport loadNow(int buildIndex);
    SceneLoadReport loadFromJson(const nlohmann::json& scene, const std::string& name, const std::string& fileName);

    int activeBuildIndex() const { return activeIndex_; }
    const std::string& activeName() const { return activeName_; }
    const SceneLoadReport& lastReport() const { return lastReport_; }
    // Why the last requested load failed (the current scene stayed), as the
    // log says it; empty when it worked or none has run.
    const std::string& failedLoad() const { return failedLoad_; }

    // Runs a pending load; called by the engine at the end of a frame.
    void runPendingLoad();

private:
    struct Pending {
        std::string name;
        int index = -1;
    };
    Engine& engine_;
    std::vector<std::string> build_;
    std::optional<Pending> pending_;
    int activeIndex_ = -1;
    std::string activeName_;
    SceneLoadReport lastReport_;
    std::string failedLoad_;
};

// Builds objects from a scene description without attaching them; used by
// SceneManager and by tests that want a subtree. Throws SceneError.
std::vector<std::unique_ptr<GameObject>> instantiateScene(Engine& engine, const nlohmann::json& scene, const std::string& fileName,
                                                          SceneLoadReport& report);

// Parses JSON text, turning syntax errors into SceneError with line and column.
nlohmann::json parseSceneText(const std::string& text, const std::string& fileName);

}  // namespace engine
