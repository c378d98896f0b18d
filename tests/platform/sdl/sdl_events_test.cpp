/*
 * Feeds hand-built SDL events to an SdlEventTranslator and checks the input records and
 * application actions that come out. A shared fixture owns the translator, the queue it fills and
 * the vector the queue is emptied into. Pointer and key events end up as records in the queue,
 * while quit, pause, resume and screenshot requests come back as the return value of translate.
 * Window sizes must be set before pointer events are translated, so the fixture does that in its
 * constructor.
 */
#include "platform/sdl/sdl_events.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using engine::InputRecord;
using engine::Key;
using engine::PointerAction;
using engine::SdlEventTranslator;
using engine::Vec2;

namespace {

SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.button = button;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.touchId = touch;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The event carries only a type, a key code and a repeat flag, so the expectations cannot depend
// on scancodes or modifiers.
SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

struct Translator : ::testing::Test {
    SdlEventTranslator t;
    engine::InputQueue queue;
    std::vector<InputRecord> records;
    // A HiDPI window: 640x360 points over 1280x720 pixels.
    Translator() { t.setSizes({640, 360}, {1280, 720}); }
    // The returned reference is to the fixture's own vector, so a second call can change what an
    // earlier caller is looking at.
    std::vector<InputRecord>& take() {
        queue.takeAll(records);
        return records;
    }
};

TEST_F(Translator, MousePointsBecomeDrawablePixelsYUp) {
    // Two pixels per point, with y flipped: (10, 20) becomes x = 20 and y = 720 - 40 = 680, and
    // the far corner (640, 360) becomes (1280, 0).
    t.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), queue);
    t.translate(mouseButton(SDL_MOUSEBUTTONUP, 640, 360), queue);
    t.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT), queue);
    auto& r = take();
    ASSERT_EQ(r.size(), 2u);  // the right button is not the pointer
    EXPECT_EQ(r[0].pointer.action, PointerAction::Down);
    EXPECT_EQ(r[0].pointer.position, (Vec2{20, 680}));
    EXPECT_EQ(r[1].pointer.position, (Vec2{1280, 0}));
    EXPECT_FALSE(r[0].pointer.fromTouch);
    EXPECT_FALSE(r[0].pointer.synthesizedFromTouch);
}

TEST_F(Translator, TouchesAreMarkedAndFingersNumbered) {
    // SDL's mouse copy of a touch is kept but marked, so the input system can drop it.
    t.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID), queue);
    // Finger positions are fractions of the window: 0.25 gives x = 0.25 * 1280 = 320 and y = 720 -
    // 0.25 * 720 = 540. Ids 77 and 91 are numbered 0 and 1 in the order they land.
    t.translate(finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f), queue);
    t.translate(finger(SDL_FINGERDOWN, 91, 0.5f, 0.5f), queue);
    t.translate(finger(SDL_FINGERUP, 77, 0.25f, 0.5f), queue);
    t.translate(finger(SDL_FINGERDOWN, 12, 0.75f, 1.0f), queue);  // takes the free number 0 again
    t.translate(finger(SDL_FINGERMOTION, 5, 0.1f, 0.1f), queue);  // a finger we never saw land
    // Touch events SDL made up from the mouse: the mouse already reported them.
    t.translate(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), queue);
    auto& r = take();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_TRUE(r[0].pointer.synthesizedFromTouch);
    struct Want {
        PointerAction action;
        int pointer;
        Vec2 at;
    };
    const Want want[] = {{PointerAction::Down, 0, {320, 540}},
                         {PointerAction::Down, 1, {640, 360}},
                         {PointerAction::Up, 0, {320, 360}},
                         {PointerAction::Down, 0, {960, 0}}};
    // Record 0 is the marked mouse copy, so the touches start at r[1]. The unknown finger's motion
    // and the touch made from the mouse leave no record.
    for (size_t i = 0; i < 4; ++i) {
        const auto& p = r[i + 1].pointer;
        EXPECT_TRUE(p.fromTouch);
        EXPECT_FALSE(p.synthesizedFromTouch);
        EXPECT_EQ(p.action, want[i].action) << i;
        EXPECT_EQ(p.pointerId, want[i].pointer) << i;
        EXPECT_EQ(p.position, want[i].at) << i;
    }
}

TEST_F(Translator, KeysAndApplicationEvents) {
    using A = SdlEventTranslator::Action;
    EXPECT_EQ(t.translate(key(SDL_KEYDOWN, SDLK_ESCAPE), queue), A::None);
    t.translate(key(SDL_KEYDOWN, SDLK_AC_BACK), queue);
    t.translate(key(SDL_KEYDOWN, SDLK_LEFT, true), queue);
    t.translate(key(SDL_KEYUP, SDLK_RETURN), queue);
    EXPECT_EQ(t.translate(key(SDL_KEYDOWN, SDLK_F12), queue), A::Screenshot);
    // A held F12 repeats, and only the first press may ask for a screenshot.
    EXPECT_EQ(t.translate(key(SDL_KEYDOWN, SDLK_F12, true), queue), A::None);
    auto& r = take();
    ASSERT_EQ(r.size(), 4u);  // F12 is the window's, not the game's
    EXPECT_EQ(r[0].key.key, Key::Escape);
    EXPECT_EQ(r[1].key.key, Key::Back);
    EXPECT_TRUE(r[2].key.repeat);
    EXPECT_EQ(r[3].key.key, Key::Enter);
    EXPECT_FALSE(r[3].key.down);

    SDL_Event e{};
    e.type = SDL_QUIT;
    EXPECT_EQ(t.translate(e, queue), A::Quit);
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_EQ(t.translate(e, queue), A::Quit);
    e.type = SDL_APP_WILLENTERBACKGROUND;
    EXPECT_EQ(t.translate(e, queue), A::Pause);
    e.type = SDL_APP_DIDENTERFOREGROUND;
    EXPECT_EQ(t.translate(e, queue), A::Resume);
}

TEST_F(Translator, MinimisedWindowKeepsTheLastSize) {
    // A zero size must be ignored, or the scale would be lost. With the old sizes, (320, 180)
    // still maps to x = 640 and y = 720 - 360 = 360.
    t.setSizes({0, 0}, {0, 0});
    t.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 320, 180), queue);
    auto& r = take();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].pointer.position, (Vec2{640, 360}));
}

}  // namespace
