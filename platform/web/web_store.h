#pragma once

#include <map>
#include <string>

#include "platform/storage/prefs.h"

namespace engine {

class Log;

// The local storage key the game's settings live under.
inline constexpr const char* kWebStoreKey = "tattoo-studio/settings";

// The stored settings in the browser's local storage, under one key, as JSON
// ({"settings": {"Levels": 3, ...}}). Local storage is written at once and
// survives a reload, so a flush is durable when it returns, as SQLite's commit
// is on the desktop. A flush writes what changed since the last one over what
// the storage holds now, so another tab's changes to other keys are kept.
//
// Text under the key that is not the store (damaged, another program's) is
// kept aside under KEY.damaged-<time>, exactly as it was (NULs and all), and
// the store starts empty; when it cannot be kept aside (the quota is full), it
// is left where it is and no flush of this run writes over it; when the
// page may not use local storage at all (some private modes), the store runs
// in memory and every flush says so in the log.
class WebStoragePrefs final : public Prefs {
public:
    WebStoragePrefs(std::string key, Log* log);
    bool flush() override;
    const std::string& keptAsideKey() const { return keptAside_; }

    // The JSON form, and reading it back (false and why for anything else); tests use these directly.
    static std::string encode(const std::map<std::string, int32_t>& values);
    static bool decode(const std::string& text, std::map<std::string, int32_t>& values, std::string& why);

private:
    void report(const std::string& text) const;
    std::string key_;
    Log* log_;
    std::string keptAside_;
    bool writable_ = true;                   // false when what is stored could be neither read nor kept aside
    std::map<std::string, int32_t> stored_;  // what the storage held after the last read or flush
};

}  // namespace engine
