/*
 * Keeps finished tattoos as numbered PNG files beside a JSON index, and falls back on the picture
 * names wherever the records are damaged or absent. load() reads the index, applies the change
 * lines written since, adds pictures that neither lists, and folds the result into a new index
 * when something differed. keep() and forget() append one change line rather than rewriting the
 * index. A change line carries "n", the highest picture number so far, so keep() can number a
 * picture from the end of that record without a full load. In memory the list runs from the
 * highest number down.
 */
#include "state/tattoo_gallery.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/storage/save_files.h"

namespace {

const std::string kFolderPrefix = std::string(TattooGallery::kFolder) + "/";

using engine::utcStamp;

// "20261223T193412Z" back to seconds; empty when it is not one.
std::optional<int64_t> parseStamp(const std::string& s) {
    // The shape and digit checks come first because std::stoi below would throw on text that is
    // not a number.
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
    // The month is zero-based by now, so "00" has become -1 and is refused here. Second 60 is let
    // through as a leap second.
    if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 60)
        return std::nullopt;
    // timegm reads the fields as UTC, as the closing Z says; mktime would shift the result by the
    // local time zone.
    return int64_t(timegm(&tm));
}

// The length limit is what keeps the later conversions in range: 18 digits fit in an int64_t and 9
// digits in an int32_t.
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
    // The tattoo's number comes from its file name alone. The level and time found in the index
    // then replace those read from the name, whose time was clamped when the name was made.
    auto named = TattooGallery::fromFileName(file->get<std::string>());
    if (!named) return std::nullopt;
    KeptTattoo t = *named;
    int64_t lv = level->get<int64_t>();
    // Checked while still 64 bits wide, since the cast below would quietly change a larger value.
    if (lv < INT32_MIN || lv > INT32_MAX) return std::nullopt;
    t.level = int32_t(lv);
    t.savedAt = savedAt->get<int64_t>();
    // These texts are optional: a missing one, or one of the wrong kind, becomes empty and the
    // entry still counts.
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
    // 1970-01-01 to 9999-12-31: a clock far off still gives a name the reader takes.
    constexpr int64_t kLastSecond = 253402300799;
    const int64_t stamped = std::clamp<int64_t>(savedAt, 0, kLastSecond);
    char buf[96];
    // Six digits is a minimum width, not a limit: 12 is written as 000012, while 1234567 keeps all
    // seven digits. Names therefore do not sort by number past 999999, and the list is sorted by
    // the parsed number instead.
    std::snprintf(buf, sizeof buf, "tattoo-%06lld-level%d-%s.png", static_cast<long long>(number), int(level), utcStamp(stamped).c_str());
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
    // The middle must hold exactly two dashes: "000012-level3-20261223T193412Z" splits into
    // number, level and stamp, and a third dash refuses the name.
    if (b == std::string::npos || body.find('-', b + 1) != std::string::npos) return std::nullopt;
    const std::string number = body.substr(0, a), level = body.substr(a + 1, b - a - 1), stamp = body.substr(b + 1);
    // The test for the "level" prefix must stay ahead of substr(5), which throws when the text is
    // shorter than five characters.
    if (!allDigits(number, 18) || level.rfind("level", 0) != 0 || !allDigits(level.substr(5), 9)) return std::nullopt;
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
    // The date is shown in the player's time zone, so it can differ by a day from the UTC stamp in
    // the file name.
    if (!localtime_r(&tt, &tm)) return {};
    char buf[32];
    std::strftime(buf, sizeof buf, "%d %b %Y", &tm);
    std::string s = buf;
    // Drops the leading zero of the day: "05 Mar 2026" becomes "5 Mar 2026".
    if (s.size() > 1 && s[0] == '0') s.erase(0, 1);
    return s;
}

