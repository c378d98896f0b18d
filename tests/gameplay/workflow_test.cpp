/*
 * Tests the director's steps from choosing a design to the end of the level: laying on the
 * stencil, peeling the sticker, piercing, sizing the cameras and zooming out. The fixture builds
 * the objects the director reaches through its fields, runs one frame and then switches the body
 * part on. Tests call the director's handlers directly, as a button would, and step frames of 1/60
 * s. Delayed effects are checked on the frame before they are due and again on the frame itself,
 * which pins down the delay.
 */
#include "components/sprite_animation.h"
#include "gameplay/selected_level_customers.h"
#include "platform/anim/tween.h"
#include "platform/render/camera.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "screens/ui_helper.h"
#include "tests/gameplay/level_fixture.h"

namespace {

using engine::GameObject;

// A director with one body part laid out as the work expects: the inking
// layer first, then the stencil holder whose first child is the stencil with
// the sticker as its second child.
struct Workflow : level_test::LevelFixture {
    SelectedLevelCustomers* d = nullptr;
    UIHelper* ui = nullptr;
    GameObject* body = nullptr;
    GameObject* stencilObj = nullptr;
    GameObject* stickerObj = nullptr;
    engine::Slider* slider = nullptr;
    engine::Camera* tattooCam = nullptr;
    engine::Camera* bodyCam = nullptr;

