#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace engine {

// The stored settings: 32-bit signed integers by key. Reads and writes go to
// memory; flush() makes every change durable.
class Prefs {
public:
    virtual ~Prefs() = default;
    int32_t getInt(const std::string& key, int32_t fallback = 0) const {
        auto it = values_.find(key);
        return it == values_.end() ? fallback : it->second;
    }
    void setInt(const std::string& key, int32_t value) {
        values_[key] = value;
        dirty_ = true;
    }
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    void deleteKey(const std::string& key) {
        if (values_.erase(key)) dirty_ = true;
    }
    void deleteAll() {
        values_.clear();
        dirty_ = true;
    }
    const std::map<std::string, int32_t>& all() const { return values_; }
    bool dirty() const { return dirty_; }
    // Writes every change to durable storage and returns once it is there;
    // false (and a logged reason through the store's own channel) when that
    // failed.
    virtual bool flush() {
        dirty_ = false;
        return true;
    }
    // Hands every change to the store's writer and returns at once: what the
    // game saves during a frame, which must not wait for the disk. It is
    // durable a moment later; flush() (and the end of the run) waits for it.
    virtual void flushSoon() { flush(); }

protected:
    std::map<std::string, int32_t> values_;
    bool dirty_ = false;
};

// Kept in memory only: tests, and runs without a save folder.
class MemoryPrefs final : public Prefs {};

}  // namespace engine
