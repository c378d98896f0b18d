/*
 * Plays the stage in which blood is wiped off a finished design, from the first stroke to the
 * opening of the painting view. The fixture puts the scene into that stage by hand, and stroke
 * then moves the finger a number of steps while colliders touching the blood lower its alpha. Once
 * the alpha is used up, the tool and bars are put away, and two timed steps follow: the pop-up
 * after 2 s and the painting 6 s later.
 */
#include "platform/paint/paint_canvas.h"
#include "tests/gameplay/tattoo_work_fixture.h"

namespace {

using level_test::TattooWork;

// The needle work is done: the blood's collider is on and the sanitizer is in.
struct Wiping : TattooWork {
    // The design's collider goes off and the blood's goes on, so strokes act on the blood. The
    // closing frame lets these changes take effect before a test begins.
    Wiping() {
        machine->setActive(false);
        design->getComponent<engine::BoxCollider2D>()->setEnabled(false);
        blood->gameObject().getComponent<engine::BoxCollider2D>()->setEnabled(true);
        sanitizer->setActive(true);
        sanitizerBar->setActive(true);
        frames(1, 0.02);
    }
};

TEST_F(Wiping, FirstStepShows100PercentThe1000thZeroThe1001stCompletes) {
    // One contact takes 0.001 off the alpha, and 0.999 rounds to 100%. After 1000 contacts float
    // rounding leaves a tiny positive rest, shown as 0%; completion waits for zero or less, which
    // takes one more.
    stroke(1);
    EXPECT_EQ(bloodPercent->text, "100%");
    EXPECT_FLOAT_EQ(fillOf(*sanitizerBar), blood->myAlpha);
    stroke(999);
    EXPECT_GT(blood->myAlpha, 0.0f);
    EXPECT_EQ(bloodPercent->text, "0%");
    EXPECT_FALSE(nextButton->activeSelf()) << "the 1000th step does not complete";

    stroke(1);
    EXPECT_LE(blood->myAlpha, 0.0f);
    EXPECT_EQ(bloodPercent->text, "0%") << "rounded to zero at the last step";
    EXPECT_TRUE(nextButton->activeSelf());
    EXPECT_FALSE(colliderOn(*sanitizer));
    EXPECT_FALSE(sanitizer->getComponent<ToolController>()->enabled());
    EXPECT_FALSE(sanitizer->getComponent<engine::TweenPosition>(1)->forward());
    EXPECT_FALSE(sanitizerBar->getComponent<engine::TweenScale>()->forward());
    EXPECT_FLOAT_EQ(fillOf(*mainBar), 1.0f);
    EXPECT_FALSE(mainBar->getComponent<engine::TweenScale>()->forward());
    EXPECT_TRUE(blood->gameObject().child(0).activeSelf());
}

TEST_F(Wiping, HandsOverTwoSecondsLaterAndPaintingSixAfterThat) {
    stroke(1001);
    ASSERT_TRUE(blood->completed());
    frames(99, 0.02);  // 1.98 s
    EXPECT_TRUE(blood->gameObject().activeSelf());
    EXPECT_FALSE(popUp->activeSelf());
    frames(1, 0.02);
    EXPECT_FALSE(blood->gameObject().activeSelf());
    EXPECT_TRUE(popUp->activeSelf()) << "the customer pop-up at w + 2";
    frames(299, 0.02);
    EXPECT_FALSE(director->BodyPartsSprites->activeSelf());
    frames(1, 0.02);
    EXPECT_TRUE(director->BodyPartsSprites->activeSelf()) << "the painting view at w + 8";
    EXPECT_TRUE(director->BodyPartsCameraSprites.at(0)->activeSelf());
    EXPECT_EQ(engine::PaintCanvas::selectedPage(e), director->tattoPages.at(0)) << "the design's page is the one to colour";
}

TEST_F(Wiping, AnyMovingColliderWipesAStillFingerNone) {
    sanitizer->setActive(false);
    auto& towel = make("Towel");
    add<engine::BoxCollider2D>(towel);
    frames(3, 0.02);
    EXPECT_FLOAT_EQ(blood->myAlpha, 1.0f) << "a still finger wipes nothing";
    // Five contacts of 0.001 bring 1 down to 0.995, the same rate as the sanitizer's.
    stroke(5);
    EXPECT_NEAR(blood->myAlpha, 0.995f, 1e-5);
}

TEST_F(Wiping, CompletesOnceEvenWithAnotherColliderStillOnTheBlood) {
    // With two colliders on the blood each step counts twice, so 1001 contacts are reached in step
    // 501 of 600. Either tool may make the last one, so the towel carries the tweens and
    // controller that completion works on.
    auto& towel = make("Towel");
    add<engine::BoxCollider2D>(towel);
    add<engine::TweenPosition>(towel);
    add<engine::TweenPosition>(towel);
    add<ToolController>(towel);
    stroke(600);
    ASSERT_TRUE(blood->completed());
    float left = blood->myAlpha;
    stroke(50);
    EXPECT_FLOAT_EQ(blood->myAlpha, left) << "the wiping is over";
    frames(400, 0.02);
    ASSERT_TRUE(paintingView->activeSelf()) << "the page button opened the painting";
    paintingView->setActive(false);
    // Twelve seconds is longer than the whole 8 s hand-over, so a second one would have reopened
    // the view by now.
    frames(600, 0.02);
    EXPECT_FALSE(paintingView->activeSelf()) << "the painting opens once";
}

}  // namespace
