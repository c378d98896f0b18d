/*
 * Runs UIHelper through the course of a level: the reset at start, pausing and leaving, success
 * with its stars, unlocks and rating request, and failure. Handlers are called directly, and their
 * effects are read from the static Constants flags, the preferences, the panels' active state and
 * the log. Success and failure exclude each other through those flags, so a test that wants both
 * outcomes clears a flag in between.
 */
#include "screens/ui_helper.h"

#include "tests/gameplay/level_fixture.h"

namespace {

using engine::GameObject;

struct Flow : level_test::LevelFixture {
    UIHelper* ui = nullptr;
    GameObject* successPanel = nullptr;
    GameObject* failPanel = nullptr;
    GameObject* ratePanel = nullptr;
    GameObject* objective = nullptr;

    // Panels are made inactive, so an active one proves that a handler opened it. The references
    // are set before the single frame at the end, because the helper's start work runs in that
    // frame and already opens the objective panel.
    void build(bool withPanels = true) {
        GameObject& o = make("UI");
        ui = &add<UIHelper>(o);
        auto& effects = add<engine::AudioSource>(o);
        ui->audioSource = &effects;
        ui->gamePlay = &add<engine::AudioSource>(o);
        if (withPanels) {
            successPanel = &make("Success", nullptr, false);
            failPanel = &make("Fail", nullptr, false);
            ratePanel = &make("Rate", nullptr, false);
            objective = &make("Objective", nullptr, false);
            ui->successPopUp = successPanel;
            ui->failPopUp = failPanel;
            ui->rateUsPopup = ratePanel;
            ui->objectivePopup = objective;
            ui->pausePopup = &make("Pause", nullptr, false);
            // A three-star success indexes this list and throws std::out_of_range when it is
            // shorter, so all three entries are needed.
            for (int k = 0; k < 3; ++k) ui->Stars.push_back(&make("Star" + std::to_string(k), nullptr, false));
        }
        frames(1);
    }
    // Tests have no scene files: a load request shows in the error it leaves.
    int loadsOf(const std::string& scene) { return testing_support::linesContaining(e.log(), "scenes/" + scene + ".json"); }
};

TEST_F(Flow, StartResetsTheLevelAndOpensTheObjective) {
    // All three flags are set beforehand, so that finding them false afterwards proves the start
    // cleared them.
    Constants::isLevelFailed = Constants::isLevelCompleted = Constants::isLevelPaused = true;
    build();
    EXPECT_EQ(UIHelper::Instance.get(), ui);
    EXPECT_FALSE(Constants::isLevelFailed || Constants::isLevelCompleted || Constants::isLevelPaused);
    EXPECT_TRUE(objective->activeSelf());
    EXPECT_TRUE(Constants::isTutorailShowing);
    // The default of -1 tells a stored 0 from a missing key: the start has to write the value.
    EXPECT_EQ(e.prefs().getInt("RateUs", -1), 0);
    EXPECT_TRUE(logged("RateUsPref0"));
    EXPECT_EQ(e.services().screen->sleepTimeout(), -1);
    EXPECT_FLOAT_EQ(e.time().timeScale(), 1) << "play goes on under the objective";
    ui->CloseObjectivePressedTimeDelay();
    frames(1);
    EXPECT_FALSE(objective->activeSelf());
    EXPECT_FALSE(Constants::isTutorailShowing);
}

TEST_F(Flow, MissingPanelsAndSourceAreLoggedAndTheRestGoesOn) {
    GameObject& o = make("UI");
    // Added by hand instead of through build(), so that no panel, star or audio source is
    // assigned.
    ui = &add<UIHelper>(o);
    frames(1);
    EXPECT_TRUE(logged("No Objective Panel Found "));
    EXPECT_TRUE(logged("No AudioSource Found "));
    ui->Pause();
    EXPECT_TRUE(logged("No Pause Panel Found "));
    EXPECT_TRUE(Constants::isLevelPaused);
    EXPECT_FLOAT_EQ(e.time().timeScale(), 0);
    ui->Resume();
    ui->levelFailFunction();
    EXPECT_TRUE(logged(" No Fail Panel Found "));
    // The failure just above set this flag, and a success on a failed level is refused. Without
    // clearing it the call would return before it reached the stars, and nothing would be thrown.
    Constants::isLevelFailed = false;
    EXPECT_THROW(ui->levelCompleteFunction(), std::out_of_range) << "three stars need three star objects";
}

TEST_F(Flow, SuccessShowsStarsAndPanel) {
    build();
    // A looping 30-second clip cannot run out during the test, so silence could come only from the
    // helper stopping it.
    ui->gamePlay->clip = level_test::clipOf(30);
    ui->gamePlay->loop = true;
    ui->PlayGpMusic();
    ui->levelCompleteFunction();
    frames(1);
    EXPECT_TRUE(ui->gamePlay->isPlaying()) << "the music plays on through the success panel";
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(ui->Stars[size_t(k)]->activeSelf());
    EXPECT_TRUE(logged("Here3"));
    EXPECT_TRUE(logged("Level Complete"));
    EXPECT_TRUE(successPanel->activeSelf());
    EXPECT_TRUE(Constants::isLevelCompleted);
    EXPECT_FLOAT_EQ(e.time().timeScale(), 1) << "the scene runs on behind the panel";
}

TEST_F(Flow, RatingRequestOnEverySecondSuccessUntilAccepted) {
    build();
    // Successes 2 and 4 bring the request. Postponing it after the second keeps the rhythm going;
    // accepting it after the fourth ends it.
    const bool offered[] = {false, true, false, true};
    for (int n = 0; n < 4; ++n) {
        // Closes the panel before each round, so that an offer from the round before is not taken
        // for a new one.
        ratePanel->setActive(false);
        // By an offered round the stars were already saved by an earlier success, so the flush
        // seen there belongs to the rating request.
        int flushesBefore = prefs->flushes;
        ui->levelCompleteFunction();
        EXPECT_EQ(ratePanel->activeSelf(), offered[n]) << "success " << n + 1;
        if (offered[n]) {
            EXPECT_GT(prefs->flushes, flushesBefore) << "the store is flushed before the panel opens";
        }
        if (n == 1) ui->RateLaterPressed();
    }
    EXPECT_EQ(logCount("Here"), 2);
    ui->RatePressed();
    EXPECT_EQ(e.prefs().getInt("RateUs"), 1);
    // Four more successes would cover two further offers at the old rhythm.
    for (int n = 0; n < 4; ++n) ui->levelCompleteFunction();
    EXPECT_FALSE(ratePanel->activeSelf()) << "accepted once, never asked again";
}

// One row: the level played, the stored highest open level, that stored value after the success,
// and whether an unlock, and with it a flush, is expected.
struct UnlockCase {
    int32_t level;
    int32_t stored;  // -1: no key
    int32_t expected;
    bool unlocks;
};

// The stored level rises by one exactly when the level played equals it: playing 3 with 3 stored
// gives 4, while playing 2 with 3 stored leaves 3. A missing key reads as 0 and matches none of
// the levels played.
TEST_F(Flow, UnlockOnlyFromTheHighestOpenLevel) {
    build();
    const UnlockCase cases[] = {
        {3, 3, 4, true},
        {2, 3, 3, false},
        {1, 1, 2, true},
        {1, 5, 5, false},
        {1, -1, 0, false},
        {1, 0, 0, false},                         // no key: the level selection was never opened
        {INT32_MAX, INT32_MAX, INT32_MIN, true},  // the 32-bit counter wraps past the last level
    };
    e.prefs().setInt("RateUs", 1);  // no rating request and no better stars: every flush here is an unlock
    for (const auto& c : cases) {
        // With three stars already stored for this level, the success cannot improve them and so
        // causes no flush of its own.
        e.prefs().setInt("Stars" + std::to_string(c.level), 3);
        // Removes what the previous row left, so that a row with -1 really runs without the key.
        e.prefs().deleteKey("Levels");
        if (c.stored >= 0) e.prefs().setInt("Levels", c.stored);
        Constants::LevelNumber = c.level;
        int flushes = prefs->flushes;
        ui->levelCompleteFunction();
        EXPECT_EQ(e.prefs().getInt("Levels"), c.expected) << "level " << c.level << ", stored " << c.stored;
        EXPECT_EQ(prefs->flushes > flushes, c.unlocks) << "level " << c.level << ", stored " << c.stored;
    }
    EXPECT_TRUE(logged(" Next UnLocked Level 4"));
    EXPECT_TRUE(logged(" Next UnLocked Level -2147483648"));
    // Signed overflow is undefined behaviour in C++, so both this counter and the unlocked level
    // need an increment with defined wraparound; a plain ++ on int32_t would not guarantee these
    // results.
    Constants::LevelCompleteCounter = INT32_MAX;
    ui->levelCompleteFunction();
    EXPECT_EQ(Constants::LevelCompleteCounter, INT32_MIN) << "the success counter wraps too";
    Constants::LevelNumber = 3;
    e.prefs().setInt("Levels", 3);
    // The first call raises the stored level from 3 to 4. The second still plays level 3, which no
    // longer equals the stored value, so nothing moves.
    ui->levelCompleteFunction();
    ui->levelCompleteFunction();
    EXPECT_EQ(e.prefs().getInt("Levels"), 4) << "a second success cannot unlock twice";
}

// Better stars are flushed at once, also on a level that unlocks nothing
// (level 1 of 3 open), so a crash right after the panel keeps them.
TEST_F(Flow, BestStarsAreNeverLoweredAndBetterOnesAreFlushed) {
    build();
    e.prefs().setInt("RateUs", 1);
    e.prefs().setInt("Levels", 3);
    struct Case {
        int32_t stars, stored, expected;
        bool flushed;
    } cases[] = {{2, -1, 2, true}, {3, 2, 3, true}, {1, 3, 3, false}, {3, 3, 3, false}};
    for (const auto& c : cases) {
        e.prefs().deleteKey("Stars1");
        // A stored value of -1 leaves the key absent, which stands for a level never finished
        // before; any stars then count as better.
        if (c.stored >= 0) e.prefs().setInt("Stars1", c.stored);
        Constants::starCount = c.stars;
        const int flushes = prefs->flushes;
        ui->levelCompleteFunction();
        EXPECT_EQ(e.prefs().getInt("Stars1"), c.expected) << c.stars << " stars over " << c.stored;
        // The count is exact because the other causes of a flush are ruled out: the rating was
        // accepted, and level 1 is below the highest open level.
        EXPECT_EQ(prefs->flushes - flushes, c.flushed ? 1 : 0) << c.stars << " stars over " << c.stored;
    }
}

TEST_F(Flow, OneOutcomePerLevel) {
    build();
    ui->levelFailFunction();
    EXPECT_TRUE(failPanel->activeSelf());
    ui->levelCompleteFunction();
    EXPECT_FALSE(successPanel->activeSelf()) << "a failed level cannot then succeed";
    EXPECT_EQ(e.prefs().getInt("Levels"), 0);
    // The refused success leaves no trace: no panel, no unlock and no step of the success counter.
    EXPECT_EQ(Constants::LevelCompleteCounter, 0);

    // Opens the way for the reverse order. The completed flag needs no reset, since the success
    // above was refused.
    Constants::isLevelFailed = false;
    failPanel->setActive(false);
    ui->levelCompleteFunction();
    ui->levelFailFunction();
    EXPECT_FALSE(failPanel->activeSelf()) << "a level that succeeded cannot then fail";
    EXPECT_FALSE(Constants::isLevelFailed);
}

// One way out of the pause. The pointer to member lets a single loop call each handler on the same
// helper.
struct LeaveCase {
    const char* name;
    void (UIHelper::*handler)();
    const char* scene;  // nullptr: stays
};

TEST_F(Flow, EveryWayOutOfThePauseRunsTheGameAgain) {
    build();
    const LeaveCase cases[] = {
        {"Resume", &UIHelper::Resume, nullptr},
        {"ResumeDelay", &UIHelper::ResumeDelay, nullptr},
        {"PauseHome", &UIHelper::PauseHome, "MainMenu"},
        {"PauseHomeDelay", &UIHelper::PauseHomeDelay, "MainMenu"},
        {"RestartDelay", &UIHelper::RestartDelay, "GamePlay"},
        {"HomeDelay", &UIHelper::HomeDelay, "MainMenu"},
        {"NextDelay", &UIHelper::NextDelay, "LevelSelection"},
        {"Restart", &UIHelper::Restart, "GamePlay"},
        {"Home", &UIHelper::Home, "MainMenu"},
        {"Next", &UIHelper::Next, "LevelSelection"},
    };
    for (const auto& c : cases) {
        // Pausing anew in each round sets the time scale to 0, so the 1 seen afterwards must come
        // from the handler under test.
        ui->Pause();
        ASSERT_FLOAT_EQ(e.time().timeScale(), 0);
        // Several rows lead to the same scene, so loads are compared with the count before the
        // call. A failed load leaves the current scene in place, which is why one helper can serve
        // all rows.
        int loads = c.scene ? loadsOf(c.scene) : 0;
        (ui->*c.handler)();
        // Checked before a frame runs: the Delay handlers too must restart time at once. Game time
        // stands still at scale 0, so a step waiting on it would never come.
        EXPECT_FLOAT_EQ(e.time().timeScale(), 1) << c.name;
        frames(1);  // runs a step a Delay handler scheduled, and the load
        if (c.scene) {
            EXPECT_EQ(loadsOf(c.scene), loads + 1) << c.name;
        }
    }
}

TEST_F(Flow, PauseStopsGameTimeTwiceOver) {
    build();
    // The second call must not build up a second level of pausing: the one Resume below closes the
    // panel and clears the flag.
    ui->Pause();
    ui->Pause();
    EXPECT_TRUE(ui->pausePopup->activeSelf());
    EXPECT_FLOAT_EQ(e.time().timeScale(), 0);
    // Frames still run while paused, but game time must not advance by even a fraction.
    double t = e.time().gameTime();
    frames(10);
    EXPECT_DOUBLE_EQ(e.time().gameTime(), t);
    ui->Resume();
    EXPECT_FALSE(ui->pausePopup->activeSelf());
    EXPECT_FALSE(Constants::isLevelPaused);
}

TEST_F(Flow, TheBackKeyPausesAndResumesUntilTheLevelEnds) {
    build();
    // One key press: raises the key flag and runs the frame in which the helper reads it.
    auto backKey = [&] {
        e.services().backKeyDown = true;
        frames(1);
    };
    backKey();
    EXPECT_TRUE(ui->pausePopup->activeSelf());
    EXPECT_TRUE(Constants::isLevelPaused);
    EXPECT_FLOAT_EQ(e.time().timeScale(), 0);
    // This press arrives at time scale 0, so the key has to be read in frames where no game time
    // passes.
    backKey();
    EXPECT_FALSE(ui->pausePopup->activeSelf());
    EXPECT_FALSE(Constants::isLevelPaused);
    EXPECT_FLOAT_EQ(e.time().timeScale(), 1);
    ui->levelCompleteFunction();
    backKey();
    EXPECT_FALSE(ui->pausePopup->activeSelf()) << "no pause over the success panel";
}

TEST_F(Flow, ObjectButtonsShowAndHide) {
    build();
    auto& thing = make("Thing", nullptr, false);
    ui->ActivateObjects(&thing);
    EXPECT_TRUE(thing.activeSelf());
    ui->DeActivateObjects(&thing);
    EXPECT_FALSE(thing.activeSelf());
}

}  // namespace
