#include "platform/web/web_store.h"

#include <chrono>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/storage/save_folder.h"
#include "platform/web/web_js.h"

namespace engine {

namespace {

// Local storage text under a key, if any.
bool readKey(const std::string& key, std::string& text) {
    int length = 0;
    char* raw = web_store_read(key.c_str(), &length);
    if (!raw) return false;
    text.assign(raw, size_t(length > 0 ? length : 0));
    std::free(raw);
    return true;
}

bool copyKey(const std::string& from, const std::string& to, std::string& why) {
    char buf[256] = {};
    if (web_store_copy(from.c_str(), to.c_str(), buf, int(sizeof buf))) return true;
    why = buf[0] ? buf : "the browser refused the copy";
    return false;
}

bool writeKey(const std::string& key, const std::string& text, std::string& why) {
    char buf[256] = {};
    if (web_store_write(key.c_str(), text.c_str(), buf, int(sizeof buf))) return true;
    why = buf[0] ? buf : "the browser refused the write";
    return false;
}

}  // namespace

std::string WebStoragePrefs::encode(const std::map<std::string, int32_t>& values) {
    nlohmann::json settings = nlohmann::json::object();
    for (auto& [k, v] : values) settings[k] = v;
    return nlohmann::json{{"settings", settings}}.dump();
}

bool WebStoragePrefs::decode(const std::string& text, std::map<std::string, int32_t>& values, std::string& why) {
    values.clear();
    // The JSON reader takes a NUL for the end of the text: what follows one would go unread, and be written over.
    if (text.find('\0') != std::string::npos) {
        why = "it holds a NUL character";
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("settings") || !j["settings"].is_object()) {
        why = "it is not the game's settings";
        return false;
    }
    for (auto& [k, v] : j["settings"].items()) {
        if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX) {
            why = "the value of \"" + k + "\" is not a 32-bit whole number";
            values.clear();
            return false;
        }
        values[k] = int32_t(v.get<int64_t>());
    }
    return true;
}

WebStoragePrefs::WebStoragePrefs(std::string key, Log* log) : key_(std::move(key)), log_(log) {
    std::string text, why;
    if (!readKey(key_, text)) return;  // nothing stored yet (or no storage: the first flush says so)
    if (decode(text, stored_, why)) {
        values_ = stored_;
        return;
    }
    // Never write over what could not be read: keep it aside and start empty.
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string aside = key_ + ".damaged-" + std::to_string(ms);
    std::string whyCopy;
    if (copyKey(key_, aside, whyCopy)) {
        keptAside_ = aside;
        report("the stored settings cannot be read (" + why + "); kept aside as " + aside + ", starting empty");
    } else {
        // A full quota: the text stays where it is, and this run never writes over it.
        writable_ = false;
        report("the stored settings cannot be read (" + why + ") nor kept aside (" + whyCopy +
               "); starting empty, and nothing is stored over them in this run");
    }
}

bool WebStoragePrefs::flush() {
    if (!writable_) {
        report(
            "the settings are not stored: what the browser holds could not be read nor kept aside; they last only while the page is open");
        return false;
    }
    // Only what changed since the last flush goes over what is stored now.
    std::map<std::string, int32_t> now = stored_;
    std::string text, why;
    if (readKey(key_, text)) {
        std::map<std::string, int32_t> there;
        if (decode(text, there, why)) now = std::move(there);
    }
    for (auto& [k, v] : stored_)
        if (!values_.count(k)) now.erase(k);
    for (auto& [k, v] : values_) {
        auto was = stored_.find(k);
        if (was == stored_.end() || was->second != v) now[k] = v;
    }
    if (!writeKey(key_, encode(now), why)) {
        report("the settings cannot be stored in the browser (" + why + "); they last only while the page is open");
        return false;
    }
    stored_ = values_;
    dirty_ = false;
    return true;
}

void WebStoragePrefs::report(const std::string& text) const {
    if (log_) log_->error(text);
}

}  // namespace engine
