/*
 * Plays lists of sprites through SpriteAnimation and checks which one the picture shows after each
 * engine frame. The fixture owns an engine and one object with an image; its helpers add an
 * animation, advance the clock in fixed steps and turn the visible sprite back into a frame index.
 * Tests call e.frame(0) first, which lets components start without moving the clock, so later
 * frame counts translate directly into times. With that, changes of direction, pause, disabling
 * and replay can be checked to the exact frame.
 */
#include "components/sprite_animation.h"

#include <gtest/gtest.h>

#include "game/game_setup.h"
#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/graphic.h"

using engine::Engine;
using engine::SpriteRef;

namespace {

// Frames of different sizes, so the picture's native size shows which one is up.
std::vector<SpriteRef> makeFrames(int n) {
    // Frame i is 10 + i wide and 20 + i high. Each call makes new sprites, so frames of two
    // animations are never mistaken for each other.
    std::vector<SpriteRef> out;
    for (int i = 0; i < n; ++i) {
        auto s = std::make_shared<engine::Sprite>();
        s->file = "frame" + std::to_string(i);
        s->width = 10 + i;
        s->height = 20 + i;
        out.push_back(s);
    }
    return out;
}

// 1/64 s frames: exact in binary, so "the first frame after 0.05 s" is
// unambiguous: a change every 4 frames at 20 frames per second.
constexpr double kDt = 1.0 / 64;

struct FramePicture : ::testing::Test {
    Engine e;
    engine::GameObject* obj = nullptr;
    engine::Image* image = nullptr;
    FramePicture() {
        setUpGameEngine(e);
        obj = &e.createObject("Door");
        // The object gets a rect before its image, since the native size is written into the
        // rect's sizeDelta.
        obj->rect = engine::RectTransform{};
        image = &obj->addComponent<engine::Image>();
    }
    // Adds to the shared object unless another is given, so two calls put two animations on one
    // picture. A disabled one is switched off before any frame has run.
    SpriteAnimation& add(int frameCount, bool loop = true, int fps = 20, bool enabled = true, engine::GameObject* on = nullptr) {
        auto& a = (on ? *on : *obj).addComponent<SpriteAnimation>();
        a.frames = makeFrames(frameCount);
        a.loop = loop;
        a.setFramesPerSecond(fps);
        if (!enabled) a.setEnabled(false);
        return a;
    }
    // Index of the frame the image shows, as a frame of `a`; -1 for anything else.
    int shown(const SpriteAnimation& a) const {
        const engine::Image* picture = a.gameObject().getComponent<engine::Image>();
        // Sprites are compared as references, not by size, so a sprite of another animation gives
        // -1 even if it looks alike.
        for (size_t i = 0; i < a.frames.size(); ++i)
            if (picture->sprite == a.frames[i]) return int(i);
        return -1;
    }
    engine::GameObject& another(const std::string& name) {
        auto& o = e.createObject(name);
        o.rect = engine::RectTransform{};
        o.addComponent<engine::Image>();
        return o;
    }
    // What the picture shows after each of n frames.
    std::vector<int> run(const SpriteAnimation& a, int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            e.frame(kDt);
            out.push_back(shown(a));
        }
        return out;
    }
};

TEST_F(FramePicture, LoopingRunChangesOnFirstFrameAfterEachPeriodAndFollowsNativeSize) {
    auto& a = add(4);
    e.frame(0);
    EXPECT_EQ(shown(a), 0) << "the start shows frame 0 at once";
    // At 20 per second a change is due after 0.05 s. Three steps make 0.047 s and the fourth
    // 0.0625 s, so each index lasts four steps. Six indices give 24 entries, and the one at t = 0
    // is removed, leaving the 23 that run() reports.
    std::vector<int> expected;
    for (int f : {0, 1, 2, 3, 0, 1}) expected.insert(expected.end(), {f, f, f, f});
    expected.erase(expected.begin(), expected.begin() + 1);  // frame 0 was shown at t = 0
    EXPECT_EQ(run(a, 23), expected);
    EXPECT_EQ(obj->rect->sizeDelta, (engine::Vec2{11, 21})) << "frame 1's own pixel size";
    EXPECT_TRUE(a.isPlaying());
}

