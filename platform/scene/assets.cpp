/*
 * Turns asset names from scene data into shared objects that hold a resolved path and a measured
 * size or length, without decoding pixels or samples. A field passes through readAssetField, whose
 * callback asks AssetCache::get; on a miss that calls the type's load, which resolves the name
 * with fullPath and then measures the file. Problems with a name or a file are thrown as
 * AssetError, and readAssetField hands them to the LoadContext with the field's place. The data
 * root has to be set before the first load, because each asset stores its full path and setRoot
 * leaves cached entries as they are.
 */
#include "platform/scene/assets.h"

#include <charconv>
#include <cstring>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/read_file.h"
#include "platform/scene/svg_length.h"

namespace engine {

// The default argument of get binds to this by reference, so the value is a static that outlives
// the call.
const nlohmann::json& AssetCache::noSettings() {
    static const nlohmann::json none;
    return none;
}

// The type is part of the key because all asset types share one map, and get casts the stored void
// pointer back by it. The same file with other settings, such as ppu 50 and ppu 100, gives two
// entries.
std::string AssetCache::keyOf(const char* type, const std::string& file, const nlohmann::json& settings) {
    return std::string(type) + "|" + file + "|" + (settings.is_null() ? "" : settings.dump());
}

bool readAssetField(const nlohmann::json& j, LoadContext& ctx, const std::string& where,
                    const std::function<void(const std::string& file, const nlohmann::json& settings)>& load) {
    // Null is a valid field meaning no asset; FieldCodec clears its reference when it sees false.
    if (j.is_null()) return false;
    std::string file;
    nlohmann::json settings;
    if (j.is_string()) {
        file = j.get<std::string>();
    } else if (j.is_object() && j.contains("file") && j["file"].is_string()) {
        file = j["file"].get<std::string>();
        settings = j;
        settings.erase("file");
        // An object holding nothing but "file" is reduced to null settings, so it shares its cache
        // entry with the plain string form.
        if (settings.empty()) settings = nullptr;
    } else {
        ctx.fail(where, "expected a file name or {\"file\": ...}, found " + jsonTypeName(j));
    }
    // Catches every standard exception, not just AssetError, so a JSON error inside a loader is
    // also reported with the field's place.
    try {
        load(file, settings);
    } catch (const std::exception& e) {
        ctx.fail(where, e.what());
    }
    return true;
}

std::string AssetCache::fullPath(const std::string& relative) const {
    if (relative.empty()) throw AssetError("empty asset file name");
    // Scene data names files inside the data folder only: no way up, no
    // absolute path (a scene could otherwise read any file of the machine).
    if (relative.find("..") != std::string::npos) throw AssetError(relative + ": asset names may not leave the data folder");
    if (relative[0] == '/') throw AssetError(relative + ": asset names are relative to the data folder, not absolute paths");
    // With an empty root the name is used as it stands, relative to the working directory.
    return root_.empty() ? relative : root_ + "/" + relative;
}

// Only a file that cannot be opened throws here; a short one is returned as it is, so callers
// check the length before indexing.
static std::string readHead(const std::string& path, size_t bytes) {
    std::string data;
    if (readFile(path, data, bytes) == FileRead::CannotOpen) throw AssetError(path + ": cannot open file");
    return data;
}

// The svg element's width or height in pixels: ` attr = "12.5px" ` (either
// quote, optional "px", spaces allowed around every part), rounded to whole
// pixels. The first such attribute preceded by white space counts; percent,
// other units and negative lengths are not a pixel size. Hand-written: this
// runs for every picture at load, so it must cost next to nothing.
int svgLength(std::string_view tag, const char* attr, const std::string& path) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    auto skipSpace = [&](size_t at) {
        while (at < tag.size() && space(tag[at])) ++at;
        return at;
    };
    auto quote = [&](size_t at) { return at < tag.size() && (tag[at] == '"' || tag[at] == '\''); };
    const std::string_view name(attr);
    // The search starts at 1 so that tag[at - 1] always exists. In `<svg stroke-width="2"
    // width="12.5px">` the first match follows a '-' and is skipped; the second gives 13.
    for (size_t at = tag.find(name, 1); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (!space(tag[at - 1])) continue;
        size_t i = skipSpace(at + name.size());
        if (i >= tag.size() || tag[i] != '=') continue;
        i = skipSpace(i + 1);
        if (!quote(i)) continue;
        i = skipSpace(i + 1);
        const size_t digits = i;
        while (i < tag.size() && ((tag[i] >= '0' && tag[i] <= '9') || tag[i] == '.')) ++i;
        if (i == digits) continue;
        const size_t digitsEnd = i;
        i = skipSpace(i);
        if (tag.substr(i, 2) == "px") i = skipSpace(i + 2);
        // Whatever is left before the closing quote, such as the % of "100%" or the em of "2em",
        // rejects this match and the search goes on.
        if (!quote(i)) continue;
        // "1.2.3" reads as 1.2, as a number parser stopping at the second dot does.
        double value = 0;
        auto [end, ec] = std::from_chars(tag.data() + digits, tag.data() + digitsEnd, value);
        (void)end;
        // The range is checked before the cast, since converting a double that does not fit an int
        // is undefined. A lone "." gets this far and fails in from_chars.
        if (ec != std::errc() || value + 0.5 >= double(std::numeric_limits<int>::max()))
            throw AssetError(path + ": the svg element's " + attr + " is not a number of pixels");
        return int(value + 0.5);
    }
    throw AssetError(path + ": the svg element has no pixel " + attr);
}

