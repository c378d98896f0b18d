#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class Engine;

enum class PointerAction { Down, Move, Up };

// A raw pointer report from a device or a script. Screen pixels, origin lower left, y up.
struct PointerInput {
    PointerAction action = PointerAction::Down;
    Vec2 position;
    int pointerId = 0;  // mouse 0; touches their finger number
    bool fromTouch = false;
    // A mouse report the system made up from a touch (SDL's touch mouse id).
    // Dropped while InputSystem::ignoreTouchMouseEvents is set, so a tap counts once.
    bool synthesizedFromTouch = false;
};

enum class Key : int32_t { Other = 0, Escape, Back, Left, Right, Up, Down, Enter, Space };

struct KeyInput {
    Key key = Key::Other;
    bool down = true;
    bool repeat = false;  // held-key repeats: navigation takes them, the back key does not
};

struct InputRecord {
    enum class Type { Pointer, Key } type = Type::Pointer;
    PointerInput pointer;
    KeyInput key;
};

// Where an object named by path is on the screen (input_system.cpp): the
// default for InputQueue::screenPointOf.
std::optional<Vec2> screenPointOfPath(Engine& engine, std::string_view path);

// Input waiting for the next frame: the window back end and scenario scripts
// push, the input system takes everything in its stage of the frame, in
// arrival order. Not thread safe: push from the thread that runs frames.
class InputQueue {
public:
    // Past this many waiting records new ones are dropped (and counted): a
    // queue nobody drains must not grow without end.
    static constexpr size_t kCapacity = 4096;

    void push(const PointerInput& p);
    void push(const KeyInput& k);
    void pointerDown(Vec2 at, bool fromTouch = false) { push(PointerInput{PointerAction::Down, at, 0, fromTouch}); }
    void pointerMove(Vec2 at, bool fromTouch = false) { push(PointerInput{PointerAction::Move, at, 0, fromTouch}); }
    void pointerUp(Vec2 at, bool fromTouch = false) { push(PointerInput{PointerAction::Up, at, 0, fromTouch}); }
    void keyDown(Key k, bool repeat = false) { push(KeyInput{k, true, repeat}); }
    void keyUp(Key k) { push(KeyInput{k, false, false}); }
    // A press and release at one point, handled within one frame; both or
    // neither are queued, so a full queue cannot leave a press held.
    void tap(Vec2 at);

    // Moves the waiting records into `out` (cleared first) and empties the queue.
    void takeAll(std::vector<InputRecord>& out);
    size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    void clear() { records_.clear(); }
    uint64_t droppedCount() const { return dropped_; }

    // Where an object named by path is on the screen, for scripts ("click
    // Canvas/Play"); empty when it is not there. The default finds the object
    // with Engine::find and uses screenPointOf (input_system.h); runners may
    // put their own in its place (an empty function restores the default).
    using PointLocator = std::function<std::optional<Vec2>(Engine&, std::string_view path)>;
    void setScreenPointOf(PointLocator locator) { locator_ = locator ? std::move(locator) : PointLocator(screenPointOfPath); }
    std::optional<Vec2> screenPointOf(Engine& engine, std::string_view path) const { return locator_(engine, path); }
    // Queues a tap on the object's point; false (nothing queued) when it has none.
    bool tapObject(Engine& engine, std::string_view path);

private:
    void add(InputRecord&& r);
    std::vector<InputRecord> records_;
    uint64_t dropped_ = 0;
    PointLocator locator_ = screenPointOfPath;
};

}  // namespace engine
