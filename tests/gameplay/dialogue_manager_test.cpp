/*
 * Plays scripted conversations by pressing the Next and Skip buttons of a panel built in code and
 * reading back the line on screen. Each line names who speaks next, and each speaker has a counter
 * of lines already read, which outlasts hiding and showing the talk. The first tests drive the
 * display alone: turns, endings, completion events and going on after a break. The later ones add
 * a director whose customer number chooses a set of lines, so that number has to be set before the
 * conversation is shown.
 */
#include "gameplay/dialogue_manager.h"

#include <gtest/gtest.h>

#include "game/game_setup.h"
#include "gameplay/customer_lines.h"
#include "gameplay/selected_level_customers.h"
#include "platform/core/engine.h"
#include "state/constants.h"

using namespace Vantorel::DialogueScript;
using engine::GameObject;

namespace {

// A conversation panel built in code: speakers with picture, bubble and text,
// Next and Skip buttons, and a count of completion events.
struct Talk : ::testing::Test {
    engine::Engine e;
    GameObject* conversation = nullptr;  // what the director shows; the display is its child
    GameObject* holder = nullptr;
    GameObject* ui = nullptr;
    DialogueManager* talk = nullptr;
    engine::Button* next = nullptr;
    engine::Button* skip = nullptr;
    int completed = 0;

    Talk() {
        setUpGameEngine(e);
        ui = &e.createObject("Panel");
        ui->setActive(false);
        next = &ui->createChild("Next").addComponent<engine::Button>();
        skip = &ui->createChild("Skip").addComponent<engine::Button>();
        conversation = &e.createObject("Conversation");
        holder = &conversation->createChild("Dialogue");
        // Switched off before the component goes on, so that a test can add its speakers first and
        // the talk begins only with open().
        holder->setActive(false);
        talk = &holder->addComponent<DialogueManager>();
        talk->ConversationUI = ui;
        talk->Next_Button = next;
        talk->Skip_Button = skip;
        talk->OnCompleteEvent.addListener([this] { ++completed; });
    }

    // Lines as (text, next speaker).
    void speaker(const std::string& name, std::vector<std::pair<std::string, ConversationMembersEnum>> lines) {
        ConversationMember m;
        m.member_Name = name;
        GameObject& picture = ui->createChild(name + "Picture");
        m.member_Image = &picture.addComponent<engine::Image>();
        // Pictures and bubbles are left active here, so a speaker found hidden after open() was
        // hidden by the talk itself.
        m.member_Text_Image = &ui->createChild(name + "Bubble");
        m.member_Text_Box = &m.member_Text_Image->createChild("Text").addComponent<engine::Text>();
        m.member_Image_Sprite = std::make_shared<engine::Sprite>();
        // The pair is turned round: an entry holds the next speaker first and the text second.
        for (auto& [text, who] : lines) m.member_Dialogues.push_back({who, text});
        talk->conversation_Members_List.push_back(m);
    }
    // Starts the talk, and starts it again after it has ended or been switched off. The counters
    // are not reset, so a second call goes on from the first unread line.
    void open() {
        holder->setActive(true);
        e.frame(0.02);
    }
    const ConversationMember& member(size_t i) const { return talk->conversation_Members_List[i]; }
    bool shown(size_t i) const { return member(i).member_Image->gameObject().activeSelf() && member(i).member_Text_Image->activeSelf(); }
    // The line on screen: the text of the one speaker shown.
    std::string line() const {
        // Two speakers on show at once would read as "a1 + b1", which matches no expected line,
        // and nobody on show reads as an empty string.
        std::string out;
        for (size_t i = 0; i < talk->conversation_Members_List.size(); ++i)
            if (shown(i)) out += (out.empty() ? "" : " + ") + member(i).member_Text_Box->text;
        return out;
    }
};

constexpr auto Oskel = ConversationMembersEnum::Oskel;
constexpr auto Brannic = ConversationMembersEnum::Brannic;
constexpr auto Tuvio = ConversationMembersEnum::Tuvio;

TEST_F(Talk, LinesHopFromSpeakerToSpeakerAndEndWhenTheNextHasNoneLeft) {
    // Each speaker keeps their own place: a1 names Brannic, b1 names Oskel, who goes on with a2,
    // and a2 names Brannic for b2. That one names Oskel, whose two lines are used up, so the
    // fourth press ends the talk.
    speaker("Oskel", {{"a1", Brannic}, {"a2", Brannic}});
    speaker("Brannic", {{"b1", Oskel}, {"b2", Oskel}});
    open();
    EXPECT_TRUE(ui->activeSelf());
    EXPECT_EQ(line(), "a1") << "the first line without a press";
    std::vector<std::string> seen;
    for (int press = 0; press < 3; ++press) {
        next->click();
        seen.push_back(line());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"b1", "a2", "b2"}));
    EXPECT_EQ(completed, 0);
    next->click();
    EXPECT_EQ(completed, 1) << "Oskel has no line left";
    EXPECT_FALSE(ui->activeSelf());
    EXPECT_FALSE(holder->activeSelf());
    // Ending must take the talk's listeners off both buttons; otherwise the press below would
    // raise the completion event a second time.
    EXPECT_EQ(next->onClick.listenerCount(), 0u);
    EXPECT_EQ(skip->onClick.listenerCount(), 0u);
    next->click();
    EXPECT_EQ(completed, 1);
}

