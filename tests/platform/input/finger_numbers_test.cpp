/*
 * Runs one FingerNumbers through a script of landings, moves and lifts, and checks the small
 * pointer number given for each device finger id. The tracker lives across the whole table, so
 * every row depends on the rows before it and their order matters.
 */
#include "platform/input/finger_numbers.h"

#include <gtest/gtest.h>

namespace {

using engine::FingerNumbers;

// Fingers land, move and lift in turn; each step names the number the game sees.
TEST(FingerNumbers, ALandingFingerTakesTheSmallestFreeNumber) {
    enum Step { Land, Move, Lift };
    struct Case {
        Step step;
        int64_t finger;
        int pointer;
        const char* why;
    };
    // After three landings 0, 1 and 2 are taken. Lifting 9000000001 frees 0, which finger 5 gets;
    // finger 6 then finds 0 to 2 in use and gets 3.
    const Case cases[] = {
        {Land, 9000000001, 0, "the first finger down is 0, whatever the device calls it"},
        {Land, 42, 1, ""},
        {Land, -7, 2, "any id names a finger"},
        {Move, 42, 1, "a moving finger keeps its number"},
        {Lift, 9000000001, 0, "a lift reports the number it frees"},
        {Move, 9000000001, FingerNumbers::kNone, "a lifted finger has no number"},
        {Land, 5, 0, "the smallest free number, not the next unused one"},
        {Land, 6, 3, ""},
        {Land, 42, 1, "a finger landing again without a lift keeps its number"},
        {Lift, 42, 1, ""},
        {Lift, 42, FingerNumbers::kNone, "a second lift frees nothing"},
        {Move, 77, FingerNumbers::kNone, "a finger that landed before the game looked"},
        {Lift, 77, FingerNumbers::kNone, ""},
        {Land, 8, 1, "the lifts of unknown fingers took no number away"},
    };
    FingerNumbers fingers;
    for (const Case& c : cases) {
        const int got = c.step == Land ? fingers.land(c.finger) : c.step == Lift ? fingers.lift(c.finger) : fingers.of(c.finger);
        EXPECT_EQ(got, c.pointer) << "finger " << c.finger << ": " << c.why;
    }
}

}  // namespace
