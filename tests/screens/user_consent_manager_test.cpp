/*
 * Opens a small scene under different names and follows the consent question from first start to
 * main menu. Under the name "StartUp" an unanswered question holds everything back; an answer,
 * fresh or stored, starts a 16-second wait with a loading bar, after which the menu is loaded.
 * Under another name the same objects offer a privacy control and never leave the scene.
 * "TermsShown" records that the question was answered, and "userConsent" holds the answer.
 */
#include "screens/user_consent_manager.h"

#include "tests/screens/screen_fixture.h"

namespace {

// The start-up screen as the game has it: the question, the loading bar over
// the background, and the panel shown when the menu cannot be opened.
const char* kConsentScene = R"({"objects": [
  {"name": "Canvas", "rect": {"size": [1920, 1080]}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Background", "children": [
      {"name": "Loading", "active": false, "children": [{"name": "Bar", "components": [{"type": "Image", "imageType": 3}]}]},
      {"name": "LoadFailed", "active": false}]},
    {"name": "Terms", "active": false},
    {"name": "Privacy", "active": false}]},
  {"name": "Consent", "components": [{"type": "UserConsentManager", "TermsPanel": "Canvas/Terms",
    "PrivacyButton": "Canvas/Privacy", "Background": "Canvas/Background", "LoadingPanel": "Canvas/Background/Loading",
    "LoadingBar": "Canvas/Background/Loading/Bar", "LoadFailedPanel": "Canvas/Background/LoadFailed"}]}]})";

const std::string kConsentLine = "***** Setting User Consent For Mediata: ";

struct Consent : screen_test::ScreenFixture {
    // Looks the component up at each call instead of keeping a pointer, since a test may open a
    // scene more than once and the old objects go with the old scene.
    UserConsentManager& consent() { return component<UserConsentManager>("Consent"); }
    float bar() { return component<engine::Image>("Canvas/Background/Loading/Bar").fillAmount; }
};

TEST_F(Consent, FirstStartAsksAndMovesOnSixteenSecondsAfterTheAnswer) {
    open("StartUp", kConsentScene);
    frames(1);
    EXPECT_TRUE(active("Canvas/Terms"));
    EXPECT_FALSE(active("Canvas/Background/Loading")) << "nothing loads before the answer";
    // Longer than the 16-second wait, so a countdown started before the answer would already have
    // left the scene.
    seconds(30);
    EXPECT_EQ(scene(), "StartUp") << "the question waits as long as it takes";
    EXPECT_EQ(logCount(kConsentLine + "True *****") + logCount(kConsentLine + "False *****"), 0);

    consent().OnClickYes();
    EXPECT_EQ(e.prefs().getInt("userConsent", -1), 1);
    EXPECT_EQ(e.prefs().getInt("TermsShown", -1), 1);
    EXPECT_FALSE(e.prefs().dirty()) << "the answer is saved at once: a run killed during the load must not ask again";
    EXPECT_TRUE(logged(kConsentLine + "True *****"));
    EXPECT_FALSE(active("Canvas/Terms"));
    EXPECT_TRUE(active("Canvas/Background/Loading"));
    // Half of the 16 seconds, hence a fill of 0.5.
    seconds(8);
    EXPECT_NEAR(bar(), 0.5f, 0.01f) << "the bar follows the 16 s wait";
    seconds(8);
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(Consent, LaterStartsUseTheStoredAnswerWithoutAsking) {
    const struct {
        int32_t stored;
        const char* word;
    } cases[] = {{0, "False"}, {1, "True"}};
    for (const auto& c : cases) {
        // Set again in each round, because both rounds share one engine and its preferences; the
        // second opens the start-up scene from the menu the first one reached.
        e.prefs().setInt("TermsShown", 1);
        e.prefs().setInt("userConsent", c.stored);
        open("StartUp", kConsentScene);
        frames(1);
        EXPECT_FALSE(active("Canvas/Terms")) << c.word;
        EXPECT_TRUE(logged(kConsentLine + c.word + " *****")) << c.word;
        // The load is asked for at 16.000 s of game time and runs at the end of that frame.
        seconds(16 - 1.0 / 60);
        EXPECT_EQ(scene(), "StartUp") << c.word;
        frames(1);
        EXPECT_EQ(scene(), "MainMenu") << c.word;
    }
}

TEST_F(Consent, ElsewhereThePrivacyControlAsksAgainAndTheSceneStays) {
    e.prefs().setInt("TermsShown", 1);
    e.prefs().setInt("userConsent", 1);
    // The scene is the same as before but for its name, and that name decides whether the start-up
    // path runs.
    open("MainMenu", kConsentScene);
    frames(1);
    EXPECT_FALSE(active("Canvas/Background"));
    EXPECT_TRUE(active("Canvas/Privacy"));
    EXPECT_FALSE(active("Canvas/Terms"));
    consent().ShowTermsPanel();
    EXPECT_TRUE(active("Canvas/Terms"));
    consent().OnClickNo();
    EXPECT_EQ(e.prefs().getInt("userConsent", -1), 0);
    EXPECT_FALSE(e.prefs().dirty());
    EXPECT_TRUE(logged(kConsentLine + "False *****"));
    EXPECT_FALSE(active("Canvas/Terms"));
    // Past the 16 seconds, to show that an answer given here starts no countdown to the menu.
    seconds(20);
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(Consent, AMenuThatCannotBeOpenedLeavesAWayToTryAgain) {
    removeScene("MainMenu");
    e.prefs().setInt("TermsShown", 1);
    open("StartUp", kConsentScene);
    frames(1);
    seconds(16);
    EXPECT_TRUE(loggedError("scenes/MainMenu.json: cannot open the file"));
    // The load fails at the end of the frame, after the components have run, so the panel can
    // appear only in the next one.
    EXPECT_FALSE(active("Canvas/Background/LoadFailed"));
    frames(1);
    EXPECT_EQ(scene(), "StartUp");
    EXPECT_TRUE(active("Canvas/Background/LoadFailed"));
    // Puts the menu's scene file back before the retry. The retry hides the panel at once and
    // loads within a frame, without a new 16-second wait.
    stub(data, "MainMenu");
    consent().RetryLoad();
    EXPECT_FALSE(active("Canvas/Background/LoadFailed"));
    frames(1);
    EXPECT_EQ(scene(), "MainMenu");
}

}  // namespace
