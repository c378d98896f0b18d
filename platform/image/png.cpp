#include "platform/image/png.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine::image {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Keeps a decoded image under 1 GiB and every size computation in range.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;
constexpr std::uint32_t kMaxSide = 1u << 16;

bool fail(std::string* error, const std::string& what) {
    if (error != nullptr) *error = what;
    return false;
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t getU32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void putChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data, std::size_t size) {
    putU32(out, static_cast<std::uint32_t>(size));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(size + 4));
    putU32(out, static_cast<std::uint32_t>(crc));
}

int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// The filter predictor for byte i of a row: left, up, up-left neighbours.
std::uint8_t predict(int filter, const std::uint8_t* row, const std::uint8_t* prev, std::size_t i, std::size_t bpp) {
    const int a = i >= bpp ? row[i - bpp] : 0;
    const int b = prev != nullptr ? prev[i] : 0;
    const int c = (i >= bpp && prev != nullptr) ? prev[i - bpp] : 0;
    switch (filter) {
        case 1:
            return static_cast<std::uint8_t>(a);
        case 2:
            return static_cast<std::uint8_t>(b);
        case 3:
            return static_cast<std::uint8_t>((a + b) / 2);
        case 4:
            return static_cast<std::uint8_t>(paeth(a, b, c));
        default:
            return 0;
    }
}

}  // namespace

bool encodePng(int width, int height, const std::uint8_t* rgba, std::vector<std::uint8_t>& out, std::string* error) {
    if (width < 1 || height < 1 || static_cast<std::uint32_t>(width) > kMaxSide ||
        static_cast<std::uint32_t>(height) > kMaxSide ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPixels) {
        return fail(error, "image size " + std::to_string(width) + "x" + std::to_string(height) + " out of range");
    }
    if (rgba == nullptr) return fail(error, "no pixels");

    // Each row gets the filter that leaves the smallest residuals, the usual
    // cheap guess at what deflate will squeeze best.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> filtered((rowBytes + 1) * static_cast<std::size_t>(height));
    std::vector<std::uint8_t> candidate(rowBytes);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * rowBytes;
        const std::uint8_t* prev = y > 0 ? row - rowBytes : nullptr;
        std::uint8_t* dst = filtered.data() + static_cast<std::size_t>(y) * (rowBytes + 1);
        std::uint64_t bestCost = UINT64_MAX;
        for (int filter = 0; filter < 5; ++filter) {
            std::uint64_t cost = 0;
            for (std::size_t i = 0; i < rowBytes; ++i) {
                candidate[i] = static_cast<std::uint8_t>(row[i] - predict(filter, row, prev, i, 4));
                cost += static_cast<std::uint64_t>(std::abs(static_cast<std::int8_t>(candidate[i])));
            }
            if (cost < bestCost) {
                bestCost = cost;
                dst[0] = static_cast<std::uint8_t>(filter);
                std::memcpy(dst + 1, candidate.data(), rowBytes);
            }
        }
    }

    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        return fail(error, "zlib compression failed");
    }

    std::array<std::uint8_t, 13> header{};
    const std::uint32_t dims[2] = {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
    for (int k = 0; k < 2; ++k) {
        for (int b = 0; b < 4; ++b)
            header[static_cast<std::size_t>(k * 4 + b)] = static_cast<std::uint8_t>(dims[k] >> (24 - 8 * b));
    }
    header[8] = 8;  // bit depth
    header[9] = 6;  // RGBA; compression, filter and interlace bytes stay 0

    out.clear();
    out.insert(out.end(), kSignature.begin(), kSignature.end());
    putChunk(out, "IHDR", header.data(), header.size());
    putChunk(out, "IDAT", packed.data(), packedSize);
    putChunk(out, "IEND", nullptr, 0);
    return true;
}

bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string* error) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!encodePng(width, height, rgba, bytes, &why)) return fail(error, path + ": " + why);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return fail(error, path + ": cannot open for writing");
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) return fail(error, path + ": write failed");
    return true;
}

bool decodePng(const std::uint8_t* data, std::size_t size, PngImage& out, std::string* error) {
    if (data == nullptr || size < kSignature.size() || std::memcmp(data, kSignature.data(), kSignature.size()) != 0) {
        return fail(error, "not a PNG file");
    }
    std::size_t at = kSignature.size();
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t channels = 0;
    std::vector<std::uint8_t> packed;
    bool ended = false;
    while (!ended) {
        if (size - at < 12) return fail(error, "truncated PNG chunk");
        const std::uint32_t length = getU32(data + at);
        if (length > 0x7fffffffu) return fail(error, "bad PNG chunk length");
        if (length > size - at - 12) return fail(error, "truncated PNG chunk");
        const std::uint8_t* type = data + at + 4;
        const std::uint8_t* body = type + 4;
        const uLong crc = crc32(0L, type, length + 4);
        if (crc != getU32(body + length)) return fail(error, "bad CRC in PNG chunk");
        const bool first = at == kSignature.size();
        at += std::size_t{length} + 12;

        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (!first || length != 13) return fail(error, "bad PNG header");
            width = getU32(body);
            height = getU32(body + 4);
            if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
                std::uint64_t{width} * height > kMaxPixels) {
                return fail(error, "PNG size out of range");
            }
            if (body[8] != 8 || (body[9] != 2 && body[9] != 6)) {
                return fail(error, "unsupported PNG format (only 8-bit RGB and RGBA are read)");
            }
            if (body[10] != 0 || body[11] != 0 || body[12] != 0) {
                return fail(error, "unsupported PNG compression, filter or interlace method");
            }
            channels = body[9] == 6 ? 4 : 3;
        } else if (first) {
            return fail(error, "PNG does not start with IHDR");
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            packed.insert(packed.end(), body, body + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        } else if ((type[0] & 0x20) == 0) {
            return fail(error, "unknown critical PNG chunk");
        }
    }

    const std::size_t rowBytes = std::size_t{width} * channels;
    std::vector<std::uint8_t> raw((rowBytes + 1) * height);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return fail(error, "zlib init failed");
    z.next_in = packed.data();
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = raw.data();
    z.avail_out = static_cast<uInt>(raw.size());
    const int status = inflate(&z, Z_FINISH);
    const bool complete = status == Z_STREAM_END && z.avail_out == 0;
    inflateEnd(&z);
    if (!complete) return fail(error, "PNG image data is corrupt or the wrong size");

    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba.assign(std::size_t{width} * height * 4, 255);
    std::vector<std::uint8_t> prevRow;
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* row = raw.data() + y * (rowBytes + 1);
        const int filter = row[0];
        if (filter > 4) return fail(error, "bad PNG filter type");
        std::uint8_t* line = row + 1;
        const std::uint8_t* prev = y > 0 ? line - (rowBytes + 1) : nullptr;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            line[i] = static_cast<std::uint8_t>(line[i] + predict(filter, line, prev, i, channels));
        }
        std::uint8_t* dst = out.rgba.data() + std::size_t{y} * width * 4;
        for (std::uint32_t x = 0; x < width; ++x) std::memcpy(dst + x * 4, line + x * channels, channels);
    }
    return true;
}

bool readPng(const std::string& path, PngImage& out, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return fail(error, path + ": cannot open file");
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string why;
    if (!decodePng(bytes.data(), bytes.size(), out, &why)) return fail(error, path + ": " + why);
    return true;
}

}  // namespace engine::image