namespace {

// Used for the index and for "kept" lines alike, so entryOf() reads both. The number is left out
// because entryOf() takes it from the file name.
nlohmann::json entryJson(const KeptTattoo& t) {
    return {{"file", t.file},         {"level", t.level},   {"savedAt", t.savedAt}, {"mode", t.mode},
            {"bodyPart", t.bodyPart}, {"design", t.design}, {"title", t.title}};
}

// The text of a file of the gallery; false and why (damage: read, but too large to be ours).
bool readRecord(engine::SaveFiles& files, const char* name, std::string& text, std::string& why, bool& tooLarge) {
    std::vector<uint8_t> bytes;
    tooLarge = false;
    if (!files.read(name, bytes, why, TattooGallery::kMaxIndexBytes)) {
        // An oversized file is told from an absent one by the wording of the reason alone, so this
        // prefix must match the text that SaveFiles::read gives.
        tooLarge = why.rfind("is larger than", 0) == 0;
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace

void TattooGallery::load() {
    tattoos_.clear();
    loaded_ = true;
    highest_ = 0;
    files_.removeStaleTemporaries(kFolder);
    // The pictures not yet accounted for. An entry that claims a picture erases it from this set,
    // here or in applyChanges(), so what is left at the end has no entry.
    std::set<std::string> pictures;
    for (const std::string& name : files_.list(kFolder))
        if (fromFileName(name)) pictures.insert(name);

    auto keepAside = [&](const char* name, const std::string& damage, const std::string& after) {
        // The stamp keeps copies set aside at different seconds from sharing a name.
        const std::string aside = std::string(name) + ".damaged-" + utcStamp(std::time(nullptr));
        std::string moveWhy;
        if (files_.rename(name, aside, moveWhy))
            log_.error("gallery: " + std::string(name) + " is damaged (" + damage + "); kept aside as " + aside + "; " + after);
        else
            log_.error("gallery: " + std::string(name) + " is damaged (" + damage + ") and cannot be kept aside (" + moveWhy + "); " +
                       after);
    };

    bool repaired = false, indexRead = false, tooLarge = false;
    std::string text, why;
    const bool indexThere = readRecord(files_, kIndex, text, why, tooLarge);
    if (indexThere || tooLarge) {
        // With exceptions turned off, broken JSON comes back as a discarded value, which is tested
        // below.
        nlohmann::json index = indexThere ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json();
        std::string damage;
        if (tooLarge)
            damage = "larger than " + std::to_string(kMaxIndexBytes >> 20) + " MB";
        else if (index.is_discarded())
            damage = "not JSON";
        else if (!index.is_object() || !index.contains("tattoos") || !index["tattoos"].is_array())
            damage = "no list of tattoos";
        if (!damage.empty()) {
            keepAside(kIndex, damage, "the tattoos are listed from their pictures");
            repaired = true;
        } else {
            indexRead = true;
            size_t at = 0;
            for (const nlohmann::json& j : index["tattoos"]) {
                auto t = entryOf(j);
                if (!t) {
                    log_.error("gallery: entry " + std::to_string(at) + " of " + kIndex +
                               " is damaged; its picture is listed from its name");
                    repaired = true;
                } else if (!pictures.count(t->file)) {
                    // A second entry for the same file also lands here, because the first one took
                    // the picture out of the set.
                    log_.error("gallery: " + t->file + " is missing; left out of the gallery");
                    repaired = true;
                } else {
                    pictures.erase(t->file);
                    tattoos_.push_back(std::move(*t));
                }
                ++at;
            }
        }
    }
    const bool indexMissing = !indexThere && !tooLarge;
    // The next readRecord() reuses why, so the reason for the index is put by for the message
    // further down.
    const std::string indexWhy = why;

    // The keeps and forgets since the index was written.
    bool changesThere = readRecord(files_, kChanges, text, why, tooLarge), changed = false;
    if (tooLarge) {
        keepAside(kChanges, "larger than " + std::to_string(kMaxIndexBytes >> 20) + " MB", "its tattoos are listed from their pictures");
        repaired = true;
    } else if (changesThere) {
        if (!applyChanges(text, pictures, highest_)) repaired = true;
        // A record holding nothing but its "n" line has nothing to fold in, so it does not cause a
        // rewrite on every load.
        changed = text.find("\"kept\"") != std::string::npos || text.find("\"forgot\"") != std::string::npos;
    }

    if (indexMissing && !pictures.empty()) {
        log_.error("gallery: " + std::string(kIndex) + " " + indexWhy + "; the tattoos are listed from their pictures");
        indexRead = false;
    }
    // With the record read, a picture it does not list was kept just before a crash (or copied in).
    for (const std::string& name : pictures) {
        if (indexRead) log_.error("gallery: " + name + " was not in the index; listed from its name");
        tattoos_.push_back(*fromFileName(name));
        repaired = true;
    }
    std::sort(tattoos_.begin(), tattoos_.end(), [](const KeptTattoo& a, const KeptTattoo& b) { return a.number > b.number; });
    // highest_ already holds the largest "n" from the change lines and is only raised here. If 7
    // was the last picture and has been forgotten, the next one is still 8.
    for (const KeptTattoo& t : tattoos_) highest_ = std::max(highest_, t.number);
    // The changes are folded into the index; a record that has neither is started, so keep() finds its number.
    const bool start = !changesThere && (indexThere || !tattoos_.empty());
    if (!files_.available() || !(repaired || changed || start)) return;
    // The index must be written before the changes are started again. If this write fails, the old
    // lines stay and are applied on the next load; if the run dies between the two writes,
    // applyChanges() passes over the lines already listed.
    if (!writeIndex(why)) {
        log_.error("gallery: the repaired index cannot be written: " + why);
        return;
    }
    const std::string fresh = nlohmann::json{{"n", highest_}}.dump() + "\n";
    if (!files_.write(kChanges, std::span(reinterpret_cast<const uint8_t*>(fresh.data()), fresh.size()), why))
        log_.error("gallery: " + std::string(kChanges) + " cannot be started again: " + why);
}

// Merges the change lines into tattoos_, which must already hold the index's entries. Returns
// false when a line is damaged or its picture is gone, which makes load() write a repaired index.
bool TattooGallery::applyChanges(const std::string& text, std::set<std::string>& pictures, int64_t& highest) {
    std::set<std::string> listed, forgotten;
    for (const KeptTattoo& t : tattoos_) listed.insert(t.file);
    bool whole = true;
    size_t lineNumber = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        // A last line without its newline is still tried; if it was cut short it fails to parse
        // and is reported as damaged.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (line.empty()) continue;
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        auto n = j.is_object() ? j.find("n") : j.end();
        if (!j.is_object() || n == j.end() || !n->is_number_integer()) {
            log_.error("gallery: line " + std::to_string(lineNumber) + " of " + kChanges + " is damaged; left out");
            whole = false;
            continue;
        }
        // Taken before the rest of the line is judged, so a number stays used even when its tattoo
        // cannot be listed.
        highest = std::max(highest, n->get<int64_t>());
        if (auto kept = j.find("kept"); kept != j.end()) {
            auto t = entryOf(*kept);
            if (!t) {
                log_.error("gallery: line " + std::to_string(lineNumber) + " of " + kChanges +
                           " is damaged; its picture is listed from its name");
                whole = false;
            } else if (listed.count(t->file)) {
                // Already in the index: a load was killed after writing it.
            } else if (!pictures.count(t->file)) {
                log_.error("gallery: " + t->file + " is missing; left out of the gallery");
                whole = false;
            } else {
                pictures.erase(t->file);
                listed.insert(t->file);
                tattoos_.push_back(std::move(*t));
            }
        } else if (auto forgot = j.find("forgot"); forgot != j.end() && forgot->is_string()) {
            forgotten.insert(forgot->get<std::string>());
        }
    }
    // Forgets are applied after all lines are read, to entries from the index and from "kept"
    // lines alike.
    if (!forgotten.empty())
        tattoos_.erase(std::remove_if(tattoos_.begin(), tattoos_.end(), [&](const KeptTattoo& t) { return forgotten.count(t.file) != 0; }),
                       tattoos_.end());
    return whole;
}

// Replaces the whole index with what tattoos_ holds, so the list must be complete first: an entry
// absent from it drops out of the index.
bool TattooGallery::writeIndex(std::string& why) {
    nlohmann::json list = nlohmann::json::array();
    for (const KeptTattoo& t : tattoos_) list.push_back(entryJson(t));
    const std::string text = nlohmann::json{{"version", 1}, {"tattoos", list}}.dump(1) + "\n";
    return files_.write(kIndex, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), why);
}

std::optional<int64_t> TattooGallery::lastNumber() const {
    std::string tail, why;
    if (!files_.readTail(kChanges, 4096, tail, why)) return std::nullopt;
    // The last whole line that reads; one cut short by a full disk is passed over.
    size_t end = tail.size();
    // Walks back line by line. For {"n":7} followed by a cut {"n":8,"ke the last piece does not
    // parse, end moves back to the line before, and the answer is 7.
    while (end > 0) {
        if (tail[end - 1] == '\n') --end;
        const size_t begin = tail.rfind('\n', end == 0 ? 0 : end - 1);
        const size_t from = begin == std::string::npos ? 0 : begin + 1;
        if (begin == std::string::npos && tail.size() == 4096) return std::nullopt;  // maybe not a whole line
        const nlohmann::json j = nlohmann::json::parse(tail.substr(from, end - from), nullptr, false);
        if (j.is_object() && j.contains("n") && j["n"].is_number_integer()) return j["n"].get<int64_t>();
        if (from == 0) break;
        end = from;
    }
    return std::nullopt;
}

// dump() without an indent puts the change on one line, and JSON escapes newlines inside strings,
// so one change stays one line.
bool TattooGallery::appendChange(const nlohmann::json& change, std::string& why) { return files_.appendLine(kChanges, change.dump(), why); }

std::optional<KeptTattoo> TattooGallery::keep(const engine::image::PngImage& picture, KeptTattoo details, std::string& why) {
    if (!files_.available()) {
        why = "the run has no save folder";
        return std::nullopt;
    }
    std::optional<int64_t> last = lastNumber();
    if (!last) {
        // No record to go by yet (a first keep, or a gallery of an older game): read it all once.
        if (!loaded_) load();
        // The load may have started the record. In an empty gallery there is still none, and
        // numbering begins at 1.
        last = lastNumber();
    }
    // Either side may be ahead: the record when another copy has kept pictures since this one
    // loaded, highest_ when the record cannot be read. With 12 in the record and 10 in memory the
    // new number is 13.
    int64_t number = std::max(last.value_or(0), loaded_ ? highest_ : 0) + 1;

    std::vector<uint8_t> png;
    // Encoding comes before any file is made, so a failure here leaves neither a picture nor a
    // change line behind.
    if (!png_.encode(picture.width, picture.height, picture.rgba.data(), png, &why)) return std::nullopt;
    // A name in use belongs to another copy's picture (or one copied in): take the next number.
    for (int tries = 0;; ++tries, ++number) {
        if (number > kMaxNumber) {
            why = "the gallery has used every picture number";
            return std::nullopt;
        }
        details.number = number;
        details.file = fileName(details.number, details.level, details.savedAt);
        bool taken = false;
        if (files_.writeNew(kFolderPrefix + details.file, png, taken, why)) break;
        // Only a name already taken is worth another number; another failure would repeat, so it
        // ends the keep with its reason in why.
        if (!taken || tries >= 1000) return std::nullopt;
    }
    if (loaded_) {
        // The new number is above highest_, so putting it at the front keeps the order that load()
        // sorted.
        tattoos_.insert(tattoos_.begin(), details);
        highest_ = std::max(highest_, number);
    }
    // The picture is kept even when its line is not: the next load lists it from its name.
    std::string lineWhy;
    if (!appendChange({{"n", number}, {"kept", entryJson(details)}}, lineWhy))
        log_.error("gallery: the index cannot be written (" + lineWhy + "); " + details.file + " is listed from its name next time");
    return details;
}

// Looks in the loaded list, so load() must have run. The picture is removed first: if that fails,
// the entry stays and no line is written.
bool TattooGallery::forget(const std::string& file, std::string& why) {
    auto it = std::find_if(tattoos_.begin(), tattoos_.end(), [&](const KeptTattoo& t) { return t.file == file; });
    if (it == tattoos_.end()) {
        why = file + " is not in the gallery";
        return false;
    }
    if (!files_.remove(kFolderPrefix + file, why)) return false;
    tattoos_.erase(it);
    std::string lineWhy;
    // lastNumber() trusts the last readable line, so a forget must repeat the highest number and
    // not its own: forgetting 5 when 9 is the highest writes 9, and the next picture gets 10.
    if (!appendChange({{"n", std::max(highest_, lastNumber().value_or(0))}, {"forgot", file}}, lineWhy))
        log_.error("gallery: the index cannot be written (" + lineWhy + "); it is mended on the next visit");
    return true;
}

// Gives the PNG bytes as stored, not decoded. The folder is added here, so tattoo.file must be the
// bare name.
bool TattooGallery::readPicture(const KeptTattoo& tattoo, std::vector<uint8_t>& bytes, std::string& why) const {
    return files_.read(kFolderPrefix + tattoo.file, bytes, why, kMaxPictureBytes);
}
