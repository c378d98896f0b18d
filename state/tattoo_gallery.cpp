#include "state/tattoo_gallery.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/log/log.h"
#include "platform/storage/save_files.h"

namespace {

const std::string kFolderPrefix = std::string(TattooGallery::kFolder) + "/";

using engine::utcStamp;

// "20261223T193412Z" back to seconds; empty when it is not one.
std::optional<int64_t> parseStamp(const std::string& s) {
    if (s.size() != 16 || s[8] != 'T' || s[15] != 'Z') return std::nullopt;
    for (size_t i = 0; i < 15; ++i)
        if (i != 8 && !std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
    std::tm tm{};
    tm.tm_year = std::stoi(s.substr(0, 4)) - 1900;
    tm.tm_mon = std::stoi(s.substr(4, 2)) - 1;
    tm.tm_mday = std::stoi(s.substr(6, 2));
    tm.tm_hour = std::stoi(s.substr(9, 2));
    tm.tm_min = std::stoi(s.substr(11, 2));
    tm.tm_sec = std::stoi(s.substr(13, 2));
    if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 60)
        return std::nullopt;
    return int64_t(timegm(&tm));
}

bool allDigits(const std::string& s, size_t maxLength) {
    return !s.empty() && s.size() <= maxLength && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// One entry of the index; empty when a field is missing or of the wrong kind.
std::optional<KeptTattoo> entryOf(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    auto file = j.find("file");
    auto level = j.find("level");
    auto savedAt = j.find("savedAt");
    if (file == j.end() || !file->is_string() || level == j.end() || !level->is_number_integer() || savedAt == j.end() ||
        !savedAt->is_number_integer())
        return std::nullopt;
    auto named = TattooGallery::fromFileName(file->get<std::string>());
    if (!named) return std::nullopt;
    KeptTattoo t = *named;
    int64_t lv = level->get<int64_t>();
    if (lv < INT32_MIN || lv > INT32_MAX) return std::nullopt;
    t.level = int32_t(lv);
    t.savedAt = savedAt->get<int64_t>();
    auto text = [&](const char* key) {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    t.mode = text("mode");
    t.bodyPart = text("bodyPart");
    t.design = text("design");
    t.title = text("title");
    return t;
}

}  // namespace

std::string TattooGallery::fileName(int64_t number, int32_t level, int64_t savedAt) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "tattoo-%06lld-level%d-%s.png", static_cast<long long>(number), int(level), utcStamp(savedAt).c_str());
    return buf;
}

std::optional<KeptTattoo> TattooGallery::fromFileName(const std::string& file) {
    // tattoo-<number>-level<level>-<stamp>.png
    const std::string head = "tattoo-", tail = ".png";
    if (file.size() < head.size() + tail.size() || file.compare(0, head.size(), head) != 0 ||
        file.compare(file.size() - tail.size(), tail.size(), tail) != 0)
        return std::nullopt;
    std::string body = file.substr(head.size(), file.size() - head.size() - tail.size());
    size_t a = body.find('-');
    size_t b = a == std::string::npos ? a : body.find('-', a + 1);
    if (b == std::string::npos || body.find('-', b + 1) != std::string::npos) return std::nullopt;
    const std::string number = body.substr(0, a), level = body.substr(a + 1, b - a - 1), stamp = body.substr(b + 1);
    if (!allDigits(number, 12) || level.rfind("level", 0) != 0 || !allDigits(level.substr(5), 9)) return std::nullopt;
    auto when = parseStamp(stamp);
    if (!when) return std::nullopt;
    KeptTattoo t;
    t.file = file;
    t.number = std::stoll(number);
    t.level = int32_t(std::stoll(level.substr(5)));
    t.savedAt = *when;
    return t;
}

std::string TattooGallery::dateText(int64_t savedAt) {
    std::time_t tt = std::time_t(savedAt);
    std::tm tm{};
    if (!localtime_r(&tt, &tm)) return {};
    char buf[32];
    std::strftime(buf, sizeof buf, "%d %b %Y", &tm);
    std::string s = buf;
    if (s.size() > 1 && s[0] == '0') s.erase(0, 1);
    return s;
}

