/*
 * Loads small JSON scenes from text into a real Engine and checks what comes out: the object tree,
 * the report, and what a scene change leaves behind. The fixture's load parses the text and hands
 * the result to the scene loader, and the Recorder component makes fields, signals and lifecycle
 * calls visible to the tests. Errors come in two strengths: problems listed in the report, with
 * the rest of the scene still loaded, and a thrown SceneError, which leaves the current scene in
 * place. The last tests run a frame to see start calls and a deferred load take effect.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "tests/support/recorder.h"

using engine::Engine;
using engine::SceneError;
using nlohmann::json;
using testing_support::Recorder;

namespace {

// GoogleTest builds a new fixture for each test, so no scene or journal entry carries over. The
// journal is declared before the engine and so is destroyed after it: a Recorder that still points
// at the journal does not outlive it.
struct SceneFixture : ::testing::Test {
    std::vector<std::string> journal;
    Engine e;
    SceneFixture() { testing_support::registerTestComponents(e.registry()); }
    // Both steps get the same path, which is the prefix the expected messages carry. A SceneError
    // from either step passes through to the caller.
    engine::SceneLoadReport load(const std::string& text) {
        return e.scenes().loadFromJson(engine::parseSceneText(text, "scenes/Test.json"), "Test", "scenes/Test.json");
    }
};

TEST_F(SceneFixture, BuildsTreeFieldsReferencesAndBindings) {
    auto report = load(R"({
      "objects": [
        {"name": "Director", "components": [{"type": "Recorder", "label": "dir", "count": 2}]},
        {"name": "Canvas", "children": [
          {"name": "Play", "active": false, "position": [10, 20], "rect": {"anchor": [0.5, 0], "size": [300, 90]},
           "components": [{"type": "Recorder", "label": "button"}]}]}
      ],
      "bindings": [{"from": "Canvas/Play", "event": "Recorder.onSignal", "to": "Director", "call": "Recorder.Add", "arg": 5}]
    })");
    // front() runs only when the expectation fails, that is, when the list has an entry; on an
    // empty list it would be undefined.
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    auto* dir = e.find("Director")->getComponent<Recorder>();
    EXPECT_EQ(dir->label, "dir");
    auto* play = e.find("Canvas/Play");
    ASSERT_TRUE(play && play->rect);
    EXPECT_FALSE(play->activeSelf());
    EXPECT_EQ(play->rect->sizeDelta, (engine::Vec2{300, 90}));
    // A position of two numbers leaves z at 0.
    EXPECT_EQ(play->transform.localPosition, (engine::Vec3{10, 20, 0}));
    play->getComponent<Recorder>()->onSignal.invoke();
    // The scene sets count to 2 and the binding's argument is 5, so one signal gives 7, although
    // the sender, Play, is inactive.
    EXPECT_EQ(dir->count, 7);
}

TEST_F(SceneFixture, ProblemsAreReportedWithFileAndPlace) {
    auto report = load(R"({
      "objects": [{"name": "A", "components": [
          {"type": "Nope"}, {"type": "Recorder", "colour": 1}]}],
      "bindings": [
        {"from": "A", "event": "Recorder.onSignal", "to": "A", "call": "Recorder.Missing"},
        {"from": "A", "event": "Recorder.onSignal", "to": "A", "call": "Recorder.Add"},
        {"from": "Z", "event": "Recorder.onSignal", "to": "A", "call": "Recorder.Ping"}]
    })");
    // The whole list is compared, so order and number matter too: objects come before bindings,
    // each in the order written. Binding 1 names an operation that exists but leaves out its
    // argument.
    std::vector<std::string> expected = {
        "scenes/Test.json: objects[0].components[0].type: unknown component type \"Nope\"",
        "scenes/Test.json: objects[0].components[1].colour: unknown field 'colour' of Recorder",
        "scenes/Test.json: bindings[0].call: Recorder has no operation \"Missing\"",
        "scenes/Test.json: bindings[1].arg: Recorder.Add needs an integer argument",
        "scenes/Test.json: bindings[2].from: no object at \"Z\"",
    };
    EXPECT_EQ(report.problems, expected);
    EXPECT_NE(e.find("A"), nullptr) << "the rest of the scene loads";
}

TEST_F(SceneFixture, FatalErrorsNameTheFileAndKeepTheOldScene) {
    load(R"({"objects": [{"name": "Old"}]})");
    struct Case {
        const char* text;
        const char* message;
    };
    // The first text breaks on its second line, at the comma before the brace. Its message stops
    // at "column", so the exact column is not pinned down.
    Case cases[] = {
        {"{\"objects\": [\n  {\"name\": \"A\",}\n]}", "scenes/Test.json: line 2, column"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "count": "two"}]}]})",
         "scenes/Test.json: objects[0].components[0].count: expected an integer, found a string"},
        {R"({"objects": [{"components": []}]})", "scenes/Test.json: objects[0].name: every object has a name"},
        {R"({"objects": {}})", "scenes/Test.json: objects: expected an array"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            load(c.text);
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& err) {
            EXPECT_NE(std::string(err.what()).find(c.message), std::string::npos) << err.what();
        }
        // The cases share one engine, so Old has to survive every failed load, not just the first.
        EXPECT_NE(e.find("Old"), nullptr);
    }
}

TEST_F(SceneFixture, SceneChangeKeepsSurvivorsAndRunsTeardown) {
    load(R"({"objects": [{"name": "Ads", "survive": true}, {"name": "Level", "components": [{"type": "Recorder"}]}]})");
    // The journal is attached after load returns, so the "r.start" expected below shows that start
    // runs later than the load.
    e.find("Level")->getComponent<Recorder>()->journal = &journal;
    // A handle can be tested after the scene change, when a plain pointer could be dangling.
    engine::Handle<engine::GameObject> ads(e.find("Ads"));
    // The fixture loads its scenes under the name "Test", which is entry 0 here; that is the index
    // expected at the end.
    e.scenes().setBuildOrder({"Test"});
    e.frame(0);
    load(R"({"objects": [{"name": "Next"}]})");
    EXPECT_TRUE(ads);
    EXPECT_EQ(e.find("Level"), nullptr);
    EXPECT_NE(e.find("Next"), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.start", "r.disable", "r.destroy"}));
    EXPECT_EQ(e.scenes().activeBuildIndex(), 0);
}

TEST_F(SceneFixture, DeferredLoadHappensAtEndOfFrame) {
    load(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]}]})");
    e.scenes().setBuildOrder({"Nonexistent"});
    // The request alone changes nothing: A is still there on the next line, and the missing file
    // is first noticed within frame.
    e.scenes().requestLoad("Nonexistent");
    EXPECT_NE(e.find("A"), nullptr);
    e.frame(0);
    EXPECT_NE(e.find("A"), nullptr) << "a scene that cannot be read leaves the current one";
    EXPECT_EQ(e.scenes().failedLoad(), e.log().recent().back().text) << "the failure is a value as well as a log line";
    EXPECT_NE(e.log().recent().back().text.find("scenes/Nonexistent.json: cannot open the file"), std::string::npos);
}

}  // namespace
