// The studio as the game ships it (data/scenes/GamePlay.json): what the
// player sees of the customer and of the tattoo, driven through the director.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/game_setup.h"
#include "gameplay/appointment_book.h"
#include "gameplay/selected_level_customers.h"
#include "platform/core/engine.h"
#include "platform/paint/page_button.h"
#include "platform/render/recording_backend.h"
#include "platform/render/scene_drawer.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/raw_image.h"
#include "screens/tattoo_reveal.h"
#include "screens/ui_helper.h"
#include "state/constants.h"
#include "tests/gameplay/level_fixture.h"
#include "tests/support/log_lines.h"

namespace {

using engine::GameObject;
using engine::Rect;

std::string str(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << "; " << r.width << " x " << r.height << "]";
    return s.str();
}

// The scene opened in one mode, drawn into a 1280x720 recording.
struct ShippedStudio {
    engine::Engine e{engine::EngineConfig{TATTOO_SOURCE_DIR "/data", 1}};
    engine::RecordingBackend backend{1280, 720};
    engine::SceneDrawer drawer{backend};
    SelectedLevelCustomers* director = nullptr;

    explicit ShippedStudio(const std::string& mode, uint64_t seed = 1) {
        setUpGameEngine(e);
        e.random().setSeed(seed);
        e.setAudioDevice(std::make_unique<level_test::CountingAudio>());
        e.services().screen->setResolution(1280, 720, false);
        e.scenes().loadBuildOrder();
        Constants::LevelMode = mode;
        Constants::LevelNumber = 1;
        Constants::isLevelFailed = Constants::isLevelCompleted = Constants::isLevelPaused = false;
        auto report = e.scenes().loadNow("GamePlay");
        if (!report.problems.empty()) throw std::runtime_error(report.problems.front());
        frames(2);
        director = SelectedLevelCustomers::Instance.get();
        if (!director) throw std::runtime_error("no director");
    }
    ~ShippedStudio() { e.shutdown(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(1.0 / 60);
    }
    void seconds(double s) { frames(int(std::lround(s * 60))); }
    GameObject& at(const std::string& path) {
        GameObject* o = e.find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    const engine::SpriteRef& spriteOf(const std::string& path) { return at(path).getComponent<engine::Image>()->sprite; }
    std::string fileOf(const engine::SpriteRef& s) { return s ? s->file : "(none)"; }

    // The screen rectangle the painted page's texture is drawn into.
    std::optional<Rect> drawnPage() {
        drawer.drawFrame(e);
        for (const auto& call : backend.calls()) {
            const auto* t = backend.texture(call.texture);
            if (call.kind != engine::RecordingBackend::DrawCall::Kind::TexturedQuad || !t ||
                t->source != engine::RecordingBackend::Texture::Source::Pixels)
                continue;
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (const auto& p : call.corners) {
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
            return Rect{x0, y0, x1 - x0, y1 - y0};
        }
        return std::nullopt;
    }
};

// The colouring page lies where the stencil lay, at its size, on every body part.
TEST(ShippedStudioTest, TheColouringPageLiesWhereTheStencilLay) {
    for (int part : {0, 1, 6, 10}) {
        SCOPED_TRACE("body part " + std::to_string(part));
        ShippedStudio s("None");
        auto* director = s.director;
        director->currentBodyPart = part;
        s.at("GameCanvas/BodySelectionPanel").setActive(true);
        director->BodyParts.at(size_t(part))->setActive(true);
        director->OnClickDragTattoOn(20);  // a heart
        s.seconds(1);                      // the stencil settles onto the skin
        auto stencil = engine::screenRect(director->BodyParts.at(size_t(part))->child(1).child(0));
        ASSERT_TRUE(stencil.has_value());
        director->HandSnitizerOffPaintOnDelay();
        s.frames(3);
        auto page = s.drawnPage();
        ASSERT_TRUE(page.has_value()) << "no page drawn";
        EXPECT_NEAR(page->x, stencil->x, 2) << str(*page) << " vs the stencil's " << str(*stencil);
        EXPECT_NEAR(page->y, stencil->y, 2) << str(*page) << " vs the stencil's " << str(*stencil);
        EXPECT_NEAR(page->width, stencil->width, 2) << str(*page) << " vs the stencil's " << str(*stencil);
        EXPECT_NEAR(page->height, stencil->height, 2) << str(*page) << " vs the stencil's " << str(*stencil);
    }
}

}  // namespace

namespace {

// Who the register or the draw chose is who the player sees: the card, the
// conversation, the pop-up and the one in the chair are the same person.
TEST(ShippedStudioTest, TheCalledCustomerIsWhoWalksInTalksAndShowsOnThePopUp) {
    std::map<int32_t, std::string> nameOfKind;
    for (int32_t a = 0; a < SelectedLevelCustomers::kAppointmentCount; ++a) {
        SCOPED_TRACE("appointment " + std::to_string(a));
        ShippedStudio s("ChallengeMode");
        SelectedLevelCustomers& d = *s.director;
        const std::string card = "Canvas/Register/Book/Cards/Card" + std::to_string(a);
        const std::string name = s.at(card + "/Name").getComponent<engine::Text>()->text;
        const engine::SpriteRef cardPicture = s.spriteOf(card + "/Picture");
        d.RegisterAppointment(a);
        d.RegisterAppointmentNextButton();
        d.CustomerOfChallengeMode();
        const int32_t kind = d.customerNumber;
        ASSERT_EQ(kind, SelectedLevelCustomers::appointment(a)->kind);
        const engine::SpriteRef& face = d.DialogCustomersImages.at(size_t(kind));
        EXPECT_EQ(s.fileOf(s.spriteOf("Canvas/CustomerPopUp/Face")), s.fileOf(face)) << "the pop-up";
        EXPECT_EQ(s.fileOf(s.spriteOf("Canvas/Conversation/Dialogue/Panel/Tuvio/Face")), s.fileOf(face)) << "the conversation";
        EXPECT_EQ(s.fileOf(cardPicture), s.fileOf(face)) << "the register's card";
        // One person, one name, however many appointments they booked.
        auto [known, added] = nameOfKind.emplace(kind, name);
        EXPECT_EQ(known->second, name) << "kind " << kind << " is called two names";
    }
}

TEST(ShippedStudioTest, TheFreePlayPopUpShowsTheCustomerInTheChair) {
    std::set<int32_t> kinds;
    for (uint64_t seed = 1; kinds.size() < 4 && seed < 40; ++seed) {
        ShippedStudio s("FreeMode", seed);
        const int32_t k = s.director->customerNumber;
        if (!kinds.insert(k).second) continue;
        SCOPED_TRACE("kind " + std::to_string(k));
        EXPECT_EQ(s.fileOf(s.spriteOf("Canvas/CustomerPopUp/Face")), s.fileOf(s.director->DialogCustomersImages.at(size_t(k))));
    }
    EXPECT_EQ(kinds.size(), 4u) << "every kind free play draws";
}

}  // namespace

namespace {

// The scene's control for laying the design on the inking layer works on
// every body part: the design fades in, the sanitizer hand follows.
TEST(ShippedStudioTest, TattooPiercingLaysTheDesignOnTheInkingLayer) {
    for (int part : {0, 10}) {
        SCOPED_TRACE("body part " + std::to_string(part));
        ShippedStudio s("None");
        SelectedLevelCustomers& d = *s.director;
        d.currentBodyPart = part;
        s.at("GameCanvas/BodySelectionPanel").setActive(true);
        d.BodyParts.at(size_t(part))->setActive(true);
        d.currentTatto = 5;
        d.TattooPiercing();
        for (const engine::LogEntry& entry : s.e.log().recent()) EXPECT_NE(entry.level, engine::LogEntry::Level::Error) << entry.text;
        GameObject& ink = d.BodyParts.at(size_t(part))->child(0);
        ASSERT_NE(ink.getComponent<engine::Image>(), nullptr);
        EXPECT_EQ(s.fileOf(ink.getComponent<engine::Image>()->sprite), s.fileOf(d.tattoesSprites.at(5)));
        s.seconds(0.5);
        const float half = ink.getComponent<engine::Image>()->color.a;
        EXPECT_GT(half, 0.1f);
        EXPECT_LT(half, 0.9f) << "fading in";
        s.seconds(2);
        EXPECT_FLOAT_EQ(ink.getComponent<engine::Image>()->color.a, 1);
        EXPECT_TRUE(s.at("GameCanvas/Sanitizer").activeSelf()) << "the sanitizer hand 2 s later";
    }
}

}  // namespace

namespace {

// The success moment: the pause button goes (it did nothing over the panel),
// the stars pop in one at a time with a chime each, confetti flies with the
// first, and the smiling customer says the line for the grade.
TEST(ShippedStudioTest, TheStarsPopInOneByOneAndTheCustomerSaysALineForTheGrade) {
    struct Case {
        int32_t stars;
        const char* line;
    };
    for (const Case& c : {Case{3, "I love it! I'm coming back for another!"}, Case{1, "It's okay. Thanks, I guess."}}) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars");
        ShippedStudio s("None");
        auto* audio = new level_test::CountingAudio;
        s.e.setAudioDevice(std::unique_ptr<engine::AudioDevice>(audio));
        s.director->customerNumber = 3;
        s.at("Canvas/ObjectivePanel").setActive(false);
        ASSERT_TRUE(s.at("Canvas/PauseButton").activeSelf());
        Constants::starCount = c.stars;
        UIHelper::Instance->levelCompleteFunction();
        Constants::starCount = 3;
        s.frames(1);
        EXPECT_FALSE(s.at("Canvas/PauseButton").activeSelf()) << "no pause over the success panel";
        auto scaleOf = [&](int k) { return s.at("Canvas/SuccessPanel/Card/Star" + std::to_string(k)).transform.localScale.x; };
        EXPECT_FLOAT_EQ(scaleOf(0), 0) << "not yet";
        const int before = audio->plays;
        s.seconds(0.5);
        EXPECT_GT(scaleOf(0), 0.5f) << "the first star is popping";
        if (c.stars == 3) {
            EXPECT_FLOAT_EQ(scaleOf(1), 0) << "the second waits its turn";
        }
        EXPECT_EQ(audio->plays, before + 1) << "one chime so far";
        EXPECT_GT(s.at("Canvas/SuccessPanel/Card/Confetti").children().size(), 10u) << "a burst of confetti";
        s.seconds(1.5);
        for (int k = 0; k < c.stars; ++k) EXPECT_FLOAT_EQ(scaleOf(k), 1) << "star " << k << " settled";
        EXPECT_EQ(audio->plays, before + c.stars + 1) << "a chime a star, then the wage counting up";
        EXPECT_EQ(s.at("Canvas/SuccessPanel/Customer/Line").getComponent<engine::Text>()->text, c.line);
        EXPECT_EQ(s.fileOf(s.spriteOf("Canvas/SuccessPanel/Customer/Face")), "sprites/customers/kind3_smile.svg");
    }
}

// The face beside the pain meter: calm, then three steps of pain as the needle climbs.
TEST(ShippedStudioTest, TheCustomerWincesMoreAsThePainRises) {
    ShippedStudio s("None");
    SelectedLevelCustomers& d = *s.director;
    d.customerNumber = 2;
    d.currentBodyPart = 0;
    s.at("GameCanvas/BodySelectionPanel").setActive(true);
    d.BodyParts.at(0)->setActive(true);
    s.at("Canvas/TattooHud/PainMeter").setActive(true);
    s.frames(2);
    GameObject& needle = s.at("Canvas/TattooHud/PainMeter/NeedlePivot/Needle");
    std::set<std::string> seen;
    for (float angle : {0.f, 60.f, 120.f, 150.f}) {
        needle.transform.localRotation = angle;
        s.frames(1);
        seen.insert(s.fileOf(s.spriteOf("Canvas/TattooHud/PainMeter/Face")));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"sprites/customers/kind2_dialog.svg", "sprites/customers/kind2_wince.svg",
                                           "sprites/customers/kind2_grimace.svg", "sprites/customers/kind2_agony.svg"}));
}

}  // namespace

