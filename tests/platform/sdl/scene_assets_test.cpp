/*
 * Loads every scene in the build order through the game's own engine set-up, then opens the files
 * those scenes and the prefabs name. Names are gathered by walking the raw JSON for strings with a
 * known ending, not by asking the loaded objects. They go into a set, so a picture used in many
 * scenes is decoded once. The file's ending, or its folder for JSON, picks the loader that has to
 * accept it.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "game/game_setup.h"
#include "platform/anim/animation_clip.h"
#include "platform/core/engine.h"
#include "platform/paint/page_config.h"

namespace {

const std::string kData = TATTOO_SOURCE_DIR "/data";

bool endsWith(const std::string& s, const char* ext) {
    size_t n = std::char_traits<char>::length(ext);
    // The length is compared first because the subtraction is unsigned: for "a.b" and ".json", 3 -
    // 5 would wrap to a huge position and compare would throw.
    return s.size() >= n && s.compare(s.size() - n, n, ext) == 0;
}

// Every string in a scene file that names a file under data/.
void collectAssets(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        for (const char* ext : {".svg", ".png", ".wav", ".ogg", ".json"})
            if (endsWith(s, ext)) out.insert(s);
    } else if (j.is_array() || j.is_object()) {
        // Iterating over a JSON object yields its values, so keys are not looked at.
        for (auto& v : j) collectAssets(v, out);
    }
}

// Each scene of the build order loads, and every picture, sound, clip and
// page it or a prefab names decodes: pictures through the same SDL_image calls the drawer uses.
TEST(SceneAssets, EverySceneInTheBuildOrderLoadsWithAllItsAssets) {
    engine::Engine e(engine::EngineConfig{kData, 1});
    setUpGameEngine(e);
    e.scenes().loadBuildOrder();
    // With an empty build order the loop below would check no scene and still pass.
    ASSERT_FALSE(e.scenes().buildOrder().empty());

    std::set<std::string> assets;
    for (const std::string& name : e.scenes().buildOrder()) {
        SCOPED_TRACE(name);
        auto report = e.scenes().loadNow(name);
        EXPECT_TRUE(report.problems.empty()) << report.problems.front();
        // The scene is read a second time as plain JSON, since the names are taken from its text.
        std::ifstream in(kData + "/scenes/" + name + ".json");
        collectAssets(nlohmann::json::parse(in), assets);
    }
    for (auto& entry : std::filesystem::recursive_directory_iterator(kData + "/prefabs"))
        if (entry.path().extension() == ".json") {
            // Prefabs are only searched for names here; they are not instantiated.
            std::ifstream in(entry.path());
            collectAssets(nlohmann::json::parse(in), assets);
        }
    // Guards against a walk that finds little or nothing, which would leave the decoding loop with
    // no work and a passing test.
    ASSERT_GT(assets.size(), 100u) << "the studio names its pictures and sounds";

    for (const std::string& file : assets) {
        SCOPED_TRACE(file);
        std::string path = kData + "/" + file;
        if (endsWith(file, ".svg") || endsWith(file, ".png")) {
            SDL_Surface* s = IMG_Load(path.c_str());
            // Fatal, because the next line reads the surface's width.
            ASSERT_NE(s, nullptr) << IMG_GetError();
            EXPECT_GT(s->w, 0);
            SDL_FreeSurface(s);
        } else if (endsWith(file, ".wav")) {
            SDL_AudioSpec spec;
            Uint8* buf = nullptr;
            Uint32 len = 0;
            ASSERT_NE(SDL_LoadWAV(path.c_str(), &spec, &buf, &len), nullptr) << SDL_GetError();
            EXPECT_GT(len, 0u);
            // SDL allocated the sample buffer, so SDL has to free it.
            SDL_FreeWAV(buf);
        } else if (file.rfind("pages/", 0) == 0) {
            // The page loader takes the full path, while the clip loader below takes the name
            // relative to the data folder its cache was given.
            EXPECT_GT(engine::paint::loadPageConfig(path).shapes.size(), 0u);
        } else if (file.rfind("clips/", 0) == 0) {
            engine::AssetCache cache(kData);
            EXPECT_NO_THROW(engine::AnimationClip::load(file, cache, nullptr));
        }
    }
}

}  // namespace
