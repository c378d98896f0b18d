/*
 * Pins down when the engine runs component hooks and how objects are found, placed and destroyed.
 * Recorder components write a line per hook into a shared journal, which tests compare after
 * switching objects, requesting destruction or stepping frames. Enabling and disabling act at
 * once, starting waits for a frame, and destruction waits for the end of one. Small local
 * components add what Recorder lacks: one that only starts, one that switches another object on
 * mid-frame, and one that listens for scene changes.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/recorder.h"

using engine::Engine;
using engine::GameObject;
using engine::Handle;
using testing_support::Recorder;

namespace {

struct Lifecycle : ::testing::Test {
    std::vector<std::string> journal;  // outlives the engine, whose teardown still writes to it
    Engine e;
    Lifecycle() { testing_support::registerTestComponents(e.registry()); }
    // The journal is set after addComponent returns, so hooks run inside that call leave no line.
    // Tests that want to see "create" add the recorder to an inactive object and switch it on
    // later.
    Recorder& add(GameObject& o, const std::string& label) {
        auto& r = o.addComponent<Recorder>();
        r.label = label;
        r.journal = &journal;
        return r;
    }
};

TEST_F(Lifecycle, HooksRunInOrderAcrossFrames) {
    auto& o = e.createObject("o");
    o.setActive(false);
    add(o, "a");
    EXPECT_TRUE(journal.empty()) << "nothing runs on an inactive object";
    o.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.enable"}));
    // The length of the frame doesn't matter: a frame of 0 s is enough to start what has been
    // enabled.
    e.frame(0);
    EXPECT_EQ(journal.back(), "a.start");
    // Off and on again without a frame between still gives both lines; the two aren't cancelled
    // against each other.
    o.setActive(false);
    o.setActive(true);
    e.frame(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.disable", "a.enable"}))
        << "created and started run once; enabled and disabled each time";
    // The frame after this disables the component before destroying it, so clean-up done on
    // disabling also happens for destroyed objects.
    o.destroy();
    EXPECT_EQ(journal.back(), "a.enable") << "destroy waits for the end of the frame";
    e.frame(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.disable", "a.enable", "a.disable", "a.destroy"}));
}

// Has no per-frame hook of its own, so the passes drop it after one call.
class StartsOnly : public engine::Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label;

protected:
    // Writes without a null check, so the journal must be set before the first frame.
    void onStart() override { journal->push_back(label + ".start"); }
};

// Turns an object on in its frame step.
class Switcher : public engine::Component {
public:
    GameObject* target = nullptr;
    // Counted in the switcher's own updates, starting at 1. It exists from the first frame here,
    // so that equals the frame number in the journal.
    int onFrame = 0;
    int frame = 0;

protected:
    void onUpdate() override {
        if (++frame == onFrame) target->setActive(true);
    }
};

TEST_F(Lifecycle, ComponentTurnedOnDuringAFrameStepsAsInCreationOrder) {
    // A component turned on by an earlier one's frame step starts and steps in
    // that frame; turned on by a later one, in the next. This holds after the
    // passes have dropped every component without per-frame hooks.
    struct Case {
        bool switcherFirst;
        std::vector<std::string> journal;
    };
    // With the switcher first, the target's place in frame 3 is still to come, so it starts and
    // steps at once. With it last, that place has gone by; in frame 4 both components start before
    // the recorder updates.
    for (const Case& c : {Case{true, {"frame 3", "t.start", "t.update", "s.start", "frame 4", "t.update"}},
                          Case{false, {"frame 3", "frame 4", "t.start", "s.start", "t.update"}}}) {
        journal.clear();
        Engine engine;
        testing_support::registerTestComponents(engine.registry());
        // Creation order is what the case varies: made here the switcher comes before the target,
        // made further down it comes after.
        Switcher* sw = c.switcherFirst ? &engine.createObject("switcher").addComponent<Switcher>() : nullptr;
        // These twenty start in frame 1 and then have nothing to be called for, so by frame 3 they
        // have been dropped and the order of the rest is put to the test.
        for (int i = 0; i < 20; ++i) {
            auto& idle = engine.createObject("idle" + std::to_string(i)).addComponent<StartsOnly>();
            idle.journal = &journal;
            idle.label = "idle";
        }
        auto& target = engine.createObject("target");
        target.setActive(false);
        auto& r = target.addComponent<Recorder>();
        r.label = "t";
        r.journal = &journal;
        r.logUpdates = true;
        auto& s = target.addComponent<StartsOnly>();
        s.label = "s";
        s.journal = &journal;
        if (!sw) sw = &engine.createObject("switcher").addComponent<Switcher>();
        sw->target = &target;
        sw->onFrame = 3;
        for (int f = 1; f <= 4; ++f) {
            // Removes the twenty start lines of the idle components at once, leaving the journal
            // to the frames of interest.
            if (f == 3) std::erase(journal, "idle.start");
            if (f >= 3) journal.push_back("frame " + std::to_string(f));
            engine.frame(1.0 / 60);
        }
        // Lines that don't bear on the order of starts and steps are taken out before comparing.
        std::erase_if(journal, [](const std::string& line) { return line == "t.physics" || line == "t.create" || line == "t.enable"; });
        EXPECT_EQ(journal, c.journal) << (c.switcherFirst ? "switcher created first" : "switcher created last");
        journal.clear();
    }
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotStarted) {
    auto& o = e.createObject("o");
    o.setActive(false);
    auto& r = add(o, "b");
    // Disabled while its object is inactive. Switching the object on then creates the component
    // but goes no further.
    r.setEnabled(false);
    o.setActive(true);
    e.frame(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"b.create"}));
    journal.clear();
    r.setEnabled(true);
    e.frame(0);
    // Create isn't repeated, and the start that was held back comes with the first frame after
    // enabling.
    EXPECT_EQ(journal, (std::vector<std::string>{"b.enable", "b.start"}));
}

TEST_F(Lifecycle, ParentDeactivationReachesChildren) {
    auto& parent = e.createObject("p");
    auto& child = parent.createChild("c");
    add(child, "c");
    e.frame(0);
    journal.clear();
    parent.setActive(false);
    // The child's own switch is untouched; what changes is whether it is active with its parents
    // taken into account.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{"c.disable"}));
    // Already inactive through its parent, so this writes no line. It does decide what happens
    // next: the parent returns and the child doesn't.
    child.setActive(false);
    parent.setActive(true);
    EXPECT_EQ(journal.size(), 1u) << "a child switched off itself stays off";
}

TEST_F(Lifecycle, HandlesEmptyAfterDestroy) {
    auto& o = e.createObject("o");
    auto& child = o.createChild("c");
    Handle<GameObject> ho(&o), hc(&child);
    Handle<Recorder> hr(&add(child, "r"));
    // Destroys the parent alone; the child and the recorder on it go too, and their handles empty
    // with the parent's.
    o.destroy();
    EXPECT_TRUE(ho && hc && hr) << "still there until the end of the frame";
    // Searching skips an object as soon as destruction is asked for, while handles hold until it
    // really goes.
    EXPECT_EQ(e.find("o"), nullptr) << "but no longer found";
    e.frame(0);
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
}

TEST_F(Lifecycle, FindByPathAndNameAndChildIndex) {
    auto& canvas = e.createObject("Canvas");
    auto& panels = canvas.createChild("Panels");
    auto& pause = panels.createChild("Pause");
    EXPECT_EQ(e.find("Canvas/Panels/Pause"), &pause);
    // A bare name is found at depth, without its path. A path that leads nowhere gives null, but a
    // child index out of range throws.
    EXPECT_EQ(e.find("Pause"), &pause);
    EXPECT_EQ(e.find("Canvas/Nope"), nullptr);
    EXPECT_EQ(&canvas.child(0), &panels);
    EXPECT_THROW(canvas.child(3), std::out_of_range);
}

TEST_F(Lifecycle, FailingOperationIsLoggedAndFrameGoesOn) {
    auto& o = e.createObject("Director");
    auto& r = add(o, "r");
    r.logUpdates = true;
    // A throw inside the operation becomes false and a log line with the object's name, the
    // component and the reason; an unknown operation name ends the same way.
    EXPECT_FALSE(e.callOperation(r, "Fail"));
    EXPECT_FALSE(e.callOperation(r, "NoSuchThing"));
    ASSERT_GE(e.log().recent().size(), 2u);
    EXPECT_NE(e.log().recent()[0].text.find("\"Director\": Recorder Recorder.Fail failed: boom"), std::string::npos);
    EXPECT_NE(e.log().recent()[1].text.find("has no operation \"NoSuchThing\""), std::string::npos);
    // The component is still usable after the two failures.
    EXPECT_TRUE(e.callOperation(r, "Add", engine::Arg::ofInt(3)));
    EXPECT_EQ(r.count, 3);
}

TEST_F(Lifecycle, WorldTransformsComposeAndInvert) {
    auto& p = e.createObject("p");
    p.transform.localPosition = {10, 0, 0};
    p.transform.localRotation = 90;
    p.transform.localScale = {2, 2, 1};
    auto& c = p.createChild("c");
    c.transform.localPosition = {1, 0, 0};
    // Scale comes first, then rotation, then position: (1, 0) doubles to (2, 0), turns by 90
    // degrees to (0, 2) and moves by 10 to (10, 2).
    engine::Vec3 w = c.worldPosition();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    // The way back undoes this in reverse: (4, 5) less (10, 0) is (-6, 5), turned back (5, 6),
    // halved (2.5, 3) as the new local position.
    c.setWorldPosition({4, 5, 0});
    EXPECT_NEAR(c.worldPosition().x, 4, 1e-4);
    EXPECT_NEAR(c.worldPosition().y, 5, 1e-4);
}

}  // namespace

namespace {

// getComponent keeps its last answer: it must follow every change of the object's components.
TEST_F(Lifecycle, GetComponentFollowsComponentsAddedAndDestroyed) {
    auto& o = e.createObject("o");
    // Looks before there is anything to find, so that a remembered "none" would show up as a wrong
    // answer in the next lookup.
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
    Recorder& first = add(o, "first");
    EXPECT_EQ(o.getComponent<Recorder>(), &first) << "a component added after a lookup that found none";
    EXPECT_EQ(o.getComponent<StartsOnly>(), nullptr);
    Recorder& second = add(o, "second");
    EXPECT_EQ(o.getComponent<Recorder>(), &first) << "the first in the object's order";
    // A lookup by base class matches derived components and gives the first of them.
    EXPECT_EQ(o.getComponent<engine::Component>(), &first) << "asked for a base class";
    e.requestDestroy(first);
    // The request takes effect in this frame; the lookup after it must move on to the second
    // recorder and not return the old pointer.
    e.frame(0);
    EXPECT_EQ(o.getComponent<Recorder>(), &second) << "not the destroyed one";
    e.requestDestroy(second);
    e.frame(0);
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
}

// Hears the scene changes it survives.
class SceneListener : public engine::Component {
public:
    std::vector<std::string>* journal = nullptr;

protected:
    // Also looks for the object called "new", so the line itself tells whether the incoming scene
    // has been built yet.
    void onSceneChange() override { journal->push_back(std::string("keeper.scene") + (engine().find("new") ? " with new" : "")); }
};

TEST_F(Lifecycle, ASurvivorHearsTheSceneChangeBetweenTheOldSceneAndTheNew) {
    auto& keeper = e.createObject("keeper");
    keeper.setSurviveSceneLoad(true);
    keeper.addComponent<SceneListener>().journal = &journal;
    // Makes a scene of one object with a Recorder, both carrying the label. The journal is
    // attached after loading, so the new recorder's own create and enable lines are not in it.
    auto load = [&](const char* label) {
        const std::string name = label;
        const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [{"name": ")" + name +
                                                           R"(", "components": [{"type": "Recorder", "label": ")" + name + R"("}]}]})");
        e.scenes().loadFromJson(scene, label, std::string("scenes/") + label + ".json");
        for (auto& r : e.roots())
            if (auto* rec = r->getComponent<Recorder>()) rec->journal = &journal;
    };
    load("old");
    e.frame(0);
    journal.clear();
    load("new");
    // No frame has run since the load, so the old scene is torn down within the call and doesn't
    // wait for the end of a frame as destroy() does.
    EXPECT_EQ(journal, (std::vector<std::string>{"old.disable", "old.destroy", "keeper.scene"}))
        << "the old scene has gone before the survivor hears, and the new one is not made yet";
}

}  // namespace