TEST_F(FramePicture, OneShotStopsOnItsLastFrameAndReEnablingDoesNotReplay) {
    auto& a = add(4, false);
    e.frame(0);
    auto seen = run(a, 15);
    // Entry 2 is the third step, 0.047 s, just before the change; entry 3 is at 0.0625 s, just
    // after it. Entry 11, at 0.1875 s, is the change to the last frame.
    EXPECT_EQ(seen[2], 0);
    EXPECT_EQ(seen[3], 1);
    EXPECT_EQ(seen[11], 3);
    EXPECT_TRUE(a.isPlaying()) << "still enabled until the next change falls due";
    run(a, 1);
    EXPECT_FALSE(a.isPlaying()) << "disabled itself at the change after the last frame";
    EXPECT_EQ(shown(a), 3);

    a.setEnabled(true);
    // The index still stands at the end, so enabling alone finds nothing further to show. Play()
    // is what sets it back.
    e.frame(kDt);
    EXPECT_FALSE(a.isPlaying()) << "merely re-enabled: finds no further frame and stops again";
    EXPECT_EQ(shown(a), 3);

    a.Play();
    EXPECT_EQ(shown(a), 0) << "Play starts a finished one-shot over";
    EXPECT_TRUE(a.isPlaying());
}

TEST_F(FramePicture, BackwardOneShotFromAFreshStartThenPlay) {
    // A negative rate plays backward, here with 0.1 s between changes. From frame 0 there is
    // nothing further back, so a one-shot ends at its first change.
    auto& a = add(4, false, -10);
    e.frame(0);
    EXPECT_EQ(shown(a), 0) << "the start finds it enabled and resets nothing";
    run(a, 7);  // 0.109 s: past the 0.1 s period
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(shown(a), 0);

    a.Play();
    std::vector<int> seen{shown(a)};
    // A change comes every 7 steps, so 28 steps cover the changes to 2, 1 and 0 and the one at
    // which it disables itself. Repeated indices are folded into one.
    for (int f : run(a, 7 * 4))
        if (f != seen.back()) seen.push_back(f);
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_FALSE(a.isPlaying());
}

TEST_F(FramePicture, ZeroRateHoldsTheFrameAndStaysEnabled) {
    auto& a = add(4, true, 0);
    e.frame(0);
    // 40 steps are 0.625 s, long enough for twelve changes at the usual rate of 20.
    EXPECT_EQ(run(a, 40), std::vector<int>(40, 0));
    EXPECT_TRUE(a.isPlaying());
}

TEST_F(FramePicture, RealTimeRunsThroughAPauseGameTimeFreezes) {
    auto& real = add(4);
    // Placed on its own object, because two running animations on one image would overwrite each
    // other's sprite.
    auto& game = add(4, true, 20, true, &another("Clock"));
    game.ignoreTimeScale = false;
    e.frame(0);
    e.time().setTimeScale(0);
    run(real, 12);
    EXPECT_EQ(shown(real), 3) << "the real-time clock keeps going while paused";
    EXPECT_EQ(shown(game), 0) << "the game clock stands still";
    e.time().setTimeScale(1);
    // No game time passed during the pause, so the first change still needs its full four steps.
    EXPECT_EQ(run(game, 4), (std::vector<int>{0, 0, 0, 1})) << "resumes where it stood once the game runs again";
}

TEST_F(FramePicture, DisabledMidRunContinuesFromTheNextFrameAtOnce) {
    auto& a = add(6);
    e.frame(0);
    run(a, 8);  // shows frame 2
    ASSERT_EQ(shown(a), 2);
    a.setEnabled(false);
    // 50 steps are about 0.78 s, some fifteen periods. On return the animation moves on by one
    // frame and does not catch up on the missed ones.
    run(a, 50);
    EXPECT_EQ(shown(a), 2) << "the picture keeps the last sprite";
    a.setEnabled(true);
    e.frame(kDt);
    EXPECT_EQ(shown(a), 3) << "the due time is long past: the next frame comes on the first frame";
}

TEST_F(FramePicture, SecondCycleTakesOverTheSharedPicture) {
    auto& front = add(4);
    auto& side = add(4, true, 20, false);
    side.frames = makeFrames(4);  // its own sprites
    e.frame(0);
    run(front, 5);
    front.setEnabled(false);
    side.setEnabled(true);
    // The second animation starts from its own frame 0. With four steps to a frame, 1, 2, 3 and 0
    // come at entries 4, 8, 12 and 16, so the last entry, 19, shows 0 again.
    auto seen = run(side, 20);
    for (int f : seen) EXPECT_NE(f, -1) << "only the second cycle writes now";
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 0) << "0, 1, 2, 3, then 0 again";
}