void TattooGallery::load() {
    tattoos_.clear();
    files_.removeStaleTemporaries(kFolder);
    std::set<std::string> pictures;
    for (const std::string& name : files_.list(kFolder))
        if (fromFileName(name)) pictures.insert(name);

    bool repaired = false, indexRead = false;
    std::vector<uint8_t> bytes;
    std::string why;
    if (files_.read(kIndex, bytes, why)) {
        nlohmann::json index = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
        std::string damage;
        if (index.is_discarded())
            damage = "not JSON";
        else if (!index.is_object() || !index.contains("tattoos") || !index["tattoos"].is_array())
            damage = "no list of tattoos";
        if (!damage.empty()) {
            const std::string aside = std::string(kIndex) + ".damaged-" + utcStamp(std::time(nullptr));
            std::string moveWhy;
            if (files_.rename(kIndex, aside, moveWhy))
                log_.error("gallery: " + std::string(kIndex) + " is damaged (" + damage + "); kept aside as " + aside +
                           "; the tattoos are listed from their pictures");
            else
                log_.error("gallery: " + std::string(kIndex) + " is damaged (" + damage + ") and cannot be kept aside (" + moveWhy +
                           "); the tattoos are listed from their pictures");
            repaired = true;
        } else {
            indexRead = true;
            size_t at = 0;
            for (const nlohmann::json& j : index["tattoos"]) {
                auto t = entryOf(j);
                if (!t) {
                    log_.error("gallery: entry " + std::to_string(at) + " of " + kIndex + " is damaged; its picture is listed from its name");
                    repaired = true;
                } else if (!pictures.count(t->file)) {
                    log_.error("gallery: " + t->file + " is missing; left out of the gallery");
                    repaired = true;
                } else {
                    pictures.erase(t->file);
                    tattoos_.push_back(std::move(*t));
                }
                ++at;
            }
        }
    } else if (!pictures.empty()) {
        log_.error("gallery: " + std::string(kIndex) + " " + why + "; the tattoos are listed from their pictures");
        repaired = true;
    }
    // With the index read, a picture it does not list was kept just before a crash (or copied in).
    for (const std::string& name : pictures) {
        if (indexRead) log_.error("gallery: " + name + " was not in the index; listed from its name");
        tattoos_.push_back(*fromFileName(name));
        repaired = true;
    }
    std::sort(tattoos_.begin(), tattoos_.end(), [](const KeptTattoo& a, const KeptTattoo& b) { return a.number > b.number; });
    if (repaired && !writeIndex(why)) log_.error("gallery: the repaired index cannot be written: " + why);
}

bool TattooGallery::writeIndex(std::string& why) {
    nlohmann::json list = nlohmann::json::array();
    for (const KeptTattoo& t : tattoos_)
        list.push_back({{"file", t.file}, {"level", t.level}, {"savedAt", t.savedAt}, {"mode", t.mode}, {"bodyPart", t.bodyPart}, {"design", t.design}, {"title", t.title}});
    const std::string text = nlohmann::json{{"version", 1}, {"tattoos", list}}.dump(1) + "\n";
    return files_.write(kIndex, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), why);
}

std::optional<KeptTattoo> TattooGallery::keep(const engine::image::PngImage& picture, KeptTattoo details, std::string& why) {
    if (!files_.available()) {
        why = "the run has no save folder";
        return std::nullopt;
    }
    int64_t number = 0;
    for (const KeptTattoo& t : tattoos_) number = std::max(number, t.number);
    for (const std::string& name : files_.list(kFolder))
        if (auto t = fromFileName(name)) number = std::max(number, t->number);
    details.number = number + 1;
    details.file = fileName(details.number, details.level, details.savedAt);

    std::vector<uint8_t> png;
    if (!engine::image::encodePng(picture.width, picture.height, picture.rgba.data(), png, &why)) return std::nullopt;
    if (!files_.write(kFolderPrefix + details.file, png, why)) return std::nullopt;
    tattoos_.insert(tattoos_.begin(), details);
    // The picture is kept even when the index is not: the next load lists it from its name.
    std::string indexWhy;
    if (!writeIndex(indexWhy)) log_.error("gallery: the index cannot be written (" + indexWhy + "); " + details.file + " is listed from its name next time");
    return details;
}

bool TattooGallery::forget(const std::string& file, std::string& why) {
    auto it = std::find_if(tattoos_.begin(), tattoos_.end(), [&](const KeptTattoo& t) { return t.file == file; });
    if (it == tattoos_.end()) {
        why = file + " is not in the gallery";
        return false;
    }
    if (!files_.remove(kFolderPrefix + file, why)) return false;
    tattoos_.erase(it);
    std::string indexWhy;
    if (!writeIndex(indexWhy)) log_.error("gallery: the index cannot be written (" + indexWhy + "); it is mended on the next visit");
    return true;
}

bool TattooGallery::readPicture(const KeptTattoo& tattoo, std::vector<uint8_t>& bytes, std::string& why) const {
    return files_.read(kFolderPrefix + tattoo.file, bytes, why);
}
