/*
 * Drives the director through challenge mode, where a customer is booked by appointment number.
 * Booking stores that number in customerNumber; preparing looks it up to set the body part, the
 * category and the pictures, and then overwrites customerNumber with the customer's kind; bringing
 * in starts a timed walk that ends at the tattoo work. Because one field carries both meanings,
 * each booking must be prepared once, and before the first frame of the walk. The tests check the
 * lookup row by row, the queue of waiting customers, the screens that follow the booking, and the
 * log down to the frame.
 */
#include <map>

#include "components/lock_badge.h"
#include "gameplay/appointment_book.h"
#include "tests/gameplay/walkin_fixture.h"

namespace walkin_test {
namespace {

using Lines = std::vector<StudioScene::Line>;

// The walk-in studio plus what challenge mode needs: six categories, the
// ten appointment pictures (and one more, for a number the book lacks), the
// customer pop-up with its picture, and four queue entries.
struct ChallengeScene : StudioScene {
    static constexpr int kChallengeCategories = 6;
    GO* popUpPicture = nullptr;
    std::vector<GO*> queue;

    ChallengeScene() {
        auto& d = *director;
        // The base scene already has the first kCategories entries, so numbering goes on from
        // there. Panel, button and both sprites must go in together, since their shared index is
        // the category number.
        for (int c = kCategories; c < kChallengeCategories; ++c) {
            GO& panel = ui("Panel" + std::to_string(c), scroll);
            panels.push_back(&panel);
            d.TattoPanels.push_back(&panel);
            GO& b = ui("Category" + std::to_string(c), selection);
            b.addComponent<engine::Image>();
            b.addComponent<engine::Button>();
            buttons.push_back(&b);
            d.TattoCatagoriesButtons.push_back(&b);
            d.PressedTattoCatagoriesSprites.push_back(sprite("pressed" + std::to_string(c)));
            d.UnPressedTattoCatagoriesSprites.push_back(sprite("unpressed" + std::to_string(c)));
        }
        for (int a = 0; a < 11; ++a) d.Dps.push_back(sprite("appointment" + std::to_string(a)));
        GO& popUp = ui("CustomerPopUp", nullptr, false);
        ui("Frame", &popUp);
        popUpPicture = &ui("Picture", &popUp);
        popUpPicture->addComponent<engine::Image>();
        d.InGameCustomerPopUp = &popUp;
        for (int i = 0; i < 4; ++i) {
            // Entry 1 is the one shown at first, so the first step, to entry 2, must also take
            // entry 1 away.
            queue.push_back(&ui("Waiting" + std::to_string(i), registerPanel, i == 1));
            d.challengeModeCustomers.push_back(queue.back());
        }
    }