void readPictureSize(const std::string& path, int& width, int& height) {
    std::string head = readHead(path, 4096);
    // A PNG starts with 8 signature bytes, then the IHDR chunk's length and type (4 each), so
    // width is at 16 and height at 20, both big-endian; hence the minimum of 24 bytes.
    if (head.size() >= 24 && std::memcmp(head.data(), "\x89PNG\r\n\x1a\n", 8) == 0) {
        auto be32 = [&](size_t at) {
            return (uint32_t(uint8_t(head[at])) << 24) | (uint32_t(uint8_t(head[at + 1])) << 16) | (uint32_t(uint8_t(head[at + 2])) << 8) |
                   uint32_t(uint8_t(head[at + 3]));
        };
        width = int(be32(16));
        height = int(be32(20));
        return;
    }
    size_t svg = head.find("<svg");
    if (svg != std::string::npos) {
        size_t end = head.find('>', svg);
        if (end == std::string::npos) throw AssetError(path + ": the svg element is not closed in the first 4 KiB");
        std::string tag = head.substr(svg, end - svg);
        width = svgLength(tag, "width", path);
        height = svgLength(tag, "height", path);
        return;
    }
    throw AssetError(path + ": not a PNG or SVG picture");
}

std::shared_ptr<Sprite> Sprite::load(const std::string& file, AssetCache& cache, const nlohmann::json& settings) {
    auto s = std::make_shared<Sprite>();
    s->file = file;
    s->fullPath = cache.fullPath(file);
    readPictureSize(s->fullPath, s->width, s->height);
    if (settings.is_object()) {
        if (settings.contains("ppu")) {
            // Zero is refused because Sprite::worldSize divides by this value: 200 pixels at ppu
            // 50 are 4 units.
            if (!settings["ppu"].is_number() || settings["ppu"].get<float>() <= 0)
                throw AssetError(file + ": ppu must be a positive number");
            s->pixelsPerUnit = settings["ppu"].get<float>();
        }
        if (settings.contains("pivot")) {
            auto& p = settings["pivot"];
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) throw AssetError(file + ": pivot must be [x, y]");
            s->pivot = {p[0].get<float>(), p[1].get<float>()};
        }
    }
    return s;
}