namespace {

// Every line of the shipped conversation with kind `kind` in the studio, as
// (speaker's bubble, text), pressing Next until it ends by itself.
std::vector<std::pair<std::string, std::string>> wholeTalk(ShippedStudio& s) {
    const std::string panel = "Canvas/Conversation/Dialogue/Panel/";
    std::vector<std::pair<std::string, std::string>> said;
    auto shown = [&] {
        for (const char* who : {"Oskel", "Brannic", "Tuvio"})
            if (s.at(panel + who + "Bubble").activeInHierarchy())
                said.emplace_back(who, s.at(panel + who + "Bubble/Text").getComponent<engine::Text>()->text);
    };
    shown();
    for (int press = 0; press < 40 && s.at("Canvas/Conversation/Dialogue").activeSelf(); ++press) {
        s.at(panel + "Next").getComponent<engine::Button>()->click();
        s.frames(1);
        shown();
    }
    return said;
}

// The five customers each talk in their own way, and the staff answer them;
// the display still runs the talk to its end by itself.
TEST(ShippedStudioTest, EachCustomerKindHasItsOwnConversation) {
    std::set<std::string> openers, customerLines;
    size_t customerLinesSaid = 0;
    for (int32_t kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        ShippedStudio s("None");
        s.director->customerNumber = kind;
        s.at("Canvas/Conversation").setActive(true);  // as the director's StartConversation does
        s.frames(1);
        const auto said = wholeTalk(s);
        ASSERT_GE(said.size(), 6u);
        EXPECT_FALSE(s.at("Canvas/Conversation/Dialogue").activeSelf()) << "the talk ended by itself";
        EXPECT_FALSE(s.at("Canvas/Conversation/Dialogue/Panel").activeSelf());
        openers.insert(said.front().second);
        for (const auto& [who, text] : said) {
            EXPECT_FALSE(text.empty()) << who;
            if (who == "Tuvio") customerLines.insert(text), ++customerLinesSaid;
        }
    }
    EXPECT_EQ(openers.size(), 5u) << "each customer is greeted in their own way";
    EXPECT_EQ(customerLines.size(), customerLinesSaid) << "no customer says another's line";
}

// Once the blood is wiped away each customer says it their own way on their pop-up.
TEST(ShippedStudioTest, EachCustomerKindSaysItsOwnPopUpLine) {
    std::set<std::string> said;
    for (int32_t kind = 0; kind < 5; ++kind) {
        ShippedStudio s("None");
        s.director->customerNumber = kind;
        s.director->HandSnitizerOffPaintOn();
        s.frames(1);
        said.insert(s.at("Canvas/CustomerPopUp/Text").getComponent<engine::Text>()->text);
    }
    EXPECT_EQ(said.size(), 5u);
}

// In free play the talk that opens 12 s in is the drawn customer's own.
TEST(ShippedStudioTest, TheDrawnCustomerSaysTheirOwnLines) {
    std::map<int32_t, std::string> answerOf;
    for (uint64_t seed = 1; answerOf.size() < 4 && seed < 40; ++seed) {
        ShippedStudio s("FreeMode", seed);
        const int32_t kind = s.director->customerNumber;
        if (answerOf.count(kind)) continue;
        s.seconds(12.5);
        ASSERT_TRUE(s.at("Canvas/Conversation/Dialogue/Panel").activeInHierarchy()) << "the talk is up";
        s.at("Canvas/Conversation/Dialogue/Panel/Next").getComponent<engine::Button>()->click();
        ASSERT_TRUE(s.at("Canvas/Conversation/Dialogue/Panel/TuvioBubble").activeInHierarchy()) << "the customer answers";
        answerOf[kind] = s.at("Canvas/Conversation/Dialogue/Panel/TuvioBubble/Text").getComponent<engine::Text>()->text;
    }
    std::set<std::string> answers;
    for (const auto& [kind, text] : answerOf) answers.insert(text);
    EXPECT_EQ(answers.size(), 4u) << "the four kinds free play draws answer in four ways";
}

}  // namespace

