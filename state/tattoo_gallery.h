#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/image/png.h"

namespace engine {
class Log;
class SaveFiles;
}  // namespace engine

// One finished tattoo the player kept: its picture in the gallery folder and
// what it was.
struct KeptTattoo {
    std::string file;    // name inside gallery/ ("tattoo-000012-level3-20261223T193412Z.png")
    int64_t number = 0;  // order of keeping: higher is newer
    int32_t level = 0;
    int64_t savedAt = 0;   // seconds since 1970, UTC
    std::string mode;      // "FreeMode" or "ChallengeMode"; empty when only the file name was left
    std::string bodyPart;  // "arm" ...
    std::string design;    // the page: "flowers_0" ...
    std::string title;     // what it is filed under when not its level: "Fiona's back" for an appointment
};

// The player's finished tattoos in the save folder: gallery/<picture>.png,
// gallery/index.json and gallery/changes.jsonl (docs/screens.md). The index
// and the changes after it are the record of what each picture is; the
// picture's own name repeats its number, level and date, so a damaged or lost
// record is rebuilt from the pictures and nothing else is lost.
//
// A keep or a forget appends one line to the changes, so it costs the same
// at 10 tattoos and at 100,000; load() folds the changes into a new index
// (written whole: temporary file, then rename). A picture never replaces a
// file of the same name: a copy of the game that took the number first keeps
// its picture, and this one takes the next.
class TattooGallery {
public:
    static constexpr const char* kFolder = "gallery";
    static constexpr const char* kIndex = "gallery/index.json";
    static constexpr const char* kChanges = "gallery/changes.jsonl";
    // Our own pictures are 600 x 467; anything far larger is not one of ours.
    static constexpr uint64_t kMaxPicturePixels = 2048ull * 2048ull;
    // The largest PNG such a picture makes (16 bits a channel, stored without
    // compression, with room for its chunks): a larger file is not read.
    static constexpr size_t kMaxPictureBytes = size_t(kMaxPicturePixels * 8 + (1u << 20));
    // About 400,000 tattoos; a larger index or list of changes is not read (kept aside, rebuilt from the pictures).
    static constexpr size_t kMaxIndexBytes = size_t(64) << 20;
    // Numbers of 18 digits at most, so every name stays one the reader takes.
    static constexpr int64_t kMaxNumber = 999999999999999999;

    TattooGallery(engine::SaveFiles& files, engine::Log& log, const engine::image::PngCodec& png) : files_(files), log_(log), png_(png) {}

    // Reads the index, its changes and the folder: entries whose picture is
    // gone are left out, pictures the record does not list are taken in from
    // their names, a damaged index is kept aside and rebuilt. The changes and
    // each repair are written back into the index. Newest first afterwards.
    void load();
    const std::vector<KeptTattoo>& tattoos() const { return tattoos_; }

    // Writes the picture and then its line of the changes; the new tattoo
    // comes first. The number and file name are chosen here; empty and why on
    // failure. Needs no load() (the number comes from the last change).
    std::optional<KeptTattoo> keep(const engine::image::PngImage& picture, KeptTattoo details, std::string& why);
    // Removes the picture, then its entry (a line of the changes).
    bool forget(const std::string& file, std::string& why);

    // The picture's bytes, for the gallery screen.
    bool readPicture(const KeptTattoo& tattoo, std::vector<uint8_t>& bytes, std::string& why) const;

    // The name of a picture; the date in it is kept within the years 1970 to 9999.
    static std::string fileName(int64_t number, int32_t level, int64_t savedAt);
    // What a file name of ours says; empty for any other name.
    static std::optional<KeptTattoo> fromFileName(const std::string& file);
    // "23 Dec 2026", the player's local date.
    static std::string dateText(int64_t savedAt);

private:
    bool writeIndex(std::string& why);
    // The highest number the record has used: from the last line of the
    // changes; empty when there are none to go by.
    std::optional<int64_t> lastNumber() const;
    bool appendChange(const nlohmann::json& change, std::string& why);
    // Applies the lines of the changes to tattoos_; false when one was damaged.
    bool applyChanges(const std::string& text, std::set<std::string>& pictures, int64_t& highest);

    engine::SaveFiles& files_;
    engine::Log& log_;
    const engine::image::PngCodec& png_;
    std::vector<KeptTattoo> tattoos_;
    bool loaded_ = false;
    int64_t highest_ = 0;  // after load(): the highest number ever used by the record
};
