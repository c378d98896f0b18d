/*
 * Keeps a short list of the fingers now down, each paired with its pointer number, which all three
 * calls search by device id.
 */
#include "platform/input/finger_numbers.h"

#include <algorithm>

namespace engine {

int FingerNumbers::of(int64_t finger) const {
    for (const Finger& f : down_)
        if (f.id == finger) return f.pointer;
    return kNone;
}

int FingerNumbers::land(int64_t finger) {
    if (int known = of(finger); known != kNone) return known;
    // With 0 and 2 taken, the next finger gets 1.
    int pointer = 0;
    while (std::any_of(down_.begin(), down_.end(), [&](const Finger& f) { return f.pointer == pointer; })) ++pointer;
    down_.push_back({finger, pointer});
    return pointer;
}

int FingerNumbers::lift(int64_t finger) {
    // Read before the erase, which forgets it.
    const int pointer = of(finger);
    down_.erase(std::remove_if(down_.begin(), down_.end(), [&](const Finger& f) { return f.id == finger; }), down_.end());
    return pointer;
}

}  // namespace engine
