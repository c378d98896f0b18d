#include "platform/scene/assets.h"

#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

namespace engine {

std::string AssetCache::fullPath(const std::string& relative) const {
    if (relative.empty()) throw AssetError("empty asset file name");
    // Scene data names files inside the data folder only: no way up, no
    // absolute path (a scene could otherwise read any file of the machine).
    if (relative.find("..") != std::string::npos) throw AssetError(relative + ": asset names may not leave the data folder");
    if (relative[0] == '/') throw AssetError(relative + ": asset names are relative to the data folder, not absolute paths");
    return root_.empty() ? relative : root_ + "/" + relative;
}

static std::string readHead(const std::string& path, size_t bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(path + ": cannot open file");
    std::string data(bytes, '\0');
    in.read(data.data(), std::streamsize(bytes));
    data.resize(size_t(in.gcount()));
    return data;
}

static int svgLength(const std::string& tag, const char* attr, const std::string& path) {
    std::regex re(std::string("\\s") + attr + "\\s*=\\s*[\"']\\s*([0-9.]+)\\s*(px)?\\s*[\"']");
    std::smatch m;
    if (!std::regex_search(tag, m, re)) throw AssetError(path + ": the svg element has no pixel " + attr);
    return int(std::stod(m[1].str()) + 0.5);
}

void readPictureSize(const std::string& path, int& width, int& height) {
    std::string head = readHead(path, 4096);
    if (head.size() >= 24 && std::memcmp(head.data(), "\x89PNG\r\n\x1a\n", 8) == 0) {
        auto be32 = [&](size_t at) {
            return (uint32_t(uint8_t(head[at])) << 24) | (uint32_t(uint8_t(head[at + 1])) << 16) |
                   (uint32_t(uint8_t(head[at + 2])) << 8) | uint32_t(uint8_t(head[at + 3]));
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
            if (!settings["ppu"].is_number() || settings["ppu"].get<float>() <= 0) throw AssetError(file + ": ppu must be a positive number");
            s->pixelsPerUnit = settings["ppu"].get<float>();
        }
        if (settings.contains("pivot")) {
            auto& p = settings["pivot"];
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                throw AssetError(file + ": pivot must be [x, y]");
            s->pivot = {p[0].get<float>(), p[1].get<float>()};
        }
    }
    return s;
}

namespace {
uint32_t le32(const std::string& d, size_t at) {
    return uint32_t(uint8_t(d[at])) | (uint32_t(uint8_t(d[at + 1])) << 8) | (uint32_t(uint8_t(d[at + 2])) << 16) |
           (uint32_t(uint8_t(d[at + 3])) << 24);
}
uint16_t le16(const std::string& d, size_t at) { return uint16_t(uint8_t(d[at]) | (uint8_t(d[at + 1]) << 8)); }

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
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    throw AssetError(path + ": no data chunk");
}

// Length of an Ogg Vorbis stream: last page's granule position / sample rate.
double oggLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string d = ss.str();
    size_t id = d.find("\x01vorbis");
    if (d.compare(0, 4, "OggS") != 0 || id == std::string::npos || id + 16 > d.size()) throw AssetError(path + ": not an Ogg Vorbis file");
    uint32_t rate = le32(d, id + 12);
    size_t last = d.rfind("OggS");
    if (rate == 0 || last == std::string::npos || last + 14 > d.size()) throw AssetError(path + ": damaged Ogg file");
    uint64_t granule = uint64_t(le32(d, last + 6)) | (uint64_t(le32(d, last + 10)) << 32);
    return double(granule) / rate;
}
}  // namespace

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
