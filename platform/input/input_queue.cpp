/*
 * Collects pointer and key input in arrival order until the game takes it all at once. The queue
 * is bounded: records beyond its capacity are counted as dropped.
 */
#include "platform/input/input_queue.h"

namespace engine {

void InputQueue::add(InputRecord&& r) {
    if (records_.size() >= kCapacity) {
        ++dropped_;
        return;
    }
    records_.push_back(std::move(r));
}

void InputQueue::push(const PointerInput& p) {
    // Moves of one pointer in a row only matter by where they end.
    if (p.action == PointerAction::Move && !records_.empty()) {
        // Only the newest record is merged into, so a move never jumps over a press or key between
        // two moves. Merging adds no record and so works on a full queue.
        InputRecord& last = records_.back();
        if (last.type == InputRecord::Type::Pointer && last.pointer.action == PointerAction::Move &&
            last.pointer.pointerId == p.pointerId && last.pointer.fromTouch == p.fromTouch &&
            last.pointer.synthesizedFromTouch == p.synthesizedFromTouch) {
            last.pointer.position = p.position;
            return;
        }
    }
    InputRecord r;
    r.type = InputRecord::Type::Pointer;
    r.pointer = p;
    add(std::move(r));
}

void InputQueue::push(const KeyInput& k) {
    InputRecord r;
    r.type = InputRecord::Type::Key;
    r.key = k;
    add(std::move(r));
}

void InputQueue::tap(Vec2 at) {
    // Both halves go in or neither does, so a tap cannot leave a press without its release.
    if (records_.size() + 2 > kCapacity) {
        dropped_ += 2;
        return;
    }
    pointerDown(at);
    pointerUp(at);
}

void InputQueue::takeAll(std::vector<InputRecord>& out) {
    out.clear();
    // Swapping hands the queue the caller's emptied buffer, whose memory is then reused.
    out.swap(records_);
}

bool InputQueue::tapObject(Engine& engine, std::string_view path) {
    auto p = screenPointOf(engine, path);
    if (!p) return false;
    tap(*p);
    return true;
}

}  // namespace engine
