/*
 * Maps SDL events to pointer and key records on an InputQueue, and returns an Action for events
 * that concern the application rather than its input. setSizes stores the two sizes that both
 * position conversions read, so it has to run before translate for positions to come out in real
 * pixels. Mouse positions arrive in window points and finger positions as fractions of the window,
 * and both leave as drawable pixels with y up. Finger ids pass through fingers_, which keeps its
 * state from one event to the next.
 */
#include "platform/sdl/sdl_events.h"

#include <SDL2/SDL.h>

namespace engine {

// Each size is checked alone and starts at 1 x 1, so window_ stays above zero and fromWindowPoint
// can divide by it.
void SdlEventTranslator::setSizes(Vec2 windowPoints, Vec2 drawablePixels) {
    // A minimised window reports 0 x 0; keep the last usable size.
    if (windowPoints.x > 0 && windowPoints.y > 0) window_ = windowPoints;
    if (drawablePixels.x > 0 && drawablePixels.y > 0) drawable_ = drawablePixels;
}

// With a 640 x 360 window on a 1280 x 720 drawable, both scales are 2, and (100, 50) becomes (200,
// 720 - 100) = (200, 620).
Vec2 SdlEventTranslator::fromWindowPoint(float x, float y) const {
    float sx = drawable_.x / window_.x, sy = drawable_.y / window_.y;
    return {x * sx, drawable_.y - y * sy};
}

Vec2 SdlEventTranslator::fromTouchPoint(float x, float y) const { return {x * drawable_.x, (1 - y) * drawable_.y}; }

static Key keyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        default: return Key::Other;
    }
}

SdlEventTranslator::Action SdlEventTranslator::translate(const SDL_Event& e, InputQueue& queue) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: return Action::Quit;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return Action::Quit;
            return Action::None;
        case SDL_APP_WILLENTERBACKGROUND: return Action::Pause;
        case SDL_APP_DIDENTERFOREGROUND: return Action::Resume;

        case SDL_MOUSEMOTION: {
            PointerInput p{PointerAction::Move, fromWindowPoint(float(e.motion.x), float(e.motion.y)), 0, false};
            // Mouse reports SDL derives from a touch are still queued, only marked, because the
            // same touch also arrives as a finger event.
            p.synthesizedFromTouch = e.motion.which == SDL_TOUCH_MOUSEID;
            queue.push(p);
            return Action::None;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) return Action::None;
            PointerInput p{e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                           fromWindowPoint(float(e.button.x), float(e.button.y)), 0, false};
            p.synthesizedFromTouch = e.button.which == SDL_TOUCH_MOUSEID;
            queue.push(p);
            return Action::None;
        }

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touches SDL made up from the mouse: the mouse reports already came.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return Action::None;
            const int64_t finger = e.tfinger.fingerId;
            const int pointer = e.type == SDL_FINGERDOWN ? fingers_.land(finger)
                                : e.type == SDL_FINGERUP ? fingers_.lift(finger)
                                                         : fingers_.of(finger);
            // Without a number there is no pointer to report, so the event is dropped.
            if (pointer == FingerNumbers::kNone) return Action::None;  // a finger that landed before we looked
            PointerAction action = e.type == SDL_FINGERDOWN ? PointerAction::Down
                                   : e.type == SDL_FINGERUP ? PointerAction::Up
                                                            : PointerAction::Move;
            queue.push(PointerInput{action, fromTouchPoint(e.tfinger.x, e.tfinger.y), pointer, true});
            return Action::None;
        }

        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            // F12 never reaches the queue, neither press nor release, and ignoring repeats gives
            // one screenshot however long it is held.
            if (e.key.keysym.sym == SDLK_F12) return down && !e.key.repeat ? Action::Screenshot : Action::None;
            queue.push(KeyInput{keyOf(e.key.keysym.sym), down, down && e.key.repeat != 0});
            return Action::None;
        }
        default: return Action::None;
    }
}

}  // namespace engine