    // The order of make() calls under one parent matters, because the children are found by their
    // position.
    Workflow() {
        GameObject& dir = make("Director");
        d = &add<SelectedLevelCustomers>(dir);
        // Adds another source to the director's object on each call, so the four sounds are
        // separate components with a 0.2 s clip each.
        auto sound = [&] {
            auto& s = add<engine::AudioSource>(dir);
            s.clip = level_test::clipOf(0.2);
            return &s;
        };
        d->TapSound = sound();
        d->MachineSound = sound();
        d->HandSanitizingSound = sound();
        d->TattooCompleteSound = sound();
        // The size differs from a square on purpose of the native-size check, which expects
        // exactly 300 x 200. It is the sole design in the list, so 0 is the one index a test may
        // pass.
        auto design = std::make_shared<engine::Sprite>();
        design->width = 300;
        design->height = 200;
        d->tattoesSprites = {design};

        body = &make("Body", nullptr, false);
        body->rect.emplace();
        // Made through the registry by its name. It is the first component added to the body part,
        // which is why a test can read it as components()[0].
        body->addComponent(e.registry().find("Animator")->create()).setEnabled(false);
        GameObject& ink = make("Ink", body);
        ink.rect.emplace();
        add<engine::TweenAlpha>(ink).setEnabled(false);
        // Both begin hidden; the piercing test finds them again as children 0 and 1 of the ink
        // layer.
        make("Design", &ink, false);
        make("Blood", &ink, false);
        GameObject& holder = make("Stencils", body);
        stencilObj = &make("Stencil", &holder);
        stencilObj->rect.emplace();
        add<engine::Image>(*stencilObj).setEnabled(false);
        make("Shine", stencilObj);
        stickerObj = &make("Sticker", stencilObj, false);
        add<SpriteAnimation>(*stickerObj).setEnabled(false);
        d->BodyParts = {body};

        GameObject& panel = make("SelectionPanel");
        add<engine::TweenPosition>(panel).setEnabled(false);
        d->TattoSelectionPanel = &panel;
        d->PainMeter = &make("PainMeter", nullptr, false);
        d->TattoPiercingProgressBar = &make("NeedleBar", nullptr, false);
        d->TattoProgressBar = &make("MainBar", nullptr, false);
        d->TattoHandWithMachine = &make("Machine", nullptr, false);
        d->TattoHandWithSanitizer = &make("Sanitizer", nullptr, false);
        add<engine::TweenPosition>(*d->TattoHandWithSanitizer).setEnabled(false);

        GameObject& s = make("Slider");
        slider = &add<engine::Slider>(s);
        d->TattooSizeSlider = &s;
        tattooCam = &add<engine::Camera>(make("TattooCamera"));
        bodyCam = &add<engine::Camera>(make("BodyCamera"));
        d->TattooCamera = &tattooCam->gameObject();
        d->BodyCamera = &bodyCam->gameObject();

        ui = &add<UIHelper>(make("UI"));
        for (int k = 0; k < 3; ++k) ui->Stars.push_back(&make("Star", nullptr, false));
        // The first frame runs with the body part still off; it is switched on afterwards, so the
        // tests begin with it active.
        frames(1);
        body->setActive(true);
        // The instance is shared between tests, so it is pointed at this fixture's director
        // whatever an earlier test left there.
        SelectedLevelCustomers::Instance = d;
    }
    // The limits go in before the value, so that the value is set against the new range and not
    // the old one.
    void setSlider(float lo, float hi, float v) {
        slider->minValue = lo;
        slider->maxValue = hi;
        slider->setValue(v);
    }
};

TEST_F(Workflow, DesignPutsTheStencilAndStickerOnTheBodyPart) {
    d->OnClickDragTattoOn(0);
    auto* img = stencilObj->getComponent<engine::Image>();
    EXPECT_TRUE(img->enabled());
    EXPECT_EQ(img->sprite, d->tattoesSprites[0]);
    EXPECT_EQ(stencilObj->rect->sizeDelta, (engine::Vec2{300, 200})) << "native size";
    EXPECT_TRUE(stickerObj->activeSelf());
    EXPECT_TRUE(body->components()[0]->enabled()) << "the body part's animator";
    d->OnClickDragTattoOn(0);
    EXPECT_EQ(audio->plays, 2) << "the tap sound starts again on every tap";
}

TEST_F(Workflow, PeelingBringsTheMeterAndBarsThenTheMachine) {
    d->OnClickDragTattoOn(0);
    d->OnClickStickerPeelOff();
    EXPECT_TRUE(stickerObj->getComponent<SpriteAnimation>()->enabled()) << "the peel-off frames play";
    // The peel takes 0.5 s, which is 30 frames: after 29 the sticker is still there, and the next
    // frame hides it and brings the meter and both bars together.
    frames(29);  // 0.483 s
    EXPECT_TRUE(stickerObj->activeSelf());
    frames(1);
    EXPECT_FALSE(stickerObj->activeSelf());
    auto* slide = d->TattoSelectionPanel->getComponent<engine::TweenPosition>();
    EXPECT_TRUE(slide->enabled());
    EXPECT_FALSE(slide->forward()) << "the selection panel slides out";
    EXPECT_TRUE(d->PainMeter->activeSelf());
    EXPECT_TRUE(d->TattoPiercingProgressBar->activeSelf());
    EXPECT_TRUE(d->TattoProgressBar->activeSelf());
    EXPECT_FALSE(d->TattoHandWithMachine->activeSelf());
    frames(60);
    EXPECT_TRUE(d->TattoHandWithMachine->activeSelf()) << "the machine one second later";
}

TEST_F(Workflow, PiercingLaysTheDesignOnTheInkingLayerOnceAndBringsTheSanitizer) {
    GameObject& ink = body->child(0);
    // No design was chosen first, and the layer still takes design 0. The fixture gives the ink
    // layer no Image, so the first press adds it; a second press adding another would make the
    // count 2.
    d->TattooPiercing();
    d->TattooPiercing();
    EXPECT_EQ(ink.getComponents<engine::Image>().size(), 1u) << "pressed again, the layer keeps one picture";
    EXPECT_EQ(ink.getComponent<engine::Image>()->sprite, d->tattoesSprites[0]);
    EXPECT_TRUE(ink.child(0).activeSelf() && ink.child(1).activeSelf());
    auto* fade = ink.getComponent<engine::TweenAlpha>();
    EXPECT_TRUE(fade->enabled() && fade->forward());
    // Two seconds are 120 frames, so 119 is the last frame without the sanitizer.
    frames(119);
    EXPECT_FALSE(d->TattoHandWithSanitizer->activeSelf());
    frames(1);
    EXPECT_TRUE(d->TattoHandWithSanitizer->activeSelf()) << "the sanitizer two seconds later";
    EXPECT_TRUE(d->TattoHandWithSanitizer->getComponent<engine::TweenPosition>()->enabled());
}

TEST_F(Workflow, SliderValuesSizeBothCameras) {
    // The handler moves the slider itself, from 1 to 7, so the upper limit must leave room for 7.
    // The cameras then get 7 x 100 = 700 and 7 x 2.1 = 14.7.
    setSlider(1, 10, 1);
    d->ChangeSliderValue();
    EXPECT_FLOAT_EQ(slider->value(), 7);
    EXPECT_FLOAT_EQ(tattooCam->orthographicSize, 700);
    EXPECT_FLOAT_EQ(bodyCam->orthographicSize, 7 * 2.1f);
}

// Runs of the zoom-out until the level completes (0 if it never does).
int runsUntilComplete(Workflow& w, int limit) {
    // Counts frames from 1 and looks at the log after each, so 1 means that the first frame
    // completed the level. The limit ends the wait when the level does not complete.
    w.d->TattooZoomOutInInvokeRepeating();
    for (int run = 1; run <= limit; ++run) {
        w.frames(1);
        if (w.logged("Level Complete")) return run;
    }
    return 0;
}

TEST_F(Workflow, ZoomOutCompletesOnThe35thRunAt60Fps) {
    // The range ends at 5, so the value can pass the threshold of 4.8. Thirty-five frames are
    // about 0.58 s of play.
    setSlider(1, 5, 1);
    EXPECT_EQ(runsUntilComplete(*this, 100), 35);
    EXPECT_GT(slider->value(), 4.8f);
    EXPECT_FALSE(d->isInvoking()) << "the repetition is cancelled";
    EXPECT_EQ(logCount("Level Complete"), 1);
}

TEST_F(Workflow, ZoomOutNeverCompletesBelowItsThreshold) {
    // The value can reach 4.8 but not pass it, and reaching it is not enough. The 300 frames give
    // it 5 s to show that.
    setSlider(1, 4.8f, 1);
    EXPECT_EQ(runsUntilComplete(*this, 300), 0);
    EXPECT_TRUE(d->isInvoking()) << "the repetition runs on";
}

TEST_F(Workflow, ZoomOutFromAboveTheThresholdCompletesAtOnce) {
    // 4.9 is already past 4.8, so no zooming is needed before the first run completes the level.
    setSlider(1, 5, 4.9f);
    EXPECT_EQ(runsUntilComplete(*this, 5), 1);
}

}  // namespace
