#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/image/png.h"

namespace engine {
class Log;
class SaveFiles;
}  // namespace engine

// One finished tattoo the player kept: its picture in the gallery folder and
// what it was.
struct KeptTattoo {
    std::string file;      // name inside gallery/ ("tattoo-000012-level3-20261223T193412Z.png")
    int64_t number = 0;    // order of keeping: higher is newer
    int32_t level = 0;
    int64_t savedAt = 0;   // seconds since 1970, UTC
    std::string mode;      // "FreeMode" or "ChallengeMode"; empty when only the file name was left
    std::string bodyPart;  // "arm" ...
    std::string design;    // the page: "flowers_0" ...
    std::string title;     // what it is filed under when not its level: "Fiona's back" for an appointment
};

// The player's finished tattoos in the save folder: gallery/<picture>.png and
// gallery/index.json (docs/screens.md). The index is the record of what each
// picture is; the picture's own name repeats its number, level and date, so a
// damaged or lost index is rebuilt from the pictures and nothing else is lost.
// Every change is written whole through SaveFiles (temporary file, then
// rename).
class TattooGallery {
public:
    static constexpr const char* kFolder = "gallery";
    static constexpr const char* kIndex = "gallery/index.json";

    TattooGallery(engine::SaveFiles& files, engine::Log& log) : files_(files), log_(log) {}

    // Reads the index and the folder: entries whose picture is gone are left
    // out, pictures the index does not list are taken in from their names,
    // a damaged index is kept aside and rebuilt. Each repair is logged and
    // written back. Newest first afterwards.
    void load();
    const std::vector<KeptTattoo>& tattoos() const { return tattoos_; }

    // Writes the picture and then the index; the new tattoo comes first. The
    // number and file name are chosen here; empty and why on failure.
    std::optional<KeptTattoo> keep(const engine::image::PngImage& picture, KeptTattoo details, std::string& why);
    // Removes the picture, then its entry.
    bool forget(const std::string& file, std::string& why);

    // The picture's bytes, for the gallery screen.
    bool readPicture(const KeptTattoo& tattoo, std::vector<uint8_t>& bytes, std::string& why) const;

    static std::string fileName(int64_t number, int32_t level, int64_t savedAt);
    // What a file name of ours says; empty for any other name.
    static std::optional<KeptTattoo> fromFileName(const std::string& file);
    // "23 Dec 2026", the player's local date.
    static std::string dateText(int64_t savedAt);

private:
    bool writeIndex(std::string& why);

    engine::SaveFiles& files_;
    engine::Log& log_;
    std::vector<KeptTattoo> tattoos_;
};
