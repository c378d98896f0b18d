#include "platform/paint/history.h"

#include <utility>

namespace engine::paint::detail {

void ChangeListBuilder::add(std::uint32_t position, std::uint32_t length, std::uint32_t colour) {
    if (length == 0) return;
    if (pendingLength_ != 0 && position == pendingPosition_ + pendingLength_ && colour == pendingColour_) {
        pendingLength_ += length;
        return;
    }
    flush();
    pendingPosition_ = position;
    pendingLength_ = length;
    pendingColour_ = colour;
}

void ChangeListBuilder::flush() {
    if (pendingLength_ == 0) return;
    writeVarint(pendingPosition_ - end_);
    writeVarint(pendingLength_);
    writeVarint(colourIndex(pendingColour_));
    end_ = pendingPosition_ + pendingLength_;
    pendingLength_ = 0;
}

ChangeList ChangeListBuilder::finish() {
    flush();
    ChangeList out = std::move(list_);
    out.data_.shrink_to_fit();
    out.colours_.shrink_to_fit();
    *this = ChangeListBuilder();
    return out;
}

std::uint32_t ChangeListBuilder::colourIndex(std::uint32_t colour) {
    // Painted regions hold a handful of inks; a linear scan with the last hit
    // cached beats hashing until the table grows.
    std::vector<std::uint32_t>& colours = list_.colours_;
    if (lastIndex_ < colours.size() && colours[lastIndex_] == colour) return lastIndex_;
    constexpr std::size_t kLinearLimit = 32;
    if (colours.size() <= kLinearLimit) {
        for (std::size_t i = 0; i < colours.size(); ++i) {
            if (colours[i] == colour) return lastIndex_ = static_cast<std::uint32_t>(i);
        }
    } else {
        if (lookup_.empty()) {
            for (std::size_t i = 0; i < colours.size(); ++i) lookup_.emplace(colours[i], static_cast<std::uint32_t>(i));
        }
        if (auto it = lookup_.find(colour); it != lookup_.end()) return lastIndex_ = it->second;
    }
    colours.push_back(colour);
    lastIndex_ = static_cast<std::uint32_t>(colours.size() - 1);
    if (!lookup_.empty()) lookup_.emplace(colour, lastIndex_);
    return lastIndex_;
}

void ChangeListBuilder::writeVarint(std::uint32_t v) {
    while (v >= 0x80) {
        list_.data_.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    list_.data_.push_back(static_cast<std::uint8_t>(v));
}

void History::push(Step&& step) {
    for (const Step& s : redo_) bytes_ -= s.bytes();
    redo_.clear();
    bytes_ += step.bytes();
    undo_.push_back(std::move(step));
    trim();
}

const Step* History::takeUndo() {
    if (undo_.empty()) return nullptr;
    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
    return &redo_.back();
}

const Step* History::takeRedo() {
    if (redo_.empty()) return nullptr;
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    return &undo_.back();
}

void History::clear() {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
}

void History::setLimits(HistoryLimits limits) {
    limits_ = limits;
    trim();
}

void History::trim() {
    // The byte budget is a hard cap: a step larger than the whole budget is not
    // kept either. Redo steps only exist between undo() and the next push(), so
    // they are trimmed only when the limits shrink; the furthest ones go first.
    while (!redo_.empty() && (undo_.size() + redo_.size() > limits_.maxSteps || bytes_ > limits_.maxBytes)) {
        bytes_ -= redo_.front().bytes();
        redo_.erase(redo_.begin());
    }
    while (!undo_.empty() && (undo_.size() > limits_.maxSteps || bytes_ > limits_.maxBytes)) {
        bytes_ -= undo_.front().bytes();
        undo_.pop_front();
    }
}

}  // namespace engine::paint::detail
