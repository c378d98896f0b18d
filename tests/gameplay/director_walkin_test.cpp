/*
 * Plays the customer's walk-in on a stepped clock and checks the log, the pictures, the cycles and
 * the panels at chosen seconds. A test calls start with a mode and, where it matters, a kind, then
 * seconds to move time on, and reads the result from the director and the scene objects. Waits add
 * up within a test, so changing one shifts what the later checks see. Changes to the scene that
 * the opening steps must meet, such as a looping cycle or a missing door, are made before start.
 * Tests of a single operation start a mode that runs no walk-in and call the director directly.
 */
#include <set>

#include "tests/gameplay/walkin_fixture.h"

namespace walkin_test {
namespace {

using Lines = std::vector<StudioScene::Line>;

TEST_F(Studio, FreeModeChainLogsEveryStepAtItsSecond) {
    start("FreeMode", 2);
    // Just past the last step, which falls one frame after 47 s; a shorter run would lose the
    // final "0" line.
    seconds(47.1);
    // The whole list is compared, so an extra, missing or reordered line fails too. The "2" at 12
    // s is the kind given to start.
    const Lines expected = {
        {"In Free Mode", 0},        {"In Free Mode", 0},      {"Door Open", 0}, {"Front Walk", 0},        {"Side Walk", 5},
        {"Door Close", 8},          {"Static Side Pose", 10}, {"2", 12},        {"Front Walk Again", 12}, {"Conversation Started", 12},
        {"Conversation Ended", 33}, {"0", 47 + kDt},  // the category opened with the body part; the second clips began a turn after 33 s
    };
    EXPECT_EQ(infoLog(), expected);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(SelectedLevelCustomers::Instance.get(), director);
    EXPECT_EQ(director->customerNumber, 2);
    EXPECT_EQ(dialogFace->getComponent<engine::Image>()->sprite, director->DialogCustomersImages[2]);
}

// Closing the door does not stop the opening cycle: one that loops goes on
// writing the door's picture beside the closing one.
TEST_F(Studio, ClosingTheDoorLeavesALoopingOpeningCycleOn) {
    cycle(*door, 0).loop = true;
    start("FreeMode", 2);
    seconds(8 + kDt);
    EXPECT_TRUE(cycle(*door, 1).enabled()) << "the door closes at 8 s";
    EXPECT_TRUE(cycle(*door, 0).enabled()) << "and the opening cycle still runs";
}

TEST_F(Studio, FreeModeShowsWhatEachStepShows) {
    start("FreeMode", 2);
    EXPECT_TRUE(cycle(*door, 0).enabled()) << "the door opens at 0 s";
    EXPECT_TRUE(cycle(*customer, 2).enabled());
    EXPECT_EQ(picture(), director->customerType[2]);
    EXPECT_EQ(customer->rect->sizeDelta, (engine::Vec2{260, 560})) << "native size of the front picture";
    // One frame lets the running cycle write its first picture, which replaces the size set by the
    // step itself.
    e.frame(kDt);
    EXPECT_EQ(customer->rect->sizeDelta, (engine::Vec2{100, 200})) << "then of the walk frame the cycle shows";
    EXPECT_TRUE(bgAnim->enabled() && bgAnim->isPlaying());
    EXPECT_TRUE(customerAnim->enabled() && customerAnim->isPlaying());

    // Takes off the frame already run, so the clock stands at 5 s. The waits below bring it to 8,
    // 10, 12, 33, 40.1, 46.1 and 47.1 s.
    seconds(5 - kDt);
    EXPECT_FALSE(cycle(*customer, 2).enabled());
    EXPECT_TRUE(cycle(*customer, 7).enabled()) << "side walk of kind 2 at place 7";
    seconds(3);
    EXPECT_TRUE(cycle(*door, 1).enabled()) << "the door closes at 8 s";
    seconds(2);
    EXPECT_FALSE(cycle(*customer, 7).enabled());
    EXPECT_EQ(picture(), director->currentCustomerStaticSprite[2]);
    EXPECT_EQ(customer->rect->sizeDelta, (engine::Vec2{100, 200})) << "the still pose is not resized";
    seconds(2);
    EXPECT_TRUE(conversation->activeSelf());
    EXPECT_TRUE(cycle(*customer, 2).enabled()) << "front walk again during the talk";
    seconds(21);
    EXPECT_FALSE(conversation->activeSelf());
    seconds(7.1);
    EXPECT_FALSE(cycle(*customer, 2).enabled());
    EXPECT_EQ(picture(), director->SittingCustomerImages[2]);
    EXPECT_EQ(customer->rect->sizeDelta, (engine::Vec2{320, 480}));
    EXPECT_FALSE(dimLight->activeSelf());
    seconds(6);
    EXPECT_TRUE(dimLight->activeSelf());
    EXPECT_FALSE(bodyPanel->activeSelf());
    seconds(1);
    EXPECT_TRUE(bodyPanel->activeSelf());
    EXPECT_TRUE(selection->activeSelf());
    EXPECT_TRUE(attendant->activeSelf());
    // The part is drawn at random, so only the range for kind 2 can be checked, and that the
    // director recorded the part on show.
    const int part = shownBodyPart();
    EXPECT_GE(part, 0);
    EXPECT_LE(part, 4);
    EXPECT_EQ(director->currentBodyPart, part);
    EXPECT_TRUE(panels[0]->activeSelf());
    EXPECT_FALSE(registerPanel->activeSelf());
}

// The rule for each kind, over many draws: kinds 0, 2, 4 get 0 to 4, kinds 1
// and 3 get 6 to 10, any other kind none; the selection panel opens every time.
TEST_F(Studio, BodyPartRuleForEachKind) {
    start("Nothing");
    struct Case {
        int kind;
        int lo, hi;  // -1: no body part
    };
    const Case cases[] = {{0, 0, 4}, {1, 6, 10}, {2, 0, 4}, {3, 6, 10}, {4, 0, 4}, {5, -1, -1}, {-1, -1, -1}};
    for (const Case& c : cases) {
        std::set<int> seen;
        // With an even draw among five parts, one given part is missed 60 times running with a
        // chance of 0.8^60, about 1 in 650,000, so comparing the full set below is steady.
        for (int draw = 0; draw < 60; ++draw) {
            // Parts and panel are hidden before each draw; otherwise the previous draw's would
            // still be showing and pass for this one's.
            for (GO* p : bodyParts) p->setActive(false);
            selection->setActive(false);
            director->customerNumber = c.kind;
            // 99 lies outside both ranges, so a kind without a body part can be seen to leave the
            // field untouched.
            director->currentBodyPart = 99;
            director->ActivateBodyPart();
            const int shown = shownBodyPart();
            EXPECT_EQ(shown, c.lo < 0 ? -1 : director->currentBodyPart) << "kind " << c.kind;
            if (c.lo < 0) {
                EXPECT_EQ(director->currentBodyPart, 99) << "kind " << c.kind << " keeps the body part";
            }
            seen.insert(shown);
            EXPECT_TRUE(selection->activeSelf()) << "kind " << c.kind;
        }
        std::set<int> all;
        for (int b = c.lo; b <= c.hi; ++b) all.insert(b);
        if (c.lo < 0) all = {-1};
        EXPECT_EQ(seen, all) << "kind " << c.kind;
    }
}

TEST_F(Studio, APauseMovesEveryLaterStep) {
    start("FreeMode", 2);
    seconds(20);
    e.time().setTimeScale(0);
    seconds(10);
    e.time().setTimeScale(1);
    // 20 s before the pause and 27.1 s after it make 47.1 s of game time but 57.1 s of real time,
    // so steps due after 20 s appear 10 s later on the real clock: 33 becomes 43.
    seconds(27.1);
    std::map<std::string, double> at;
    // emplace keeps the first time of a text logged twice. A text never logged reads as 0 below
    // and fails the comparison.
    for (auto& [text, real] : infoLog(true)) at.emplace(text, real);
    EXPECT_DOUBLE_EQ(at["Conversation Started"], 12) << "before the pause: unchanged";
    EXPECT_DOUBLE_EQ(at["Conversation Ended"], 43);
    EXPECT_DOUBLE_EQ(at["0"], 57 + kDt);
    EXPECT_TRUE(bodyPanel->activeSelf());
}

TEST_F(Studio, BringCustomerAgainRunsBothChainsOnTheSameKind) {
    start("FreeMode", 3);
    seconds(3);
    director->BringCustomer();  // between frames: its 0 s steps run on the next one
    // Ends at 13.1 s: late enough for the second chain's still pose at t + 10, too early for its
    // "3" at t + 12, which is why "3" is expected once.
    seconds(10.1);
    Lines walks;
    for (auto& line : infoLog())
        if (line.first == "Door Open" || line.first == "Side Walk" || line.first == "Static Side Pose" || line.first == "3")
            walks.push_back(line);
    const double t = 3 + kDt;
    const Lines expected = {{"Door Open", 0},
                            {"Door Open", t},
                            {"Side Walk", 5},
                            {"Side Walk", t + 5},
                            {"Static Side Pose", 10},
                            {"3", 12},
                            {"Static Side Pose", t + 10}};
    EXPECT_EQ(walks, expected);
    EXPECT_EQ(director->customerNumber, 3) << "no new kind is picked";
}

TEST_F(Studio, ChallengeModeOnlyOpensTheRegister) {
    start("ChallengeMode");
    // Longer than the 47 s free-play chain, so a walk-in started by mistake would have shown
    // itself.
    seconds(50);
    EXPECT_EQ(infoLog(), (Lines{{"In Challenge Mode", 0}}));
    EXPECT_TRUE(registerPanel->activeSelf());
    EXPECT_FALSE(cycle(*door, 0).enabled());
    EXPECT_FALSE(bgAnim->enabled());
    EXPECT_FALSE(bodyPanel->activeSelf());
    EXPECT_EQ(SelectedLevelCustomers::Instance.get(), director);
}

TEST_F(Studio, AnyOtherModeSetsOnlyTheInstance) {
    // The mode name must match exactly: other capitals, a leading space or an empty name start
    // nothing.
    for (const char* mode : {"freemode", "FREEMODE", "challengeMode", " FreeMode", "Story", ""}) {
        SCOPED_TRACE(mode);
        // A new scene for each mode, so no log line or open panel carries over from the one
        // before.
        StudioScene s;
        s.start(mode);
        s.seconds(50);
        EXPECT_TRUE(s.infoLog().empty());
        EXPECT_FALSE(s.registerPanel->activeSelf());
        EXPECT_FALSE(s.cycle(*s.door, 0).enabled());
        EXPECT_EQ(SelectedLevelCustomers::Instance.get(), s.director);
    }
}

TEST_F(Studio, CategorySelectionShowsOnePanelAndPressesOneButton) {
    start("Nothing");
    // Jumps down and up again, so each choice has to hide the panel and release the button of the
    // one before.
    for (int c : {2, 0, 3}) {
        director->TattoCatagorySelectikon(c);
        EXPECT_EQ(director->currentTattoCatagory, c);
        EXPECT_EQ(infoLog().back().first, std::to_string(c));
        // The scroll view must take the shown panel as its content, or dragging would move a
        // hidden one.
        EXPECT_EQ(scroll->getComponent<engine::ScrollRect>()->content.get(), panels[size_t(c)]);
        for (int j = 0; j < kCategories; ++j) {
            EXPECT_EQ(panels[size_t(j)]->activeSelf(), j == c) << "panel " << j << " after " << c;
            const auto& look = buttons[size_t(j)]->getComponent<engine::Image>()->sprite;
            EXPECT_EQ(look,
                      j == c ? director->PressedTattoCatagoriesSprites[size_t(j)] : director->UnPressedTattoCatagoriesSprites[size_t(j)]);
        }
    }
}

TEST_F(Studio, ABadCategoryFromTheSceneIsALoggedErrorNotACrash) {
    start("Nothing");
    // A valid choice comes first, so there is a shown panel that the bad calls could disturb.
    director->TattoCatagorySelectikon(1);
    // One step outside each end of the valid categories, 0 to 3.
    for (int bad : {4, -1}) {
        EXPECT_TRUE(e.callOperation(*director, "TattoCatagorySelectikon", engine::Arg::ofInt(bad)) == false);
        ASSERT_FALSE(errors().empty());
        EXPECT_NE(errors().back().find("TattoPanels[" + std::to_string(bad) + "]"), std::string::npos) << errors().back();
        EXPECT_NE(errors().back().find("\"Director\""), std::string::npos) << "names the object";
    }
    EXPECT_TRUE(panels[1]->activeSelf()) << "what was shown stays";
}

TEST_F(Studio, MissingSceneReferenceStopsTheStepWithALoggedError) {
    director->Door = nullptr;
    start("FreeMode", 0);
    // Stops well before the door's closing step at 8 s, so the error read below comes from the
    // opening.
    seconds(1);
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().front().find("SelectedLevelCustomers.OpenDoor failed: Door is not set"), std::string::npos) << errors().front();
    EXPECT_TRUE(cycle(*customer, 0).enabled()) << "the other steps go on";
}

}  // namespace
}  // namespace walkin_test
