/*
 * Checks how prefabs are instanced in scenes. Most tests write small prefab files into a temporary
 * data folder, build scene text through a real engine, and compare the resulting dump, problem
 * list or error text. Mistakes come in two kinds: some throw a SceneError and stop the load,
 * others are collected as problems while the load goes on. The last two tests use the game's own
 * data instead, instancing its prefab files one by one and comparing the GamePlay palette with the
 * engine's inks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/game_setup.h"
#include "platform/core/engine.h"
#include "platform/paint/colour.h"
#include "platform/ui/graphic.h"
#include "tests/support/recorder.h"
#include "tests/support/scene_dump.h"

using engine::SceneError;
using nlohmann::json;
using testing_support::Recorder;

namespace {

namespace fs = std::filesystem;

// A data folder of its own, so each test writes the prefab files it needs.
struct PrefabFixture : ::testing::Test {
    // Process id and test name together give each running test its own folder, even when several
    // test processes run at once.
    fs::path data = fs::temp_directory_path() /
                    ("prefab_test_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<engine::Engine> e;
    std::unique_ptr<testing_support::SceneDump> dumper;

    // Leftovers under the same path are cleared first, so no old prefab file can be picked up. The
    // Recorder type is registered before the dumper is made from the registry and before any scene
    // text names it.
    PrefabFixture() {
        fs::remove_all(data);
        fs::create_directories(data / "prefabs" / "ui");
        e = std::make_unique<engine::Engine>(engine::EngineConfig{data.string(), 1});
        testing_support::registerTestComponents(e->registry());
        dumper = std::make_unique<testing_support::SceneDump>(e->registry());
        // A button: a Recorder on the root pointing at its label, and the label's pointing back at the root.
        prefab("ui/Button", R"({"object": {"name": "Button", "rect": {"size": [200, 80], "pivot": [0.5, 0]},
            "components": [{"type": "Recorder", "label": "button", "target": "./Label"}],
            "children": [{"name": "Label", "components": [{"type": "Recorder", "label": "text", "target": "."}]}]}})");
        // A variant: the button with an icon, and its label set by the variant.
        prefab("ui/IconButton", R"({"object": {"prefab": "ui/Button", "name": "IconButton",
            "set": {"Label:Recorder.label": "icon text", "Label:active": false},
            "children": [{"name": "Icon", "components": [{"type": "Recorder", "label": "icon"}]}]}})");
    }
    // The dumper was made from the engine's registry, so it goes first, then the engine. The
    // explicit resets matter because members would otherwise be destroyed only after this body,
    // when the folder is already gone.
    ~PrefabFixture() override {
        dumper.reset();
        e.reset();
        fs::remove_all(data);
    }
    // The name is written as scenes write it, without extension and with an optional subfolder,
    // which is created on demand. Writing a name again replaces its file.
    void prefab(const std::string& name, const std::string& text) {
        fs::create_directories((data / "prefabs" / name).parent_path());
        std::ofstream(data / "prefabs" / (name + ".json")) << text;
    }
    // The path is only a label for messages; no such scene file is written. Parser and builder get
    // the same label, so errors from either stage begin alike. Without a problems pointer the
    // caller gets the dump alone.
    json build(const std::string& text, std::vector<std::string>* problems = nullptr) {
        return dumper->build(*e, engine::parseSceneText(text, "scenes/Test.json"), "scenes/Test.json", problems);
    }
    // Turns a load into a string that can be compared: the error text, or a fixed marker when
    // nothing was thrown. Only SceneError is converted; another exception type escapes and fails
    // the test.
    std::string failure(const std::string& text) {
        try {
            build(text);
        } catch (const SceneError& err) {
            return err.what();
        }
        return "(loaded)";
    }
};

TEST_F(PrefabFixture, InstancesBuildWhatTheSameObjectsWrittenOutBuild) {
    // The two scene texts must build equal trees. The flat one spells out in full what the
    // instance leaves to the prefab, including references: "./Label" in the prefab becomes
    // "Play/Label" once the instance is named Play.
    struct Case {
        const char* what;
        const char* instanced;
        const char* flat;
    };
    // In the first case the instance gives only a rect size, so the result has size [300, 90] with
    // the prefab's pivot [0.5, 0]. In the second, the variant switches Label off; the first
    // instance switches it on again, while Second keeps it off. The first also gives no name, so
    // it takes IconButton from the prefab's root. In the third, the instance's "." replaces the
    // prefab's "./Label" as the target, so the button's Recorder points at its own root.
    Case cases[] = {
        {"own keys replace the root's, the rectangle merges, set reaches a child and the root",
         R"({"objects": [{"prefab": "ui/Button", "name": "Play", "position": [1, 2], "rect": {"size": [300, 90]},
              "set": {"Recorder.count": 3, "Label:Recorder.label": "Play", "Label:active": false, "Label:rect.size": [10, 20]}}]})",
         R"({"objects": [{"name": "Play", "position": [1, 2], "rect": {"size": [300, 90], "pivot": [0.5, 0]},
              "components": [{"type": "Recorder", "label": "button", "target": "Play/Label", "count": 3}],
              "children": [{"name": "Label", "active": false, "rect": {"size": [10, 20]},
                            "components": [{"type": "Recorder", "label": "Play", "target": "Play"}]}]}]})"},
        {"a variant of a prefab, and an outer set winning over the variant's",
         R"({"objects": [{"name": "Menu", "children": [
              {"prefab": "ui/IconButton", "set": {"Label:active": true, "Icon:Recorder.count": 2}},
              {"prefab": "ui/IconButton", "name": "Second"}]}]})",
         R"({"objects": [{"name": "Menu", "children": [
              {"name": "IconButton", "rect": {"size": [200, 80], "pivot": [0.5, 0]},
               "components": [{"type": "Recorder", "label": "button", "target": "Menu/IconButton/Label"}],
               "children": [{"name": "Label", "components": [{"type": "Recorder", "label": "icon text", "target": "Menu/IconButton"}]},
                            {"name": "Icon", "components": [{"type": "Recorder", "label": "icon", "count": 2}]}]},
              {"name": "Second", "rect": {"size": [200, 80], "pivot": [0.5, 0]},
               "components": [{"type": "Recorder", "label": "button", "target": "Menu/Second/Label"}],
               "children": [{"name": "Label", "active": false, "components": [{"type": "Recorder", "label": "icon text", "target": "Menu/Second"}]},
                            {"name": "Icon", "components": [{"type": "Recorder", "label": "icon"}]}]}]}]})"},
        {"components and children appended to the root; the second Recorder reached by #1; '.' in the instance's text",
         R"({"objects": [{"prefab": "ui/Button", "components": [{"type": "Recorder", "label": "extra", "target": "./Label"}],
              "children": [{"name": "Badge"}], "set": {"Recorder#1.count": 7, "Recorder.target": "."}}]})",
         R"({"objects": [{"name": "Button", "rect": {"size": [200, 80], "pivot": [0.5, 0]},
              "components": [{"type": "Recorder", "label": "button", "target": "Button"},
                             {"type": "Recorder", "label": "extra", "target": "Button/Label", "count": 7}],
              "children": [{"name": "Label", "components": [{"type": "Recorder", "label": "text", "target": "Button"}]},
                           {"name": "Badge"}]}]})"},
        {"\"PATH:children\" and \"PATH:components\" add below the root; '.' in them is the instance that adds them",
         R"({"objects": [{"prefab": "ui/Button", "set": {"Label:children": [{"name": "Dot", "components": [{"type": "Recorder", "target": "./Label"}]}],
                                                          "Label:components": [{"type": "Recorder", "label": "second"}]}}]})",
         R"({"objects": [{"name": "Button", "rect": {"size": [200, 80], "pivot": [0.5, 0]},
              "components": [{"type": "Recorder", "label": "button", "target": "Button/Label"}],
              "children": [{"name": "Label", "components": [{"type": "Recorder", "label": "text", "target": "Button"},
                                                            {"type": "Recorder", "label": "second"}],
                            "children": [{"name": "Dot", "components": [{"type": "Recorder", "target": "Button/Label"}]}]}]}]})"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> problems;
        json instanced = build(c.instanced, &problems);
        // Comparing with an empty list, rather than testing for emptiness, prints the unexpected
        // problems when this fails.
        EXPECT_EQ(problems, std::vector<std::string>{});
        // Indented dumps are compared as text, so a failure shows which lines differ. The json
        // type keeps object keys sorted, so the order in which keys were written does not matter,
        // but the order of array elements does.
        EXPECT_EQ(instanced.dump(1), build(c.flat).dump(1));
    }
}

TEST_F(PrefabFixture, ReferencesAndBindingsOfEachInstanceStayInsideIt) {
    // The binding lives in the prefab file and uses relative paths, so each instance must get its
    // own copy wired to its own Knob. The scene below adds one more binding, to B alone and by
    // full path.
    prefab("Counter", R"({"object": {"name": "Counter", "components": [{"type": "Recorder", "target": "./Knob"}],
        "children": [{"name": "Knob", "components": [{"type": "Recorder"}]}]},
        "bindings": [{"from": "./Knob", "event": "Recorder.onSignal", "to": ".", "call": "Recorder.Add", "arg": 2}]})");
    auto report = e->scenes().loadFromJson(
        engine::parseSceneText(R"({"objects": [{"prefab": "Counter", "name": "A"}, {"prefab": "Counter", "name": "B"}],
            "bindings": [{"from": "B/Knob", "event": "Recorder.onSignal", "to": "B", "call": "Recorder.Add", "arg": 10}]})",
                               "scenes/Test.json"),
        "Test", "scenes/Test.json");
    EXPECT_EQ(report.problems, std::vector<std::string>{});
    auto* a = e->find("A")->getComponent<Recorder>();
    auto* b = e->find("B")->getComponent<Recorder>();
    // Pointers are compared, not names: both instances have a child called Knob, and only identity
    // shows that the reference stayed inside the right one.
    EXPECT_EQ(a->target.get(), e->find("A/Knob"));
    EXPECT_EQ(b->target.get(), e->find("B/Knob"));
    // Only B's knob signals. Its prefab binding adds 2 and the scene's binding adds 10, giving 12;
    // A must stay at 0, which it would not if the prefab's binding reached across instances.
    e->find("B/Knob")->getComponent<Recorder>()->Signal();
    EXPECT_EQ(a->count, 0);
    EXPECT_EQ(b->count, 12) << "the prefab's binding, then the scene's";
}

TEST_F(PrefabFixture, MistakesNameTheFileThePlaceAndTheClosestName) {
    // Bad holds a type error. HoldsBad wraps it so that the error passes through two instances,
    // and the two Loop files instance each other, with Loop2 doing so at its root rather than in a
    // child.
    prefab("Bad", R"({"object": {"name": "Bad", "components": [{"type": "Recorder", "count": "two"}]}})");
    prefab("HoldsBad", R"({"object": {"name": "Holder", "children": [{"prefab": "Bad"}]}})");
    prefab("Loop", R"({"object": {"name": "Loop", "children": [{"prefab": "Loop2"}]}})");
    prefab("Loop2", R"({"object": {"prefab": "Loop"}})");
    struct Case {
        const char* scene;
        const char* message;
    };
    Case fatal[] = {
        {R"({"objects": [{"name": "Top", "children": [{"prefab": "Bad"}]}]})",
         "prefabs/Bad.json (instance at scenes/Test.json: objects[0].children[0]): object.components[0].count: expected an integer, found "
         "a string"},
        {R"({"objects": [{"prefab": "HoldsBad"}]})",
         "prefabs/Bad.json (instance at prefabs/HoldsBad.json: object.children[0], at scenes/Test.json: objects[0]): "
         "object.components[0].count: expected an integer"},
        {R"({"objects": [{"prefab": "ui/Button", "set": {"Label:Recorder.count": "x"}}]})",
         "scenes/Test.json: objects[0].set[\"Label:Recorder.count\"]: expected an integer, found a string"},
        {R"({"objects": [{"prefab": "ui/Buton"}]})",
         "scenes/Test.json: objects[0].prefab: no prefab 'ui/Buton' (prefabs/ui/Buton.json cannot be opened); did you mean 'ui/Button'?"},
        {R"({"objects": [{"prefab": "../scenes/Test"}]})", "scenes/Test.json: objects[0].prefab: \"../scenes/Test\" is not a prefab name"},
        {R"({"objects": [{"prefab": "/etc/passwd"}]})", "\"/etc/passwd\" is not a prefab name"},
        {R"({"objects": [{"prefab": "ui/Button\u0000x"}]})", "is not a prefab name"},
        {R"({"objects": [{"prefab": "Loop"}]})", "prefab 'Loop' instances itself (Loop > Loop2 > Loop)"},
    };
    for (auto& c : fatal) {
        SCOPED_TRACE(c.scene);
        // The expected text is searched for anywhere in the message, so a case may give just the
        // telling part. The second call runs only when the check fails, to show the whole message.
        EXPECT_NE(failure(c.scene).find(c.message), std::string::npos) << failure(c.scene);
    }

    // Misspelt names do not end the load, so a single build gathers all of these at once.
    std::vector<std::string> problems;
    build(R"({"objects": [{"prefab": "ui/Button", "postion": [1, 2],
        "set": {"Labl:active": false, "Label:Recorder.lable": "x", "Label:Recordr.label": "x", "Recorder#2.count": 1, "rect.sise": [1, 1]},
        "components": [{"type": "Recorder", "lable": "x"}, {"type": "Recordr"}]}]})",
          &problems);
    // The order is part of the check and differs from the order written above. Entries of "set"
    // whose object or component exists nowhere in the instance come last, after the problems found
    // in the instance's own keys and components. Recorder#2 is missing because numbering starts at
    // 0: the button has one Recorder, the instance appends a second as #1, and the misspelt
    // Recordr does not count.
    std::vector<std::string> expected = {
        "scenes/Test.json: objects[0].set[\"Label:Recorder.lable\"]: unknown field 'lable' of Recorder; did you mean 'label'?",
        "scenes/Test.json: objects[0].set[\"Label:Recordr.label\"]: unknown component type 'Recordr'; did you mean 'Recorder'?",
        "scenes/Test.json: objects[0].set[\"rect.sise\"]: unknown rect key 'sise'; did you mean 'size'?",
        "scenes/Test.json: objects[0].postion: unknown object key 'postion'; did you mean 'position'?",
        "scenes/Test.json: objects[0].components[0].lable: unknown field 'lable' of Recorder; did you mean 'label'?",
        "scenes/Test.json: objects[0].components[1].type: unknown component type \"Recordr\"; did you mean \"Recorder\"?",
        "scenes/Test.json: objects[0].set[\"Labl:active\"]: no object 'Labl' in prefab 'ui/Button'; did you mean 'Label'?",
        "scenes/Test.json: objects[0].set[\"Recorder#2.count\"]: 'ui/Button' has no Recorder#2 component",
    };
    EXPECT_EQ(problems, expected);
}

// Nesting is bounded with an error naming the file, never a crash; the place of
// a mistake at the deepest allowed level is still spelled out in full.
TEST_F(PrefabFixture, DeepNestingStopsWithAnErrorAndDeepPlacesAreSpelledOut) {
    // Wraps the innermost object in depth others, which puts it at level depth + 1. The text is
    // assembled in loops, so building it needs no deep recursion here.
    auto nested = [](size_t depth, const std::string& innermost) {
        std::string text = R"({"objects": [)";
        for (size_t i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
        text += innermost;
        for (size_t i = 0; i < depth; ++i) text += "]}";
        return text + "]}";
    };
    std::string deep = failure(nested(15000, R"({"name": "leaf"})"));
    // An rfind limited to position 0 tests for a prefix. Only the start and the tail of the
    // message are checked, and failures print 200 characters, because the place can be very long.
    EXPECT_EQ(deep.rfind("scenes/Test.json: objects[0].children[0].children[0].", 0), 0u) << deep.substr(0, 200);
    EXPECT_NE(deep.find(": objects nest more than 100 levels deep"), std::string::npos) << deep.substr(0, 200);

    // One object plus 99 child steps is the place of an object at level 100.
    std::string where = "objects[0]";
    for (int i = 0; i < 99; ++i) where += ".children[0]";
    // 98 wrappers put the leaf at level 99, which loads. 99 wrappers put it at level 100, where
    // the error is about the wrong count and not about nesting; that shows level 100 is still
    // allowed.
    EXPECT_EQ(failure(nested(98, R"({"name": "leaf"})")), "(loaded)");
    EXPECT_EQ(failure(nested(99, R"({"name": "leaf", "components": [{"type": "Recorder", "count": true}]})")),
              "scenes/Test.json: " + where + ".components[0].count: expected an integer, found a boolean");
}

}  // namespace

namespace {

// Each prefab of the game instances on its own with the game's components and
// no reports, so a misspelt field fails the suite even before a scene uses it.
// References out to the scene that instances it are the one thing it cannot find alone.
TEST(StudioPrefabs, EveryPrefabInstancesAloneWithoutProblems) {
    const fs::path root = TATTOO_SOURCE_DIR "/data/prefabs";
    engine::Engine e(engine::EngineConfig{TATTOO_SOURCE_DIR "/data", 1});
    setUpGameEngine(e);
    size_t seen = 0;
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        // Files with another extension are passed over and not counted in seen.
        if (entry.path().extension() != ".json") continue;
        // Turns a file path into the name a scene would use: ui/Button.json under the root becomes
        // ui/Button, with forward slashes on any platform.
        std::string name = fs::relative(entry.path(), root).replace_extension().generic_string();
        SCOPED_TRACE(name);
        ++seen;
        // A fresh report for each prefab keeps one prefab's problems from being shown under the
        // next one's name.
        engine::SceneLoadReport report;
        // The nested braces make {"objects": [{"prefab": name}]}, a scene holding just this one
        // instance. A thrown error fails the test but lets the loop go on to the remaining files.
        EXPECT_NO_THROW(engine::instantiateScene(e, json{{"objects", {{{"prefab", name}}}}}, "scenes/Check.json", report));
        // A missing object is forgiven only when its path does not start with "./". A path such as
        // "Canvas/Tray" may belong to a surrounding scene, but "./Label" points inside the prefab
        // itself and has to resolve here. Problems of other kinds fail the test.
        for (auto& p : report.problems)
            if (p.find(": no object at \"") == std::string::npos || p.find(": no object at \"./") != std::string::npos) ADD_FAILURE() << p;
    }
    // Without this, a folder holding no prefab files would pass.
    EXPECT_GT(seen, 0u);
}

}  // namespace

namespace {

// The tray's swatches select inks by index, so they list the engine's palette
// in its order; a new ink in platform/paint/colour.cpp needs its swatch in the scene.
TEST(StudioScene, PaletteSwatchesAreTheEnginesInksInOrder) {
    engine::Engine e(engine::EngineConfig{TATTOO_SOURCE_DIR "/data", 1});
    setUpGameEngine(e);
    // The scene must be loaded before its objects can be looked up by path.
    e.scenes().loadNow("GamePlay");
    engine::GameObject* palette = e.find("Canvas/PaintingView/Palette");
    ASSERT_NE(palette, nullptr);
    auto inks = engine::paint::defaultPalette();
    // A fatal check, because the loop uses one index for both lists and would run past the shorter
    // one.
    ASSERT_EQ(palette->childCount(), inks.size());
    for (size_t i = 0; i < inks.size(); ++i) {
        SCOPED_TRACE(inks[i].name);
        auto* swatch = palette->child(i).getComponent<engine::Image>();
        ASSERT_NE(swatch, nullptr);
        // The number in the name has to match the position, so moving a swatch without renaming it
        // fails even if the colours happen to agree.
        EXPECT_EQ(palette->child(i).name(), "Ink" + std::to_string(i));
        // The image holds channels from 0 to 1 and the ink from 0 to 255, so the former is scaled
        // up. Half a step of tolerance absorbs rounded decimals in the scene file: 0.502 * 255 is
        // 128.01, which matches 128.
        EXPECT_NEAR(swatch->color.r * 255, inks[i].colour.r, 0.5);
        EXPECT_NEAR(swatch->color.g * 255, inks[i].colour.g, 0.5);
        EXPECT_NEAR(swatch->color.b * 255, inks[i].colour.b, 0.5);
    }
    e.shutdown();
}

}  // namespace
