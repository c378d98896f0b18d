#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "platform/paint/rect.h"

namespace engine::paint {

// Undo is bounded both ways; whichever limit is hit first drops the oldest steps.
struct HistoryLimits {
    std::size_t maxSteps = 100;
    std::size_t maxBytes = std::size_t{64} << 20;
};

namespace detail {

// The old colours of the pixels a step changed, as runs along an ordered
// sequence of positions (a region's pixels in scan order for fills, page
// indices for strokes). Each run is three varints: gap since the previous run,
// length, and an index into a small colour table, so a run usually costs 3 bytes.
class ChangeList {
public:
    bool empty() const { return data_.empty(); }
    std::size_t heapBytes() const { return data_.capacity() + colours_.capacity() * sizeof(std::uint32_t); }

    // fn(position, length, colour) for every run, in order.
    template <class Fn>
    void forEachRun(Fn&& fn) const {
        std::size_t at = 0;
        std::uint32_t position = 0;
        while (at < data_.size()) {
            position += readVarint(at);
            const std::uint32_t length = readVarint(at);
            const std::uint32_t colour = colours_[readVarint(at)];
            fn(position, length, colour);
            position += length;
        }
    }

private:
    friend class ChangeListBuilder;

    std::uint32_t readVarint(std::size_t& at) const {
        std::uint32_t v = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t byte = data_[at++];
            v |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) return v;
        }
    }

    std::vector<std::uint32_t> colours_;
    std::vector<std::uint8_t> data_;
};

class ChangeListBuilder {
public:
    // Runs must come in increasing position order and must not overlap;
    // touching runs of one colour are merged.
    void add(std::uint32_t position, std::uint32_t length, std::uint32_t colour);
    ChangeList finish();

private:
    void flush();
    std::uint32_t colourIndex(std::uint32_t colour);
    void writeVarint(std::uint32_t v);

    ChangeList list_;
    std::unordered_map<std::uint32_t, std::uint32_t> lookup_;  // only once many colours show up
    std::uint32_t end_ = 0;
    std::uint32_t pendingPosition_ = 0;
    std::uint32_t pendingLength_ = 0;
    std::uint32_t pendingColour_ = 0;
    std::uint32_t lastIndex_ = 0;
};

struct Step {
    enum class Kind : std::uint8_t { Fill, Stroke };

    Kind kind = Kind::Fill;
    // Region state before the step: a uniform region lets a fill be undone from
    // one colour, with `changes` left empty.
    bool regionWasUniform = false;
    std::uint32_t region = 0;
    std::uint32_t newColour = 0;
    std::uint32_t regionOldColour = 0;
    Rect bounds;
    ChangeList changes;

    std::size_t bytes() const { return sizeof(Step) + changes.heapBytes(); }
};

class History {
public:
    explicit History(HistoryLimits limits = {}) : limits_(limits) {}

    void push(Step&& step);
    // Moves the newest step to the redo list and returns it, or nullptr.
    const Step* takeUndo();
    // Moves the newest undone step back and returns it, or nullptr.
    const Step* takeRedo();
    void clear();

    void setLimits(HistoryLimits limits);
    const HistoryLimits& limits() const { return limits_; }
    std::size_t undoCount() const { return undo_.size(); }
    std::size_t redoCount() const { return redo_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    void trim();

    HistoryLimits limits_;
    std::deque<Step> undo_;
    std::vector<Step> redo_;
    std::size_t bytes_ = 0;
};

}  // namespace detail
}  // namespace engine::paint
