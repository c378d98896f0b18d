#include <functional>
#include <map>
#include <string>

#include "ads/rewarded_revive.h"
#include "tests/gameplay/tattoo_work_fixture.h"

namespace {

using level_test::TattooWork;

struct NeedleWork : TattooWork {
    // Sets the angle in degrees directly, which saves the hundreds of frames a real climb would
    // need.
    void needleAt(float z) { needle->transform.localRotation = z; }
    // Keeps the needle out of the way of counting tests.
    void calmNeedle() { needleAt(0); }
};

TEST_F(NeedleWork, FirstStepShows30PercentThe700thStillWorksThe701stCompletes) {
    // Alpha starts at 0.3 and gains 0.001 a stroke. After 700 strokes the sum is 1 on paper, but
    // the float total is still just below it, so the label already reads 100% while completion
    // takes one more.
    stroke(1);
    EXPECT_EQ(needlePercent->text, "30%");
    EXPECT_TRUE(tattoo->isPiercing);
    EXPECT_EQ(tattoo->Pen.get(), machine);
    EXPECT_FLOAT_EQ(alphaOf(design->child(0)), tattoo->myAlpha) << "the second picture fades with the design";
    for (int i = 2; i <= 700; ++i) {
        stroke(1);
        // The needle climbs while inking, by 0.3 degrees a frame in the tests below. At that pace
        // 700 frames would pass the 160 limit and fail the level, so it is put back to 0 every 100
        // strokes.
        if (i % 100 == 0) calmNeedle();
    }
    EXPECT_LT(tattoo->myAlpha, 1.0f);
    EXPECT_EQ(needlePercent->text, "100%");
    EXPECT_TRUE(colliderOn(*design)) << "the 700th step does not complete";
    EXPECT_FALSE(sanitizer->activeSelf());

    stroke(1);
    EXPECT_GE(tattoo->myAlpha, 1.0f);
    EXPECT_FALSE(colliderOn(*design));
    EXPECT_TRUE(colliderOn(blood->gameObject())) << "the blood becomes wipeable";
    EXPECT_FALSE(colliderOn(*machine));
    EXPECT_FALSE(machine->getComponent<ToolController>()->enabled());
    auto* away = machine->getComponent<engine::TweenPosition>(1);
    EXPECT_TRUE(away->enabled());
    EXPECT_FALSE(away->forward()) << "the machine glides out on its second tween, backward";
    EXPECT_FALSE(painMeter->getComponent<engine::TweenScale>()->forward());
    EXPECT_FALSE(needleBar->getComponent<engine::TweenScale>()->forward());
    EXPECT_TRUE(sanitizer->activeSelf());
    EXPECT_TRUE(sanitizerBar->activeSelf());
    EXPECT_FLOAT_EQ(fillOf(*mainBar), 0.6f);
    EXPECT_FALSE(tattoo->isPiercing) << "the overlap ended with the collider";
}

TEST_F(NeedleWork, RestingOrForeignCollidersMakeNoProgress) {
    // The finger rests: the contact counts nothing and leaves the flag alone.
    e.frame(0.02);
    e.frame(0.02);
    EXPECT_FLOAT_EQ(tattoo->myAlpha, 0.3f);
    EXPECT_FALSE(tattoo->isPiercing);
    EXPECT_EQ(audio->plays, 0) << "no machine sound without work";

    stroke(3);
    ASSERT_TRUE(tattoo->isPiercing);
    float before = tattoo->myAlpha;
    auto& stranger = make("Stranger");
    stranger.transform.localPosition = {0.5f, 0, 0};
    add<engine::BoxCollider2D>(stranger);
    stroke(2);
    // Two strokes give 0.002 from the machine alone; a stranger that also inked would make it
    // 0.004.
    EXPECT_NEAR(tattoo->myAlpha, before + 0.002f, 1e-6) << "only the machine inks";
    stranger.transform.localPosition = {50, 0, 0};
    engine::PointerEvent ev;
    fade->onDrag(ev);
    e.frame(0.02);
    EXPECT_TRUE(tattoo->isPiercing) << "the machine still inked in that step after the stranger left";
}

TEST_F(NeedleWork, AnyOverlapEndingClearsPiercing) {
    stroke(2);
    auto& stranger = make("Stranger");
    add<engine::BoxCollider2D>(stranger);
    e.frame(0.02);
    ASSERT_TRUE(tattoo->isPiercing);
    // Switching it off ends the overlap at once, outside a physics step. No inking contact follows
    // to set the flag again, unlike when the stranger moved away during a stroke.
    stranger.setActive(false);
    EXPECT_FALSE(tattoo->isPiercing) << "cleared when the stranger left, though the machine still touches";
}

TEST_F(NeedleWork, MachineSoundStartsOnceAndRunsOn) {
    stroke(10);
    EXPECT_EQ(audio->plays, 1);
}

TEST_F(NeedleWork, NeedlePast160FailsOnceThenHoldsAt178) {
    machine->transform.localPosition = {50, 0, 0};  // no contact to clear or set the flag
    // This physics step ends the overlap. Without it the flag set next would be cleared when the
    // contact ended.
    frames(1, 0.02);
    tattoo->isPiercing = true;
    needleAt(159.9f);
    frames(1);
    EXPECT_NEAR(tattoo->needleAngle(), 160.2f, 1e-3);
    EXPECT_EQ(logCount("Level Fail"), 1);
    EXPECT_TRUE(Constants::isLevelFailed);
    // From 160.2 the needle needs 60 frames of 0.3 to reach 178.2, so 100 frames leave room to
    // show that it has stopped.
    frames(100);
    EXPECT_NEAR(tattoo->needleAngle(), 178.2f, 0.31f) << "stops once it has reached 178";
    float held = tattoo->needleAngle();
    frames(10);
    EXPECT_FLOAT_EQ(tattoo->needleAngle(), held);
    EXPECT_EQ(logCount("Level Fail"), 1) << "no second failure during the rise";
    EXPECT_TRUE(logged("+++++++++++++++++++++++++++++++++++++++++++++++++"));
}

TEST_F(NeedleWork, NeedleSinksToZeroWhenThePiercingStops) {
    machine->transform.localPosition = {50, 0, 0};
    frames(1, 0.02);
    needleAt(100);
    frames(1);
    EXPECT_NEAR(tattoo->needleAngle(), 99.7f, 1e-3);
    // 99.7 degrees at 0.3 a frame take 333 frames; the rest would carry it below 0 if it did not
    // settle.
    frames(340);
    EXPECT_FLOAT_EQ(tattoo->needleAngle(), 0) << "settles at 0, never just under 360";
}

TEST_F(NeedleWork, NeedleJustUnder360StartsClimbingFromZero) {
    machine->transform.localPosition = {50, 0, 0};
    frames(1, 0.02);
    tattoo->isPiercing = true;
    needleAt(-0.1f);  // reads 359.9: a sink that went a hair below 0
    frames(1);
    EXPECT_NEAR(tattoo->needleAngle(), 0.3f, 1e-4) << "not stuck above the 178 stop";
}

TEST_F(NeedleWork, PausedGameCannotFail) {
    stroke(2);
    ASSERT_TRUE(tattoo->isPiercing);
    needleAt(150);
    ui->Pause();
    // Unpaused, 600 frames would add 180 degrees, far past the limit.
    frames(600);
    EXPECT_FLOAT_EQ(tattoo->needleAngle(), 150) << "the needle waits with the game";
    EXPECT_FALSE(logged("Level Fail"));
    EXPECT_TRUE(tattoo->isPiercing) << "the player comes back to the level as they left it";
    ui->Resume();
    // From 150 the limit is 10 degrees away, about 34 frames, so 40 are enough.
    frames(40);
    EXPECT_TRUE(logged("Level Fail")) << "the pain goes on once the game runs again";
}

TEST_F(NeedleWork, PenEnableActsOnTheMachineThatTouchedLast) {
    // The stroke is needed first: the design learns which machine it works with from the contact.
    // The collider is then switched off by hand so that the revival has something to turn back on.
    stroke(1);
    machine->getComponent<engine::BoxCollider2D>()->setEnabled(false);
    ui->ReviveGame();
    EXPECT_TRUE(colliderOn(*machine));
    tattoo->PenDisable();
    EXPECT_FALSE(colliderOn(*machine));
}

// The failure panel is up: strokes on the design ink nothing and make no
// machine sound until a revive clears the failure; behind the success panel
// nothing inks at all.
TEST_F(NeedleWork, NoInkingBehindAnOutcomePanelUntilARevive) {
    stroke(5);
    const float before = tattoo->myAlpha;
    const int sounds = audio->plays;
    ui->levelFailFunction();
    stroke(100);  // longer than the machine sound
    EXPECT_FLOAT_EQ(tattoo->myAlpha, before) << "the failure panel is up";
    EXPECT_EQ(audio->plays, sounds) << "the machine sound does not start again";

    add<RewardedRevive>(make("Revive")).Revive();
    stroke(5);
    EXPECT_NEAR(tattoo->myAlpha, before + 0.005f, 1e-5) << "the revive gives the work back";

    Constants::isLevelCompleted = true;
    stroke(5);
    EXPECT_NEAR(tattoo->myAlpha, before + 0.005f, 1e-5) << "the success panel is up";
}

// The machine held on the design with the finger moving, at one refresh rate.
struct NeedleAtRefreshRate : NeedleWork, ::testing::WithParamInterface<int> {};

// The pain and the inking run on game time: at 30, 60 and 120 frames/s the
// level fails at the same moment, with the same work done.
TEST_P(NeedleAtRefreshRate, FailsAtTheSameGameTimeWithTheSameInk) {
    const int fps = GetParam();
    const double start = e.time().gameTime();
    engine::PointerEvent ev;
    while (!Constants::isLevelFailed && e.time().gameTime() - start < 20) {
        fade->onDrag(ev);
        e.frame(1.0 / fps);
    }
    ASSERT_TRUE(Constants::isLevelFailed) << fps << " frames/s";
    // 160 degrees at 0.3 a sixtieth: 8.89 s, to the frame after the first counted physics step.
    EXPECT_NEAR(e.time().gameTime() - start, 160 / 0.3 / 60 + 0.02, 1.0 / fps + 0.02) << fps << " frames/s";
    // 50 counted physics steps a second, 0.001 each, on every screen.
    EXPECT_NEAR(tattoo->myAlpha, 0.3f + 0.05f * float(e.time().gameTime() - start), 0.02f) << fps << " frames/s";
}

INSTANTIATE_TEST_SUITE_P(RefreshRates, NeedleAtRefreshRate, ::testing::Values(30, 60, 120));

// Another collider on the design, where the scene has no drag-motion
// component (two body parts shown, their stencils overlapping): no error.
TEST_F(NeedleWork, AForeignColliderNeedsNoDragMotion) {
    machine->transform.localPosition = {50, 0, 0};
    OnDragFade::instance = nullptr;
    add<engine::BoxCollider2D>(make("OtherStencil")).size = {2, 2};
    frames(10, 0.02);
    EXPECT_FALSE(loggedError());
}

}  // namespace

