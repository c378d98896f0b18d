/*
 * Turns scene files under the data folder into the running scene. Loading by build index resolves
 * to a name, loading by name reads and parses the file, and both end in loadFromJson, which builds
 * the new objects before it touches the current scene. An exception on the way there therefore
 * leaves the old scene in place. Requests made by the game just fill pending_; runPendingLoad
 * later carries the request out and turns a failure into the failedLoad_ text.
 */
#include "platform/scene/scene_manager.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/read_file.h"

namespace engine {

nlohmann::json parseSceneText(const std::string& text, const std::string& fileName) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann reports a byte offset; turn it into line and column for people.
        size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        size_t line = 1, col = 1;
        for (size_t i = 0; i < offset && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = e.what();
        size_t colon = what.find("error:");
        if (colon != std::string::npos) what = what.substr(colon);
        throw SceneError(fileName + ": line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + what);
    }
}

// The file is opened by path, while errors print shown, the name relative to the data folder.
static std::string readText(const std::string& path, const std::string& shown) {
    std::string text;
    const FileRead r = readRegularFile(path, text, kMaxSceneFileBytes);
    if (r == FileRead::TooLarge)
        throw SceneError(shown + ": larger than a scene file may be (" + std::to_string(kMaxSceneFileBytes >> 20) + " MB)");
    if (r != FileRead::Ok) throw SceneError(shown + ": cannot open the file");
    return text;
}

void SceneManager::loadBuildOrder() {
    std::string shown = "scenes/build.json";
    nlohmann::json j = parseSceneText(readText(engine_.dataPath(shown), shown), shown);
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
        throw SceneError(shown + ": scenes: expected an array of scene names");
    // Collected apart from build_, so a bad entry throws while the previous build order is still
    // whole.
    std::vector<std::string> names;
    for (size_t i = 0; i < j["scenes"].size(); ++i) {
        if (!j["scenes"][i].is_string()) throw SceneError(shown + ": scenes[" + std::to_string(i) + "]: expected a scene name");
        names.push_back(j["scenes"][i].get<std::string>());
    }
    build_ = std::move(names);
}

// The first match wins for a duplicate name; -1 means the scene is not in the build order.
int SceneManager::buildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < build_.size(); ++i)
        if (build_[i] == name) return int(i);
    return -1;
}

// There is one slot, so a later request in the same frame replaces the earlier one. Index -1 marks
// a request by name.
void SceneManager::requestLoad(const std::string& name) { pending_ = Pending{name, -1}; }
void SceneManager::requestLoad(int buildIndex) { pending_ = Pending{{}, buildIndex}; }

SceneLoadReport SceneManager::loadNow(int buildIndex) {
    if (buildIndex < 0 || size_t(buildIndex) >= build_.size())
        throw SceneError("no scene with build index " + std::to_string(buildIndex) + " (the build order has " +
                         std::to_string(build_.size()) + ")");
    return loadNow(build_[size_t(buildIndex)]);
}

SceneLoadReport SceneManager::loadNow(const std::string& name) {
    // The name is pasted into a path, so an empty one, a slash or a double dot is refused before a
    // file is read.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        throw SceneError("\"" + name + "\" is not a scene name");
    std::string shown = "scenes/" + name + ".json";
    nlohmann::json j = parseSceneText(readText(engine_.dataPath(shown), shown), shown);
    return loadFromJson(j, name, shown);
}

SceneLoadReport SceneManager::loadFromJson(const nlohmann::json& scene, const std::string& name, const std::string& fileName) {
    SceneLoadReport report;
    report.file = fileName;
    auto roots = instantiateScene(engine_, scene, fileName, report);
    for (auto& p : report.problems) engine_.log().error("scene data: " + p);
    // Set before replaceScene, so code that runs during the swap already sees the new scene's
    // name, index and report.
    activeName_ = name;
    activeIndex_ = buildIndexOf(name);
    lastReport_ = report;
    engine_.replaceScene(std::move(roots));
    return report;
}

void SceneManager::runPendingLoad() {
    if (!pending_) return;
    Pending p = *pending_;
    // Cleared before the load, so a request made while loading waits for the next call and a
    // failed one is not retried.
    pending_.reset();
    failedLoad_.clear();
    try {
        if (p.index >= 0)
            loadNow(p.index);
        else
            loadNow(p.name);
    } catch (const std::exception& e) {
        failedLoad_ = std::string("scene load failed, the current scene stays: ") + e.what();
        engine_.log().error(failedLoad_);
    }
}

}  // namespace engine