// A probe on the picture: counts how often it is hidden.
struct HideCounter : engine::Component {
    // onDisable writes through this pointer, so it must be set before the picture is first hidden.
    int* hides = nullptr;
    static void describe(engine::Describe<HideCounter>&) {}

protected:
    void onDisable() override { ++*hides; }
};

TEST_F(Talk, ALineNamingItsOwnSpeakerKeepsThemOnScreen) {
    e.registry().add<HideCounter>("HideCounter");
    // a3 names Oskel himself and is not his last line: a4 follows without a hide in between.
    speaker("Oskel", {{"a1", Tuvio}, {"a2", Tuvio}, {"a3", Oskel}, {"a4", Tuvio}});
    speaker("Tuvio", {{"t1", Oskel}, {"t2", Oskel}});
    open();
    next->click();
    next->click();
    ASSERT_EQ(line(), "a2");
    int hides = 0;
    // The probe goes on while a2 is up, so the hide before t1 is not counted. From here one hide
    // is due, the one that makes room for t2.
    member(0).member_Image->gameObject().addComponent<HideCounter>().hides = &hides;
    next->click();
    EXPECT_EQ(line(), "t2");
    next->click();
    EXPECT_EQ(line(), "a3");
    EXPECT_EQ(hides, 1) << "hidden for Tuvio's line only";
    hides = 0;
    // Makes sure that a3 really hands the turn to its own speaker, so that the count of 0 below is
    // about that case and not an ordinary change of speaker.
    ASSERT_EQ(talk->nextMember(), "Oskel");
    next->click();
    EXPECT_EQ(line(), "a4");
    EXPECT_EQ(hides, 0) << "kept on screen from a3 to a4";
    EXPECT_TRUE(member(0).member_Image->gameObject().activeSelf());
    next->click();
    EXPECT_EQ(completed, 1) << "Tuvio talks next but has nothing left";
}

TEST_F(Talk, SkipEndsAtOnceAndEnablingAgainGoesOnWithTheNextUnreadLine) {
    speaker("Oskel", {{"a1", Brannic}, {"a2", Brannic}});
    speaker("Brannic", {{"b1", Oskel}});
    open();
    skip->click();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(ui->activeSelf());
    EXPECT_FALSE(holder->activeSelf());
    // A skip keeps the place: a1 has been read and named Brannic, so the talk goes on with b1.
    open();
    EXPECT_EQ(line(), "b1") << "not the first line again";
    next->click();
    EXPECT_EQ(line(), "a2");
    next->click();
    EXPECT_EQ(completed, 2) << "Brannic has no line left";
    // The turn is still Brannic's and his only line is read. The three events are one for the
    // skip, one for running out of lines and one for this opening.
    open();
    EXPECT_EQ(completed, 3) << "nothing left to say: ends at once and raises the event again";
    EXPECT_FALSE(holder->activeSelf());
}

TEST_F(Talk, DisabledFromOutsideStopsListeningWithoutEnding) {
    speaker("Oskel", {{"a1", Oskel}, {"a2", Oskel}});
    open();
    holder->setActive(false);  // as the director does when the talk's time is up
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(ui->activeSelf()) << "the panel is not hidden by this";
    // With the listener gone the press does nothing. Had it still counted, Oskel would have
    // followed himself with a2.
    next->click();
    EXPECT_EQ(member(0).member_Text_Box->text, "a1");
}

TEST_F(Talk, ANameInOtherLetterCaseIsNeverReached) {
    speaker("Oskel", {{"a1", Brannic}, {"a2", Brannic}, {"a3", Brannic}});
    // The name from the enumeration, "Brannic", is compared letter for letter with the member's
    // name, so "brannic" never matches. Without a match the turn goes to member 0, which is why
    // Oskel reads a2 and a3 in a row and this member's counter stays at 0.
    speaker("brannic", {{"b1", Oskel}});
    open();
    next->click();
    EXPECT_EQ(line(), "a2") << "the turn falls back to the first speaker";
    next->click();
    EXPECT_EQ(line(), "a3");
    EXPECT_EQ(member(1).currentDialogueNumber, 0);
}

TEST_F(Talk, PicturesGetTheirSpritesWhenItStarts) {
    speaker("Oskel", {{"a1", Oskel}});
    speaker("Tuvio", {{"t1", Oskel}});
    open();
    EXPECT_FALSE(shown(1)) << "the others start hidden";
    // Both pictures get their sprite at the start, the hidden one included, although Tuvio has not
    // spoken yet.
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(member(i).member_Image->sprite, member(i).member_Image_Sprite);
}

