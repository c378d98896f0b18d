#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/render/render_backend.h"

namespace engine {

// How long a back end keeps a texture nobody drew: text textures and picture
// rasters not drawn for this many frames are let go, looked at every
// kEvictEvery frames.
inline constexpr uint64_t kTextKeepFrames = 120;
inline constexpr uint64_t kPictureKeepFrames = 600;
inline constexpr uint64_t kEvictEvery = 60;

// Values by key, each stamped with the last frame it was used in. evict()
// lets go of those not used for a while, handing each to `drop` first (where
// a back end releases its texture).
template <class Key, class Value, class Hash = std::hash<Key>>
class FrameAgedCache {
public:
    // The value, stamped as used in `frame`; null when there is none.
    Value* find(const Key& key, uint64_t frame) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        it->second.lastUsed = frame;
        return &it->second.value;
    }
    Value& insert(Key key, Value value, uint64_t frame) {
        Entry& e = entries_[std::move(key)];
        e.value = std::move(value);
        e.lastUsed = frame;
        return e.value;
    }
    // Lets go of every value last used more than keepFrames before `frame`.
    template <class Drop>
    size_t evict(uint64_t frame, uint64_t keepFrames, Drop&& drop) {
        return eraseIf([&](const Key&, const Value&, uint64_t lastUsed) { return frame - lastUsed > keepFrames; }, drop);
    }
    // Lets go of the values pred(key, value, lastUsed) picks.
    template <class Pred, class Drop>
    size_t eraseIf(Pred&& pred, Drop&& drop) {
        size_t n = 0;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (pred(it->first, it->second.value, it->second.lastUsed)) {
                drop(it->second.value);
                it = entries_.erase(it);
                ++n;
            } else {
                ++it;
            }
        }
        return n;
    }
    // f(key, value, lastUsed) for every value, in no particular order.
    template <class F>
    void forEach(F&& f) {
        for (auto& [key, e] : entries_) f(key, e.value, e.lastUsed);
    }
    template <class F>
    void forEach(F&& f) const {
        for (const auto& [key, e] : entries_) f(key, e.value, e.lastUsed);
    }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    struct Entry {
        Value value{};
        uint64_t lastUsed = 0;
    };
    std::unordered_map<Key, Entry, Hash> entries_;
};

// What a text texture is cached by: font, pixel size, wrap width, alignment and the text.
inline std::string textCacheKey(std::string_view font, int pixelSize, int wrapWidth, TextAlignX align, std::string_view utf8) {
    std::string key;
    key.reserve(utf8.size() + font.size() + 24);
    key.append(font).append("\x1f").append(std::to_string(pixelSize)).append("\x1f").append(std::to_string(wrapWidth)).append("\x1f");
    key.push_back(char('0' + int(align)));
    key.append("\x1f").append(utf8);
    return key;
}

}  // namespace engine