// The machine in use changes the work: needle power the steps of inking,
// stroke speed those of wiping, ink in the cup how fast the pain climbs. The
// studio's own machine, and one picked but not owned, work as they always have.
struct MachineCase {
    const char* name;
    std::map<std::string, int32_t> stored;
    int inkSteps, wipeSteps;
    float painRate;
};

struct MachineWork : TattooWork, testing::WithParamInterface<MachineCase> {
    MachineWork() : TattooWork(GetParam().stored) {}
    int strokesUntil(const std::function<bool()>& done) {
        int n = 0;
        while (!done() && n < 5000) {
            stroke(1);
            needle->transform.localRotation = 0;
            ++n;
        }
        return n;
    }
};

TEST_P(MachineWork, InksWipesAndHurtsByTheMachineInUse) {
    const MachineCase& c = GetParam();
    needle->transform.localRotation = 0;
    stroke(100);  // 2 s of piercing: 120 sixtieths of a second
    EXPECT_NEAR(tattoo->needleAngle(), 120 * PiercedTatto::kNeedleStep * c.painRate, 0.05f);
    EXPECT_EQ(100 + strokesUntil([&] { return !colliderOn(*design); }), c.inkSteps);
    EXPECT_EQ(strokesUntil([&] { return blood->completed(); }), c.wipeSteps);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, MachineWork,
    testing::Values(MachineCase{"StudiosOwn", {}, 701, 1001, 1.f},
                    MachineCase{"PickedButNotOwned", {{"MachineInUse", 1}, {"Damage1", 300}}, 701, 1001, 1.f},
                    MachineCase{"CoilAsBought", {{"WeaponOwned0", 1}, {"MachineInUse", 0}}, 467, 667, 100.f / 120.f},
                    MachineCase{"CoilFullyTuned",
                                {{"WeaponOwned0", 1}, {"MachineInUse", 0}, {"Damage0", 150}, {"Force0", 300}, {"Ammo0", 40}},
                                281,
                                501,
                                100.f / 140.f},
                    MachineCase{"RotaryAsBought", {{"WeaponOwned1", 1}, {"MachineInUse", 1}}, 351, 601, 100.f / 130.f},
                    MachineCase{"RotaryFullyTuned",
                                {{"WeaponOwned1", 1}, {"MachineInUse", 1}, {"Damage1", 300}, {"Force1", 350}, {"Ammo1", 50}},
                                175,
                                462,
                                100.f / 150.f},
                    MachineCase{"Pen", {{"WeaponOwned2", 1}, {"MachineInUse", 2}}, 141, 429, 100.f / 160.f}),
    [](const testing::TestParamInfo<MachineCase>& info) { return std::string(info.param.name); });
