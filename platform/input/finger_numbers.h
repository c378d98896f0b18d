#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Gives the fingers on a touch screen the engine's pointer numbers. A device
// names its fingers with ids of its own (large, or reused at will); the game
// sees small numbers instead: a finger landing takes the smallest number no
// finger down holds now, keeps it while it moves, and frees it as it lifts.
// A move or lift of a finger never seen landing (it landed before the game
// looked) has no number, and its events are dropped.
class FingerNumbers {
public:
    static constexpr int kNone = -1;

    // A finger lands. One that lands again without a lift keeps its number.
    int land(int64_t finger);
    // The number of a finger that is down; kNone for one never seen landing.
    int of(int64_t finger) const;
    // A finger lifts: its number (now free), or kNone.
    int lift(int64_t finger);

private:
    struct Finger {
        int64_t id;
        int pointer;
    };
    std::vector<Finger> down_;
};

}  // namespace engine