namespace {

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The finish shows the tattoo before and after: once the stars are in, the
// bare body part and beside it the close-up wiped to the coloured tattoo,
// clear of the success card, its buttons and the customer's line.
TEST(ShippedStudioTest, TheFinishRevealsTheTattooBeforeAndAfter) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{844, 390}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ShippedStudio s("None");
        s.e.services().screen->setResolution(w, h, false);
        SelectedLevelCustomers& d = *s.director;
        d.currentBodyPart = 6;
        s.at("Canvas/ObjectivePanel").setActive(false);
        s.at("GameCanvas/BodySelectionPanel").setActive(true);
        d.BodyParts.at(6)->setActive(true);
        d.OnClickDragTattoOn(20);
        s.seconds(1);
        d.HandSnitizerOffPaintOnDelay();  // the colouring page opens on the design
        s.frames(3);
        UIHelper::Instance->levelCompleteFunction();
        GameObject& reveal = s.at("Canvas/SuccessPanel/Reveal/Card");
        const auto* tattooReveal = s.at("Canvas/SuccessPanel/Reveal").getComponent<TattooReveal>();
        ASSERT_NE(tattooReveal, nullptr);
        s.seconds(1);
        EXPECT_FALSE(reveal.activeSelf()) << "the stars come first";
        s.seconds(1);
        EXPECT_GT(reveal.transform.localScale.x, 0.9f) << "shown once the stars are in";
        const auto before = s.at("Canvas/SuccessPanel/Reveal/Card/Before").getComponent<engine::RawImage>()->buffer;
        const auto after = s.at("Canvas/SuccessPanel/Reveal/Card/After").getComponent<engine::RawImage>()->buffer;
        ASSERT_TRUE(before && after);
        EXPECT_LT(tattooReveal->wiped(), 1) << "still wiping";
        s.seconds(1.5);
        EXPECT_FLOAT_EQ(tattooReveal->wiped(), 1);
        EXPECT_FALSE(s.at("Canvas/SuccessPanel/Reveal/Card/After/WipeLine").activeSelf()) << "the line leaves with the wipe done";
        // After is the tattoo the keeper kept, at the reveal's size; before is the same close-up bare.
        ASSERT_EQ(before->rgba.size(), after->rgba.size());
        size_t differing = 0;
        for (size_t i = 0; i < before->rgba.size(); i += 4)
            if (std::abs(int(before->rgba[i]) - int(after->rgba[i])) + std::abs(int(before->rgba[i + 1]) - int(after->rgba[i + 1])) > 60)
                ++differing;
        EXPECT_GT(differing, before->rgba.size() / 4 / 100) << "the tattoo shows on the after picture only";
        EXPECT_LT(differing, before->rgba.size() / 4 / 2) << "on the same body part";
        // Clear of what the player presses and reads.
        auto revealRect = engine::screenRect(reveal);
        ASSERT_TRUE(revealRect.has_value());
        EXPECT_GE(revealRect->x, 0);
        EXPECT_LE(revealRect->x + revealRect->width, float(w));
        EXPECT_LE(revealRect->y + revealRect->height, float(h));
        for (const char* part : {"Canvas/SuccessPanel/Card", "Canvas/SuccessPanel/Customer"}) {
            auto r = engine::screenRect(s.at(part));
            ASSERT_TRUE(r.has_value());
            EXPECT_FALSE(overlaps(*revealRect, *r)) << part << " at " << str(*r) << " under the reveal at " << str(*revealRect);
        }
    }
}

TEST(ShippedStudioTest, WithoutAPaintedPageTheRevealStaysAway) {
    ShippedStudio s("None");
    s.at("Canvas/ObjectivePanel").setActive(false);
    UIHelper::Instance->levelCompleteFunction();
    s.seconds(4);
    EXPECT_FALSE(s.at("Canvas/SuccessPanel/Reveal/Card").activeSelf());
    EXPECT_EQ(s.at("Canvas/SuccessPanel/Reveal").getComponent<TattooReveal>()->wiped(), -1);
    for (const engine::LogEntry& entry : s.e.log().recent()) EXPECT_NE(entry.level, engine::LogEntry::Level::Error) << entry.text;
}

}  // namespace