TEST_F(FramePicture, ChangingTheRateKeepsTheDueChangeAndReversesAtIt) {
    auto& a = add(8, true, 20);
    e.frame(0);
    run(a, 4);  // frame 1 at 0.0625, next due after 0.1125
    ASSERT_EQ(shown(a), 1);
    // The change due after 0.1125 s is kept and falls on the step at 0.125 s. The new period of
    // 0.2 s counts from there, to 0.325 s: twelve more steps reach 0.3125 s, too early, and the
    // next one, 0.328 s, wraps to 7.
    a.setFramesPerSecond(-5);
    auto seen = run(a, 4);
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 0})) << "the change already due keeps its time and goes backward";
    seen = run(a, 12);
    EXPECT_EQ(seen[11], 0) << "next change 0.2 s later, not yet";
    seen = run(a, 2);
    EXPECT_EQ(seen.back(), 7) << "backward wraps from 0 to the last frame";
    a.setFramesPerSecond(0);
    EXPECT_EQ(run(a, 30), std::vector<int>(30, 7)) << "0 freezes at once";
}

TEST_F(FramePicture, NoFramesOrNoPictureDisablesTheRun) {
    auto& a = add(0);
    a.Play();
    EXPECT_TRUE(a.isPlaying()) << "Play without frames does nothing";
    e.frame(0);
    EXPECT_FALSE(a.isPlaying()) << "the advance step disables it";
    // With an empty list there is no first frame to take, so the image must stay without a sprite.
    a.ResetToBeginning();
    EXPECT_EQ(image->sprite, nullptr);

    auto& bare = e.createObject("Bare").addComponent<SpriteAnimation>();
    bare.frames = makeFrames(2);
    e.frame(kDt);
    EXPECT_FALSE(bare.isPlaying()) << "neither sprite renderer nor image";
}

TEST_F(FramePicture, SpriteRendererComesFirstAndTheImageStillTakesItsNativeSize) {
    auto& world = e.createObject("World");
    world.rect = engine::RectTransform{};
    auto& img = world.addComponent<engine::Image>();
    // The last of seven sprites is 16 x 26, a size that none of the animation's three frames has,
    // so the rect tells which sprite it was sized by.
    auto own = makeFrames(7).back();
    img.setSprite(own);
    auto& renderer = world.addComponent<engine::SpriteRenderer>();
    auto& a = world.addComponent<SpriteAnimation>();
    a.frames = makeFrames(3);
    e.frame(0);
    EXPECT_EQ(renderer.sprite, a.frames[0]);
    EXPECT_EQ(img.sprite, own) << "the image keeps its own sprite";
    EXPECT_EQ(world.rect->sizeDelta, (engine::Vec2{16, 26})) << "sized to the image's own sprite";
}

TEST_F(FramePicture, ResetToBeginningGoesToTheStartOfTheDirection) {
    // Played backward the beginning is the last frame, index 4 of five; with a positive rate it is
    // 0.
    auto& a = add(5, true, -20);
    e.frame(0);
    a.Pause();
    a.ResetToBeginning();
    EXPECT_EQ(shown(a), 4);
    EXPECT_FALSE(a.isPlaying()) << "enabled state unchanged";
    a.setFramesPerSecond(20);
    a.ResetToBeginning();
    EXPECT_EQ(shown(a), 0);
}

TEST(SpriteAnimationRepeatIndex, WrapsIntoRange) {
    struct Case {
        int32_t val, max, expected;
    };
    // A max below 1 gives 0, which avoids a division by zero. Negative values wrap upward: -11 % 5
    // is -1 in C++, and adding 5 gives 4. The extreme values check that nothing overflows:
    // INT32_MIN % 3 is -2, which becomes 1.
    const Case cases[] = {
        {-1, 5, 4}, {5, 5, 0}, {12, 5, 2}, {3, 0, 0}, {3, -2, 0}, {0, 1, 0}, {-11, 5, 4}, {4, 5, 4}, {INT32_MIN, 3, 1}, {INT32_MAX, 2, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpriteAnimation::RepeatIndex(c.val, c.max), c.expected) << "RepeatIndex(" << c.val << ", " << c.max << ")";
}

}  // namespace