    std::vector<bool> usable() const {
        std::vector<bool> out;
        for (GO* b : buttons) out.push_back(b->getComponent<engine::Button>()->interactable);
        return out;
    }
    std::vector<bool> shownQueue() const {
        std::vector<bool> out;
        for (GO* w : queue) out.push_back(w->activeSelf());
        return out;
    }
    Lines logSince(size_t from) const {
        // The starting point is the length of infoLog() taken earlier, without an argument. The
        // timed walk-in works on infoLog(true) and cuts that list itself; the two counts must not
        // be mixed.
        Lines all = infoLog();
        return Lines(all.begin() + long(from), all.end());
    }
    // The register's control, as the scene binds it: book, close, prepare, bring in.
    void callIn(int appointment) {
        // Booking has to come before preparing, which reads customerNumber. The last two calls may
        // be swapped as long as no frame runs between them.
        director->RegisterAppointment(appointment);
        director->RegisterAppointmentNextButton();
        director->CustomerOfChallengeMode();
        director->BringCustomerChallengeMode();
    }
};

// The scene is a base of its own beside the test class, so a loop can also build a fresh
// ChallengeScene for each case.
struct ChallengeStudio : ::testing::Test, ChallengeScene {};

TEST_F(ChallengeStudio, NextCustomerWrapsThroughTheQueueOneSecondAfterEachPress) {
    start("ChallengeMode");
    const size_t before = infoLog().size();
    // The number goes from 1 to 2 and 3; the next step makes it 4, which with four entries turns
    // into 0.
    const std::vector<int> expectedShown = {2, 3, 0};
    for (int shown : expectedShown) {
        director->NextCustomerChallengeModeDelay();
        seconds(1 - kDt);
        EXPECT_FALSE(queue[size_t(shown)]->activeSelf()) << "not before a second has passed";
        seconds(kDt);
        std::vector<bool> only(4, false);
        only[size_t(shown)] = true;
        EXPECT_EQ(shownQueue(), only);
        EXPECT_EQ(director->customerNumber, shown);
        EXPECT_EQ(director->challengeModeCustomerNumber, shown);
    }
    // The second value of each entry is its time. Every press is followed by exactly one second of
    // frames, so the steps land at 1, 2 and 3 s.
    const Lines expected = {{"challengeModeCustomerNumber  2", 1}, {"Customer Number 2", 1},
                            {"challengeModeCustomerNumber  3", 2}, {"Customer Number 3", 2},
                            {"challengeModeCustomerNumber  4", 3}, {"Customer Number 0", 3}};
    EXPECT_EQ(logSince(before), expected) << "the number before wrapping is logged first";
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// Every row of the book, through CustomerOfChallengeMode on a fresh director.
TEST_F(ChallengeStudio, EachAppointmentPreparesItsBodyPartCategoryAndKind) {
    struct Row {
        int appointment, bodyPart, category, kind;
    };
    // Reading one row: appointment 5 is body part 4, category 2 and customer kind 4. Several
    // appointments share a kind, so the number and the kind can't stand in for each other.
    const Row rows[] = {{0, 10, 0, 1}, {1, 3, 0, 2}, {2, 3, 0, 4}, {3, 3, 0, 2}, {4, 10, 1, 1},
                        {5, 4, 2, 4},  {6, 0, 3, 0}, {7, 6, 4, 3}, {8, 6, 4, 3}, {9, 9, 5, 3}};
    for (const Row& r : rows) {
        SCOPED_TRACE("appointment " + std::to_string(r.appointment));
        // A fresh scene is needed because preparing leaves its traces: it overwrites
        // customerNumber and does not hide a body part shown by an earlier preparation.
        ChallengeScene s;
        s.start("ChallengeMode");
        s.director->RegisterAppointment(r.appointment);
        EXPECT_EQ(s.director->customerNumber, r.appointment);
        s.director->CustomerOfChallengeMode();
        EXPECT_EQ(s.shownBodyPart(), r.bodyPart);
        EXPECT_EQ(s.director->currentBodyPart, r.bodyPart);
        EXPECT_EQ(s.director->currentTattoCatagory, r.category);
        for (int c = 0; c < kChallengeCategories; ++c) EXPECT_EQ(s.panels[size_t(c)]->activeSelf(), c == r.category) << "panel " << c;
        std::vector<bool> only(kChallengeCategories, false);
        only[size_t(r.category)] = true;
        EXPECT_EQ(s.usable(), only);
        // The field that held the appointment now holds the kind. The conversation picture goes by
        // the kind but the pop-up by the appointment, so the pop-up depends on the number as it
        // was before this change.
        EXPECT_EQ(s.director->customerNumber, r.kind);
        EXPECT_EQ(s.dialogFace->getComponent<engine::Image>()->sprite, s.director->DialogCustomersImages[size_t(r.kind)]);
        EXPECT_EQ(s.popUpPicture->getComponent<engine::Image>()->sprite, s.director->Dps[size_t(r.appointment)]);
        EXPECT_FALSE(s.director->InGameCustomerPopUp->activeSelf()) << "the pop-up is only filled, shown after the wiping";
        EXPECT_TRUE(s.errors().empty()) << s.errors().front();
    }
}

TEST_F(ChallengeStudio, AppointmentSixLogsTheCategoriesThenOneHereAndThereForEveryLockedButton) {
    start("ChallengeMode");
    const size_t before = infoLog().size();
    director->RegisterAppointment(6);
    director->CustomerOfChallengeMode();
    std::vector<std::string> texts;
    for (auto& [text, at] : logSince(before)) texts.push_back(text);
    // After the first three numbers come the six buttons in order: "Here" for each, and "there" as
    // well for each locked one. Appointment 6 opens category 3, so button 3 has a "Here" alone,
    // after three pairs and before the last two.
    const std::vector<std::string> expected = {"0",    "3",     "6",    "Here", "there", "Here", "there",
                                               "Here", "there", "Here", "Here", "there", "Here", "there"};
    EXPECT_EQ(texts, expected);
}

// The second call reads kind 0 as appointment 0: body part 10 joins body
// part 0, category 0 opens, and the kind becomes 1.
TEST_F(ChallengeStudio, PreparingTwiceReadsTheKindAsAnAppointment) {
    start("ChallengeMode");
    director->RegisterAppointment(6);
    director->CustomerOfChallengeMode();
    // Only another RegisterAppointment would put an appointment number back. Without it this call
    // starts from the 0 that appointment 6 left behind as its kind.
    director->CustomerOfChallengeMode();
    EXPECT_TRUE(bodyParts[0]->activeSelf());
    EXPECT_TRUE(bodyParts[10]->activeSelf());
    EXPECT_EQ(director->currentBodyPart, 10);
    EXPECT_EQ(director->currentTattoCatagory, 0);
    EXPECT_EQ(usable(), (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(director->customerNumber, 1);
    EXPECT_EQ(popUpPicture->getComponent<engine::Image>()->sprite, director->Dps[0]);
}

TEST_F(ChallengeStudio, ANumberWithoutARowLeavesTheJobAsItWasAndCategoryZeroUsable) {
    start("ChallengeMode");
    // No row uses body part 7, so finding it again afterwards shows that the step wrote nothing
    // there.
    director->currentBodyPart = 7;
    director->RegisterAppointment(10);
    // Everything up to the conversation picture, which has no kind 10: the step ends there with an error.
    EXPECT_FALSE(e.callOperation(*director, "CustomerOfChallengeMode", engine::Arg{}));
    // Going through the engine turns the failed lookup into a false result and one logged error,
    // so the test can go on and look at what was done before it.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors().back().find("DialogCustomersImages[10]"), std::string::npos) << errors().back();
    EXPECT_EQ(shownBodyPart(), -1);
    EXPECT_EQ(director->currentBodyPart, 7);
    EXPECT_EQ(director->customerNumber, 10);
    EXPECT_EQ(usable(), (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(popUpPicture->getComponent<engine::Image>()->sprite, director->Dps[10]);

    // Number 10 still has a pop-up picture, the eleventh, and fails only at the conversation
    // picture, while 11 fails at the pop-up picture already. Together they fix the order of the
    // two: pop-up first, conversation after it.
    director->RegisterAppointment(11);  // past the pop-up pictures too
    EXPECT_FALSE(e.callOperation(*director, "CustomerOfChallengeMode", engine::Arg{}));
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_NE(errors().back().find("Dps[11]"), std::string::npos) << errors().back();
}

// Appointment 5 (kind 4, which free mode never brings): 24 s from the call-in
// to the tattoo work, every step logged at its second and on its own turn;
// the same with the bring-in bound before the preparation, and with a pause.
TEST_F(ChallengeStudio, ChallengeWalkInTakes24SecondsWithoutAConversation) {
    struct Case {
        const char* name;
        bool bringFirst;
        // pauseAt counts seconds of play after the calls, and pauseFor the seconds run at time
        // scale 0. A pauseFor of 0 means no pause.
        double pauseAt, pauseFor;
    };
    const Case cases[] = {
        {"prepare, then bring in", false, 0, 0}, {"bring in, then prepare", true, 0, 0}, {"paused 6 s at 7 s", false, 7, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChallengeScene s;
        s.start("ChallengeMode");
        s.director->RegisterAppointment(5);
        s.director->RegisterAppointmentNextButton();
        // Bringing in first gives the same walk: its first turn waits for the next frame, and by
        // then the preparation has set the kind.
        if (c.bringFirst) s.director->BringCustomerChallengeMode();
        s.director->CustomerOfChallengeMode();
        if (!c.bringFirst) s.director->BringCustomerChallengeMode();
        // Counted after the calls, so that the lines logged by the preparation stay out of the
        // comparison.
        const size_t before = s.infoLog(true).size();
        EXPECT_FALSE(s.registerPanel->activeSelf());
        if (c.pauseFor > 0) {
            s.seconds(c.pauseAt);
            s.e.time().setTimeScale(0);
            s.seconds(c.pauseFor);
            s.e.time().setTimeScale(1);
        }
        // The calls came between frames: the chain's first turn is the next frame, at b.
        s.seconds(24 + 3 * kDt - c.pauseAt);
        EXPECT_FALSE(s.bodyPanel->activeSelf()) << "no tattoo work before 24 s";
        s.seconds(kDt);
        EXPECT_TRUE(s.bodyPanel->activeSelf());
        EXPECT_TRUE(s.selection->activeSelf());
        EXPECT_TRUE(s.attendant->activeSelf());
        EXPECT_TRUE(s.dimLight->activeSelf());
        EXPECT_EQ(s.shownBodyPart(), 4) << "the appointment's body part, no random one";
        EXPECT_EQ(s.director->currentTattoCatagory, 2);
        EXPECT_EQ(s.picture(), s.director->SittingCustomerImages[4]);
        EXPECT_FALSE(s.conversation->activeSelf());

        Lines all = s.infoLog(true);
        const double b = kDt, p = c.pauseFor;  // real time: a pause moves every later step
        // The pause at 7 s falls between the side walk at b + 5 and the door closing at b + 8, so
        // the first three times carry no p. With the 6 s pause the door closes at b + 14.
        const Lines expected = {{"Door Open", b},
                                {"Front Walk", b},
                                {"Side Walk", b + 5},
                                {"Door Close", b + 8 + p},
                                {"Static Side Pose", b + 10 + p},
                                {"4", b + 10 + p + kDt},
                                {"Front Walk Again", b + 10 + p + kDt},
                                {"Conversation Started", b + 10 + p + kDt},
                                {"Conversation Ended", b + 10 + p + 2 * kDt}};
        EXPECT_EQ(Lines(all.begin() + long(before), all.end()), expected);
        EXPECT_TRUE(s.cycle(*s.customer, 4).enabled() == false && s.cycle(*s.customer, 9).enabled() == false)
            << "kind 4's walks ran and stopped";
        EXPECT_TRUE(s.errors().empty()) << s.errors().front();
    }
}

TEST_F(ChallengeStudio, KindFourWalksOnItsOwnCycles) {
    start("ChallengeMode");
    // Appointment 2 books kind 4. Its front walk is cycle 4 and its side walk cycle 9, and the
    // change comes after five seconds, as in the log of the timed walk-in.
    callIn(2);
    e.frame(kDt);
    EXPECT_TRUE(cycle(*customer, 4).enabled()) << "front walk of kind 4";
    EXPECT_EQ(picture(), director->customerType[4]);
    EXPECT_TRUE(bgAnim->enabled() && bgAnim->isPlaying() && customerAnim->enabled() && customerAnim->isPlaying());
    seconds(5);
    EXPECT_TRUE(cycle(*customer, 9).enabled()) << "side walk of kind 4";
}

// The register screen: the cards show the book, a tap frames the card, "next
// in line" goes on from it, and calling in waits for a pending "next in line".
TEST_F(ChallengeStudio, AppointmentBookFollowsTheDirector) {
    GO& bringIn = ui("BringIn", registerPanel);
    bringIn.addComponent<engine::Image>();
    bringIn.addComponent<engine::Button>();
    GO& details = ui("Details", registerPanel);
    details.addComponent<engine::Text>();
    auto& book = registerPanel->addComponent<AppointmentBook>();
    book.Director = director;
    book.BringIn = &bringIn;
    book.Details = &details;
    book.CustomerNames = {"Ada", "Bo", "Cy", "Di"};
    // The list is indexed by body part and stops at 4. Appointment 0 has body part 10, which gives
    // "#10", while appointments 2 and 3 have body part 3, "back".
    book.BodyPartNames = {"arm", "forearm", "shoulder", "back", "chest"};
    book.CategoryNames = {"Flowers", "Animals", "Script"};
    for (int a = 0; a < 4; ++a) {
        GO& card = ui("Card" + std::to_string(a), registerPanel);
        ui("Picture", &card).addComponent<engine::Image>();
        ui("Name", &card).addComponent<engine::Text>();
        ui("Job", &card).addComponent<engine::Text>();
        book.Cards.push_back(&card);
    }
    start("ChallengeMode");
    e.frame(kDt);  // the register opened at start-up; the book starts with it

    EXPECT_EQ(book.Cards[3]->findChild("Picture")->getComponent<engine::Image>()->sprite, director->Dps[3]);
    // The card writes the name with a capital letter, while the details further down keep it as it
    // stands in the list.
    EXPECT_EQ(book.Cards[3]->findChild("Job")->getComponent<engine::Text>()->text, "Back");
    EXPECT_EQ(shownQueue(), (std::vector<bool>{true, false, false, false})) << "opens framing the appointment held";
    EXPECT_EQ(details.getComponent<engine::Text>()->text, "Ada\nFlowers on the #10") << "a name the book lacks shows as its number";

    // A tap does both: the director takes the booking, and the book frames the card and makes it
    // the place that "next in line" counts from, which is why 3 comes next.
    director->RegisterAppointment(2);
    book.Choose(2);
    e.frame(kDt);
    EXPECT_EQ(shownQueue(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(details.getComponent<engine::Text>()->text, "Cy\nFlowers on the back");

    auto& call = *bringIn.getComponent<engine::Button>();
    EXPECT_TRUE(call.interactable);
    // The step writes customerNumber a second from now. A customer prepared in the meantime would
    // have the kind in that field, and the step would replace it with a queue number; the button
    // stays locked until it has run.
    director->NextCustomerChallengeModeDelay();
    e.frame(kDt);
    EXPECT_FALSE(call.interactable) << "no calling in while the booking is about to change";
    seconds(1);
    EXPECT_TRUE(call.interactable);
    EXPECT_EQ(director->customerNumber, 3) << "next in line after the tapped card";
    EXPECT_EQ(shownQueue(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(details.getComponent<engine::Text>()->text, "Di\nFlowers on the back");

    director->RegisterAppointment(12);  // no such appointment: nobody to call in
    e.frame(kDt);
    EXPECT_FALSE(call.interactable);
    EXPECT_EQ(details.getComponent<engine::Text>()->text, "");
    // The book has to check the number itself: preparing an appointment without a row ends in an
    // error, but showing one must log none.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(ChallengeStudio, LockedCategoryButtonsWearTheirPadlock) {
    std::vector<GO*> padlocks;
    for (GO* b : buttons) {
        // The padlocks start hidden, so one that is on show later was put there by its LockBadge.
        padlocks.push_back(&ui("Lock", b, false));
        b->addComponent<LockBadge>().badge = padlocks.back();
    }
    start("ChallengeMode");
    // Appointment 7 opens category 4, which locks the other five buttons.
    callIn(7);
    // No frame runs between this and the check, so the padlocks must be right as soon as the
    // buttons come on and not a frame later.
    selection->setActive(true);  // as the tattoo work shows it
    for (int c = 0; c < kChallengeCategories; ++c) EXPECT_EQ(padlocks[size_t(c)]->activeSelf(), c != 4) << "category " << c;
}

}  // namespace
}  // namespace walkin_test
