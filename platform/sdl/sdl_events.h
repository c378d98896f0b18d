#pragma once

#include "platform/core/math.h"
#include "platform/input/finger_numbers.h"
#include "platform/input/input_queue.h"

union SDL_Event;

namespace engine {

// Turns SDL events into the engine's input records. Mouse and touch are one
// kind of pointer: the mouse is pointer 0, fingers take the smallest number
// free as they land (FingerNumbers). Positions are drawable pixels,
// origin lower left, y up; window points are scaled for HiDPI screens.
class SdlEventTranslator {
public:
    // What an event asks of the application besides input.
    enum class Action { None, Quit, Pause, Resume, Screenshot };

    // The window's size in points and its drawable size in pixels.
    void setSizes(Vec2 windowPoints, Vec2 drawablePixels);
    Action translate(const SDL_Event& event, InputQueue& queue);

    Vec2 fromWindowPoint(float x, float y) const;
    Vec2 fromTouchPoint(float x, float y) const;  // SDL's 0..1 across the window

private:
    Vec2 window_{1, 1}, drawable_{1, 1};
    FingerNumbers fingers_;
};

}  // namespace engine
