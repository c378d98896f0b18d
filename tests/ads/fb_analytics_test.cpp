/*
 * Drives the analytics component against the engine's own analytics client, and the "watch a video
 * to continue" flow against an ad network the test can finish or close at will. Analytics tests
 * log through the component and read back the JSON lines the client stored, so a dropped event
 * shows as a missing line. Revive tests first play a scene up to a failed level, then end the
 * video and look at the flags in Constants. Those flags and FbAnalytics::ins are static, shared by
 * every object in the scene, and the outcome depends on running frames between the steps.
 */
#include "ads/fb_analytics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads/ads_manager_wrapper.h"
#include "ads/rewarded_revive.h"
#include "gameplay/pierced_tatto.h"
#include "platform/physics/box_collider.h"
#include "screens/ui_helper.h"
#include "tests/ads/ads_fixture.h"

namespace {

struct Analytics : level_test::LevelFixture {
    engine::AnalyticsClient& client = *e.services().find<engine::AnalyticsClient>();

    // Reduces each stored JSON line to its "name" field, in the order sent, so one comparison
    // checks content, order and count together.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& l : client.eventLines()) out.push_back(nlohmann::json::parse(l)["name"]);
        return out;
    }
};

TEST_F(Analytics, EventsBeforeTheClientAnswersAreDroppedAndLaterOnesReachIt) {
    FbAnalytics& a = make("Analytics").addComponent<FbAnalytics>();
    EXPECT_EQ(FbAnalytics::ins.get(), &a);
    EXPECT_TRUE(a.gameObject().surviveSceneLoad());
    // Before the first frame there is no answer yet, and the status reads UnavailableOther, so the
    // event logged next is lost and not queued.
    EXPECT_EQ(a.status(), engine::DependencyStatus::UnavailableOther);
    a.LogEvent("MainMenu");
    frames(1);
    EXPECT_TRUE(a.ready());
    a.LogEvent("LevelSelection");
    EXPECT_EQ(names(), (std::vector<std::string>{"LevelSelection"}));
}

TEST_F(Analytics, AnUnavailableClientGetsNoEventForTheWholeRun) {
    client.setAnswer(engine::DependencyStatus::UnavailableMissing);
    FbAnalytics& a = make("Analytics").addComponent<FbAnalytics>();
    frames(3);
    EXPECT_EQ(a.status(), engine::DependencyStatus::UnavailableMissing);
    a.LogEvent("MainMenu");
    a.LogEvent("Level", "number", 3);  // handed over untested, but collection is off
    EXPECT_TRUE(client.eventLines().empty());
    EXPECT_FALSE(loggedError());
}

TEST_F(Analytics, ASecondComponentTakesOverAndDropsEventsUntilItsOwnCheckAnswers) {
    make("A").addComponent<FbAnalytics>();
    frames(1);
    // The first component is ready by now. Creating the second repoints ins at once, and readiness
    // belongs to the component, so "dropped" is lost although the client has already answered the
    // first one.
    FbAnalytics& second = make("B").addComponent<FbAnalytics>();
    EXPECT_EQ(FbAnalytics::ins.get(), &second);
    FbAnalytics::ins->LogEvent("dropped");
    frames(1);
    FbAnalytics::ins->LogEvent("kept");
    EXPECT_EQ(names(), (std::vector<std::string>{"kept"}));
}

// Level 12 started, then failed: the flow controller's two events, worded exactly.
TEST_F(Analytics, ALevelStartedAndFailedSendsBothLevelEventsWithTheNumber) {
    make("Analytics").addComponent<FbAnalytics>();
    frames(1);
    // Set before the UIHelper exists, because both event names carry this number.
    Constants::LevelNumber = 12;
    UIHelper& ui = make("UI").addComponent<UIHelper>();
    frames(1);
    ui.levelFailFunction();
    // The first name has three spaces before the number and the second has one; the comparison is
    // exact.
    EXPECT_EQ(names(), (std::vector<std::string>{"Game Play Level Number   12", "Gameplay Level Number Failed 12"}));
    auto last = nlohmann::json::parse(client.eventLines().back());
    // The number travels inside the name, so the parameters stay an empty object.
    EXPECT_EQ(last["parameters"], nlohmann::json::object());
    EXPECT_TRUE(last.contains("game_time"));
}

// "Watch a video to continue": the failed level revives only for a video watched to its end.
struct Revive : ads_test::AdsFixture {
    UIHelper* ui = nullptr;
    RewardedRevive* revive = nullptr;
    engine::GameObject* failPanel = nullptr;
    engine::GameObject* button = nullptr;
    engine::BoxCollider2D* pen = nullptr;

    // Leaves the scene with a failed level, the fail panel up and a video ready. The pointers
    // above are null until this has run.
    void level() {
        build();
        initialized();
        engine::GameObject& work = make("Work");
        PiercedTatto& needle = work.addComponent<PiercedTatto>();
        engine::GameObject& penObject = make("Pen");
        pen = &penObject.addComponent<engine::BoxCollider2D>();
        // Starts disabled, so finding it enabled later proves that the revive switched it on.
        pen->setEnabled(false);
        needle.Pen = &penObject;
        needle.Needle = &make("Needle");
        failPanel = &make("Fail", nullptr, false);
        button = &make("Watch", failPanel, false);
        revive = &failPanel->addComponent<RewardedRevive>();
        revive->watchButton = button;
        engine::GameObject& u = make("UI");
        ui = &u.addComponent<UIHelper>();
        ui->failPopUp = failPanel;
        for (int k = 0; k < 3; ++k) ui->Stars.push_back(&make("Star" + std::to_string(k), nullptr, false));
        // Time for the level's own interstitial to open. It has to be closed before the level
        // fails, or the later closeFullScreen and watchToEnd calls would meet the wrong ad.
        seconds(1.1);
        EXPECT_TRUE(net.closeFullScreen()) << "the level's own interstitial";
        seconds(1);
        Constants::starCount = 3;
        ui->levelFailFunction();
        frames(1);
    }
};

TEST_F(Revive, AVideoWatchedToTheEndLiftsTheFailureAndTheLevelCanStillSucceed) {
    level();
    EXPECT_TRUE(button->activeSelf()) << "a video is ready";
    ui->levelCompleteFunction();
    EXPECT_FALSE(Constants::isLevelCompleted) << "a failed level ignores a success";
    revive->WatchVideoToContinue();
    ASSERT_TRUE(net.watchToEnd());
    seconds(0.5);
    EXPECT_FALSE(Constants::isLevelFailed);
    EXPECT_FALSE(failPanel->activeSelf());
    EXPECT_TRUE(pen->enabled()) << "the machine works again";
    EXPECT_FALSE(loggedError());
    // The same call that was ignored above now counts, because the failure has been lifted.
    ui->levelCompleteFunction();
    EXPECT_TRUE(Constants::isLevelCompleted);
}

TEST_F(Revive, AVideoClosedEarlyLeavesTheLevelFailed) {
    level();
    revive->WatchVideoToContinue();
    ASSERT_TRUE(net.closeFullScreen());
    // Two frames are too short for the next video to load, so the button is hidden; a second later
    // it is back and the player can try again.
    frames(2);
    EXPECT_FALSE(button->activeSelf()) << "the next video is still loading";
    seconds(1);
    EXPECT_TRUE(Constants::isLevelFailed);
    EXPECT_TRUE(failPanel->activeSelf());
    EXPECT_TRUE(button->activeSelf());
}

}  // namespace