TEST(DialogueSpeakerNames, EnumerationNamesAndNumbers) {
    EXPECT_EQ(nameOf(ConversationMembersEnum::Oskel), "Oskel");
    EXPECT_EQ(nameOf(ConversationMembersEnum::Brannic), "Brannic");
    EXPECT_EQ(nameOf(ConversationMembersEnum::Tuvio), "Tuvio");
    EXPECT_EQ(nameOf(ConversationMembersEnum(7)), "7");
}

// The conversation as the studio has it: the director's customer kind picks
// the lines, handed to the display as the director shows the conversation.
struct KindTalk : Talk {
    SelectedLevelCustomers* director = nullptr;
    CustomerLines* lines = nullptr;

    KindTalk() {
        Constants::LevelMode = "None";  // a director that walks nobody in
        director = &e.createObject("Director").addComponent<SelectedLevelCustomers>();
        e.frame(0.02);
        conversation->setActive(false);
        // The display's own switch is on while its parent is off, so showing the conversation
        // brings up both the display and the CustomerLines on the parent. The kind's lines must be
        // in place before the display puts up its first line.
        holder->setActive(true);
        lines = &conversation->addComponent<CustomerLines>();
        lines->talk = talk;
        speaker("Oskel", {{"welcome", Tuvio}, {"sit down", Tuvio}});
        speaker("Tuvio", {{"hello", Oskel}});
        KindLines shy{"shy",
                      {{"Oskel", {{Tuvio, "first time?"}, {Tuvio, "sit tight"}}}, {"Tuvio", {{Oskel, "yes..."}, {Oskel, "a bit scared"}}}}};
        KindLines regular{"regular", {{"Tuvio", {{Oskel, "the usual!"}}}}};
        // The position in this list is the customer number: 0 picks shy, 1 picks regular, and 2 or
        // -1 find no entry.
        lines->kinds = {shy, regular};
    }
    void showConversation() {
        conversation->setActive(true);
        e.frame(0.02);
    }
    // Every line until the talk ends by itself.
    std::vector<std::string> wholeTalk() {
        std::vector<std::string> said{line()};
        // The limit of 20 presses stops a talk that fails to end, so the test fails on the
        // comparison and does not hang. The display switches itself off at the end, hence the
        // second check: the last press brings no new line to record.
        for (int press = 0; press < 20 && holder->activeSelf(); ++press) {
            next->click();
            if (holder->activeSelf()) said.push_back(line());
        }
        return said;
    }
};

struct KindCase {
    int32_t kind;
    std::vector<std::string> said;
};
// GoogleTest finds this by argument lookup and prints the kind in its messages; without it a
// failing case would show as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << "kind " << c.kind; }

struct KindTalkCases : KindTalk, ::testing::WithParamInterface<KindCase> {};

TEST_P(KindTalkCases, EachKindSaysItsOwnLinesByTheDisplaysRules) {
    // Must come before the conversation is shown, because the lines are chosen at that moment.
    director->customerNumber = GetParam().kind;
    showConversation();
    EXPECT_EQ(wholeTalk(), GetParam().said);
    EXPECT_EQ(completed, 1) << "ended by itself, once";
    EXPECT_FALSE(ui->activeSelf());
}

// Kind 1 mixes both sources: Oskel's own "welcome" names Tuvio, whose "the usual!" comes from the
// kind and names Oskel for "sit down". That names Tuvio again, who has only the one line, so the
// talk ends after three.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KindTalkCases,
    ::testing::Values(KindCase{0, {"first time?", "yes...", "sit tight", "a bit scared"}},  // then Oskel has nothing left
                      KindCase{1, {"welcome", "the usual!", "sit down"}},                   // only the customer's lines are the kind's own
                      KindCase{2, {"welcome", "hello", "sit down"}},                        // no entry: the display's own lines
                      KindCase{-1, {"welcome", "hello", "sit down"}}));

TEST_F(KindTalk, ShownAgainItGoesOnWithTheNextUnreadLine) {
    director->customerNumber = 0;
    showConversation();
    next->click();
    ASSERT_EQ(line(), "yes...");
    // Each speaker has one line read by now, and "yes..." named Oskel, so his second line is due.
    conversation->setActive(false);  // the director's time for the talk is up
    showConversation();
    EXPECT_EQ(line(), "sit tight") << "the counters go on; the lines are not started again";
}

TEST_F(KindTalk, LinesForASpeakerWhoIsNotInTheConversationChangeNothing) {
    // A kind's lines are taken as a whole or not at all. This entry still holds valid lines for
    // Oskel and Tuvio, but the one unknown speaker keeps those out too, so the talk opens with
    // "welcome" and not with "first time?".
    lines->kinds[0].speakers.push_back({"Brannic", {{Oskel, "hi"}}});
    director->customerNumber = 0;
    showConversation();
    bool reported = false;
    for (const auto& entry : e.log().recent())
        reported = reported || (entry.level == engine::LogEntry::Level::Error && entry.text.find("\"Brannic\"") != std::string::npos);
    EXPECT_TRUE(reported) << "the scene's mistake is named in the log";
    EXPECT_EQ(line(), "welcome") << "the display keeps its own lines";
}

}  // namespace
