/*
 * Checks how asset names resolve against a data folder and how the pixel size of an svg element is
 * read. A fixture writes the same small picture inside and outside a temporary data folder; its
 * tests load through the cache directly, where a refusal is an AssetError, and through a scene,
 * where it surfaces as a SceneError. The length tests touch no files: they pass the text of an
 * opening tag to svgLength and compare the outcome with a regular expression kept here as the
 * reference.
 */
#include "platform/scene/assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/register_engine.h"
#include "platform/scene/svg_length.h"

namespace fs = std::filesystem;

namespace {

// A data folder with one picture, and a picture beside it that scene data
// must not reach.
struct DataFolder : ::testing::Test {
    // The process id keeps parallel runs apart. Members initialise in declaration order, so this
    // path must stay above the two built from it.
    fs::path top = fs::temp_directory_path() / ("assets-test-" + std::to_string(::getpid()));
    fs::path data = top / "data";
    std::string outside = (top / "outside.svg").string();

    // Creating data/sprites also creates the folders above it, which both writes need. Each stream
    // is a temporary that closes at the end of its statement, so the pictures are complete on disk
    // before a test reads them.
    DataFolder() {
        fs::create_directories(data / "sprites");
        const char* svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4"></svg>)";
        std::ofstream(data / "sprites" / "door.svg") << svg;
        std::ofstream(outside) << svg;
    }
    ~DataFolder() override {
        // With an error code, remove_all reports failure without throwing a filesystem error; an
        // exception leaving a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(top, ec);
    }
};

TEST_F(DataFolder, AssetsResolveInsideTheDataFolderOnly) {
    engine::AssetCache cache(data.string());
    EXPECT_EQ(cache.get<engine::Sprite>("sprites/door.svg")->width, 8);
    // The expected text is the name followed by says, so the empty name's message has no leading
    // colon. The two climbing names lead to the real outside.svg: from data, sprites/../.. goes
    // down one folder and up two, ending in top. Their refusal therefore cannot be put down to a
    // missing file.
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
    // The path is pasted into the JSON unescaped, so it must hold no quote or backslash.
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

// The size parser that replaced the old pattern match; the pattern stays
// here as the reference the table is checked against.
int oldSvgLength(const std::string& tag, const char* attr) {
    // The required whitespace before the name keeps width from matching inside stroke-width. A
    // value with a unit other than px fails the whole match, and the search moves on to a later
    // attribute of the same name.
    std::regex re(std::string("\\s") + attr + "\\s*=\\s*[\"']\\s*([0-9.]+)\\s*(px)?\\s*[\"']");
    std::smatch m;
    if (!std::regex_search(tag, m, re)) return -1;
    // Adding 0.5 before the cut to int rounds halves up: 12.5 gives 13, 7.49 gives 7. stod stops
    // at the second dot, so 1.2.3 is read as 1.2 and gives 1.
    return int(std::stod(m[1].str()) + 0.5);
}

TEST(SvgLength, ReadsPixelLengthsAsTheOldPatternDid) {
    struct Case {
        const char* tag;
        int width, height;  // -1: not a pixel size
    } cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4")", 8, 4},
        {R"(<svg height='120px' width='64px')", 64, 120},
        {"<svg\n\twidth = \" 12.5 px \"\r\n height=\"7.49\"", 13, 7},
        {R"(<svg width="0" height=".5")", 0, 1},
        {R"(<svg width="3." height="1.2.3")", 3, 1},  // the number stops at the second dot
        {R"(<svg width="10"height="20")", 10, -1},    // no space before height
        {R"(<svg stroke-width="3" width="30" data-height="9" height="40")", 30, 40},
        {R"(<svg width="50%" height="100%")", -1, -1},
        {R"(<svg width="50%" height="2em" width="11" height="12")", 11, 12},  // the first pixel one counts
        {R"(<svg width="5mm" height="-4")", -1, -1},
        {R"(<svg width=5 height="1e3")", -1, -1},
        {R"(<svg WIDTH="5" height="6" )", -1, 6},
        {R"(<svg width="5' height='6")", 5, 6},  // mixed quotes, as before
        {R"(<svg width="" height=" px")", -1, -1},
        {R"(<svg viewBox="0 0 10 10")", -1, -1},
        {R"(<svg width="7)", -1, -1},
        {R"(<svg width)", -1, -1},
    };
    for (const Case& c : cases) {
        for (auto [attr, want] : {std::pair{"width", c.width}, std::pair{"height", c.height}}) {
            SCOPED_TRACE(std::string(c.tag) + " / " + attr);
            EXPECT_EQ(oldSvgLength(c.tag, attr), want);
            // Both outcomes share this block: a returned number must equal want, while an
            // AssetError is right only where want is -1.
            try {
                EXPECT_EQ(engine::svgLength(c.tag, attr, "p.svg"), want);
            } catch (const engine::AssetError& e) {
                EXPECT_EQ(want, -1);
                EXPECT_EQ(std::string(e.what()), std::string("p.svg: the svg element has no pixel ") + attr);
            }
        }
    }
}

// What the old reader let through as a crash or an overflow is a clear error.
TEST(SvgLength, NumbersThatAreNoLengthAreRefused) {
    // The first two values consist of characters the old pattern accepts but do not begin with a
    // number; the third is a number beyond a 32-bit int. The attribute is present in each, hence a
    // different message from the one for a missing pixel size.
    for (const char* tag : {R"(<svg width="." height="1")", R"(<svg width="..5" height="1")", R"(<svg width="99999999999" height="1")"}) {
        try {
            engine::svgLength(tag, "width", "p.svg");
            ADD_FAILURE() << tag << " was read";
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(std::string(e.what()), "p.svg: the svg element's width is not a number of pixels") << tag;
        }
    }
}

}  // namespace