namespace {
// Bytes go through uint8_t first, as a signed char of 0x80 or more would spread its sign over the
// higher bits. The caller guarantees at + 3 is inside the string.
uint32_t le32(const std::string& d, size_t at) {
    return uint32_t(uint8_t(d[at])) | (uint32_t(uint8_t(d[at + 1])) << 8) | (uint32_t(uint8_t(d[at + 2])) << 16) |
           (uint32_t(uint8_t(d[at + 3])) << 24);
}
uint16_t le16(const std::string& d, size_t at) { return uint16_t(uint8_t(d[at]) | (uint8_t(d[at + 1]) << 8)); }

// Walks the RIFF chunks in file order until "data", whose size divided by the byte rate from "fmt
// " is the length: 88200 bytes at 44100 per second last 2 seconds. The samples are never read.
double wavLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(path + ": cannot open file");
    std::string riff(12, '\0');
    in.read(riff.data(), 12);
    if (in.gcount() != 12 || riff.compare(0, 4, "RIFF") != 0 || riff.compare(8, 4, "WAVE") != 0)
        throw AssetError(path + ": not a WAV file");
    uint32_t byteRate = 0;
    while (in) {
        std::string hdr(8, '\0');
        in.read(hdr.data(), 8);
        if (in.gcount() != 8) break;
        uint32_t size = le32(hdr, 4);
        if (hdr.compare(0, 4, "fmt ") == 0) {
            std::string fmt(size, '\0');
            in.read(fmt.data(), size);
            if (size < 16) throw AssetError(path + ": short fmt chunk");
            byteRate = le32(fmt, 8);
            (void)le16(fmt, 0);
        } else if (hdr.compare(0, 4, "data") == 0) {
            if (byteRate == 0) throw AssetError(path + ": data before fmt chunk");
            return double(size) / byteRate;
        } else {
            // RIFF pads chunks to an even size, so a chunk of 5 bytes is skipped as 6; without
            // this the next header would be read one byte early.
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    throw AssetError(path + ": no data chunk");
}

// Length of an Ogg Vorbis stream: last page's granule position / sample rate.
double oggLength(const std::string& path) {
    std::string d;
    readFile(path, d);
    size_t id = d.find("\x01vorbis");
    if (d.compare(0, 4, "OggS") != 0 || id == std::string::npos || id + 16 > d.size()) throw AssetError(path + ": not an Ogg Vorbis file");
    // The sample rate follows the type byte, "vorbis" (6), the version (4) and the channel count
    // (1), 12 bytes in.
    uint32_t rate = le32(d, id + 12);
    size_t last = d.rfind("OggS");
    if (rate == 0 || last == std::string::npos || last + 14 > d.size()) throw AssetError(path + ": damaged Ogg file");
    // The granule position is 64 bits, little-endian, 6 bytes into the page header, and counts
    // samples: 96000 at a rate of 48000 is 2 seconds.
    uint64_t granule = uint64_t(le32(d, last + 6)) | (uint64_t(le32(d, last + 10)) << 32);
    return double(granule) / rate;
}
}  // namespace

// The extension alone picks the reader, and it is case-sensitive. Settings are ignored here but
// still count in the cache key, so differing ones load the clip again.
std::shared_ptr<AudioClip> AudioClip::load(const std::string& file, AssetCache& cache, const nlohmann::json&) {
    auto c = std::make_shared<AudioClip>();
    c->file = file;
    c->fullPath = cache.fullPath(file);
    auto ends = [&](const char* ext) { return file.size() >= 4 && file.compare(file.size() - 4, 4, ext) == 0; };
    if (ends(".wav"))
        c->length = wavLength(c->fullPath);
    else if (ends(".ogg"))
        c->length = oggLength(c->fullPath);
    else
        throw AssetError(file + ": sounds are WAV or OGG files");
    return c;
}

}  // namespace engine
