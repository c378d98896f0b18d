#include "platform/scene/assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/register_engine.h"

namespace fs = std::filesystem;

namespace {

// A data folder with one picture, and a picture beside it that scene data
// must not reach.
struct DataFolder : ::testing::Test {
    fs::path top = fs::temp_directory_path() / ("assets-test-" + std::to_string(::getpid()));
    fs::path data = top / "data";
    std::string outside = (top / "outside.svg").string();

    DataFolder() {
        fs::create_directories(data / "sprites");
        const char* svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4"></svg>)";
        std::ofstream(data / "sprites" / "door.svg") << svg;
        std::ofstream(outside) << svg;
    }
    ~DataFolder() override {
        std::error_code ec;
        fs::remove_all(top, ec);
    }
};

TEST_F(DataFolder, AssetsResolveInsideTheDataFolderOnly) {
    engine::AssetCache cache(data.string());
    EXPECT_EQ(cache.get<engine::Sprite>("sprites/door.svg")->width, 8);
    struct Case {
        std::string name, says;
    } refused[] = {
        {outside, ": asset names are relative to the data folder, not absolute paths"},
        {"/etc/passwd", ": asset names are relative to the data folder, not absolute paths"},
        {"../outside.svg", ": asset names may not leave the data folder"},
        {"sprites/../../outside.svg", ": asset names may not leave the data folder"},
        {"", "empty asset file name"},
    };
    for (const Case& c : refused) {
        try {
            cache.get<engine::Sprite>(c.name);
            ADD_FAILURE() << c.name << " was read";
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(std::string(e.what()), c.name + c.says);
        }
    }
}

// In a scene the refusal is a bad scene file: the error names the file and the field.
TEST_F(DataFolder, ASceneNamingAFileOutsideIsABadSceneFile) {
    engine::Engine e(engine::EngineConfig{data.string()});
    engine::registerEngineComponents(e.registry());
    const std::string text =
        R"({"objects": [{"name": "Door", "components": [{"type": "SpriteRenderer", "sprite": ")" + outside + R"("}]}]})";
    try {
        e.scenes().loadFromJson(engine::parseSceneText(text, "scenes/Test.json"), "Test", "scenes/Test.json");
        ADD_FAILURE() << "the scene loaded";
    } catch (const engine::SceneError& err) {
        EXPECT_EQ(std::string(err.what()), "scenes/Test.json: objects[0].components[0].sprite: " + outside +
                                               ": asset names are relative to the data folder, not absolute paths");
    }
}

}  // namespace
