#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input_queue.h"

union SDL_Event;

namespace engine {

// Turns SDL events into the engine's input records. Mouse and touch are one
// kind of pointer: the mouse is pointer 0, fingers get small numbers in the
// order they land (the first finger down is 0). Positions are drawable pixels,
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
    int pointerOfFinger(int64_t finger, bool create);
    void releaseFinger(int64_t finger);

    Vec2 window_{1, 1}, drawable_{1, 1};
    struct Finger {
        int64_t id;
        int pointer;
    };
    std::vector<Finger> fingers_;
};

}  // namespace engine
