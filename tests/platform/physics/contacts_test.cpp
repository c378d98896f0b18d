/*
 * Checks which contact and end messages a box collider's object gets as another box meets and
 * leaves it, and which collider a point hits. Each test changes the machine's place, scale, time
 * or state, runs frames, then reads the journal that the design's Recorder fills. Changes must
 * come before the frames, since the journal is only written as the engine runs.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "tests/support/recorder.h"

using engine::BoxCollider2D;
using engine::Engine;
using testing_support::Recorder;

namespace {

struct ContactWorld {
    std::vector<std::string> journal;  // outlives the engine, whose teardown still writes to it
    Engine e;
    engine::GameObject* machine = nullptr;
    engine::GameObject* design = nullptr;
    // The machine is put at x 5, clear of the design, before the first frame, so no contact is
    // pending when a test begins. Clearing the journal last drops whatever that frame recorded.
    ContactWorld() {
        testing_support::registerTestComponents(e.registry());
        machine = &e.createObject("Machine");
        machine->setTag("Machine");
        machine->addComponent<BoxCollider2D>();
        design = &e.createObject("Design");
        design->addComponent<BoxCollider2D>();
        auto& r = design->addComponent<Recorder>();
        r.label = "design";
        r.journal = &journal;
        machine->transform.localPosition = {5, 0, 0};
        e.frame(0);
        journal.clear();
    }
    // At time scale 1 a frame of 0.02 makes one physics step, so n frames give n contact entries
    // while the boxes overlap.
    void physicsSteps(int n) {
        for (int i = 0; i < n; ++i) e.frame(0.02);
    }
};

struct ContactsFixture : ::testing::Test, ContactWorld {};

TEST_F(ContactsFixture, ContactEveryPhysicsStepWhileOverlapping) {
    physicsSteps(2);
    EXPECT_TRUE(journal.empty());
    // The machine now spans x 0 to 1 and overlaps the design's -0.5 to 0.5.
    machine->transform.localPosition = {0.5f, 0, 0};
    physicsSteps(3);
    EXPECT_EQ(journal, std::vector<std::string>(3, "design.contact Machine"));
    EXPECT_TRUE(machine->compareTag("Machine"));
}

TEST_F(ContactsFixture, OverlapEndOnMoveAwayDisableAndDeactivate) {
    struct Case {
        const char* name;
        std::function<void(ContactWorld&)> separate;
    };
    std::vector<Case> cases = {
        {"moved away",
         [](ContactWorld& f) {
             f.machine->transform.localPosition = {5, 0, 0};
         }},
        {"collider disabled", [](ContactWorld& f) { f.machine->getComponent<BoxCollider2D>()->setEnabled(false); }},
        {"object deactivated", [](ContactWorld& f) { f.machine->setActive(false); }},
        {"object destroyed", [](ContactWorld& f) { f.machine->destroy(); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, as separating may destroy the machine.
        ContactWorld f;
        f.machine->transform.localPosition = {0, 0, 0};
        f.physicsSteps(1);
        f.journal.clear();
        c.separate(f);
        // The second step shows that the end is reported once and not repeated.
        f.physicsSteps(2);
        EXPECT_EQ(std::count(f.journal.begin(), f.journal.end(), "design.end Machine"), 1);
        EXPECT_EQ(std::count(f.journal.begin(), f.journal.end(), "design.contact Machine"), 0);
    }
}

TEST_F(ContactsFixture, NoPhysicsStepsWhileScaleIsZero) {
    machine->transform.localPosition = {0, 0, 0};
    e.time().setTimeScale(0);
    physicsSteps(10);
    EXPECT_TRUE(journal.empty());
    // Ten frames at scale 0 leave no backlog: the next frame adds a single entry.
    e.time().setTimeScale(1);
    physicsSteps(1);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(ContactsFixture, ScaledBoxesAndHitTest) {
    // Unscaled, the box would span x 1.7 to 2.7 and miss the design.
    machine->transform.localScale = {4, 1, 1};
    machine->transform.localPosition = {2.2f, 0, 0};  // reaches x 0.2 .. 4.2; the design spans -0.5 .. 0.5
    physicsSteps(1);
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(&e.contacts().hitTest({4.0f, 0.2f})->gameObject(), machine);
    EXPECT_EQ(e.contacts().hitTest({-3, 0}), nullptr);
}

TEST_F(ContactsFixture, AGrabBoxTakesPressesButTouchesNothing) {
    auto& c = *machine->getComponent<BoxCollider2D>();
    c.grabSize = {4, 2};
    c.grabOffset = {2, 0};                             // the machine at x 5: grab box x 5 .. 9, the design at -0.5 .. 0.5
    machine->transform.localPosition = {-1.6f, 0, 0};  // box -2.1 .. -1.1, grab box -1.6 .. 2.4 over the design
    physicsSteps(1);
    EXPECT_TRUE(journal.empty()) << "the grab box is for the pointer only";
    EXPECT_EQ(&e.contacts().hitTest({2.0f, 0.5f})->gameObject(), machine);
    // x -2.0 is left of the grab box's edge at -1.6, so only the box can answer here.
    EXPECT_EQ(&e.contacts().hitTest({-2.0f, 0})->gameObject(), machine) << "the box itself still takes presses";
    EXPECT_EQ(e.contacts().hitTest({2.5f, 0}), nullptr);
}

}  // namespace
