// PNG without libpng or zlib (png_stored.h).
#include "platform/image/png_stored.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/image/png_limits.h"

namespace engine::image {

namespace {

using png_detail::fail;
using png_detail::sizeInRange;

// CRC-32 remainders for each byte value, lowest bit first, built once on first use. Entry 128
// shifts down to 1 in seven steps, and the eighth turns it into 0xEDB88320.
const std::array<std::uint32_t, 256>& crcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// Appends the highest byte first, the order PNG uses for its lengths, sizes and checksums and zlib
// for its closing checksum.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}

// Appends one PNG chunk: length, type, data, CRC. The length counts the data alone, so an empty
// chunk such as IEND has length 0.
void chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    put32(out, std::uint32_t(data.size()));
    // Taken after the length is written, because the CRC covers the type and data but not the
    // length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    std::uint32_t c = 0xFFFFFFFFu;
    for (size_t i = start; i < out.size(); ++i) c = crcTable()[(c ^ out[i]) & 0xFF] ^ (c >> 8);
    put32(out, c ^ 0xFFFFFFFFu);
}

}  // namespace

// Builds the filtered rows, wraps them in a zlib stream, then puts that stream between the header
// and end chunks. out is cleared only after the checks, so a refusal leaves it as it was.
bool StoredPngCodec::doEncode(int width, int height, const std::uint8_t* rgba, std::vector<std::uint8_t>& out, std::string* error) const {
    if (!sizeInRange(width, height, error)) return false;
    if (rgba == nullptr) return fail(error, "no pixels");

    // Rows with filter byte 0 (none), then the zlib stream of stored blocks.
    const size_t row = size_t(width) * 4;
    // Each row takes one byte more than its pixels, for the filter. A 200x100 picture has rows of
    // 801 bytes, 80100 in all.
    std::vector<std::uint8_t> raw;
    raw.reserve((row + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgba + size_t(y) * row, rgba + size_t(y + 1) * row);
    }
    std::vector<std::uint8_t> z{0x78, 0x01};
    // Room for the 5-byte head of each block, the 2-byte zlib header and the 4-byte checksum.
    z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
    // A stored block's length has 16 bits, so the data is cut at 65535 bytes: 80100 bytes become
    // blocks of 65535 and 14565, and only the second carries the last-block flag.
    for (size_t at = 0; at < raw.size() || at == 0;) {
        size_t n = std::min<size_t>(65535, raw.size() - at);
        bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        // The length goes low byte first, followed by its complement: 14565 is 0x38E5, written E5
        // 38 1A C7.
        z.push_back(std::uint8_t(n));
        z.push_back(std::uint8_t(n >> 8));
        z.push_back(std::uint8_t(~n));
        z.push_back(std::uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
        if (last) break;
    }
    // Adler-32 over the uncompressed bytes, filter bytes included. For the bytes 0 and 5, a goes
    // 1, 6 and b goes 1, 7, giving 0x00070006.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);

    out.clear();
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), signature, signature + 8);
    std::vector<std::uint8_t> header;
    put32(header, std::uint32_t(width));
    put32(header, std::uint32_t(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return true;
}

namespace {

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b. For a = 10, b = 20, c =
// 10 the estimate is 20, so b wins. Decoding must keep this tie order to match the encoder's
// choice.
std::uint8_t paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return std::uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

}  // namespace

// Gathers the chunks, unpacks the stored blocks into raw, then undoes the row filters. out is
// emptied first and filled only at the very end, so every failure leaves it empty.
bool StoredPngCodec::doDecode(const std::uint8_t* bytes, std::size_t size, PngImage& out, std::string* error,
                              std::uint64_t maxPixels) const {
    out = {};
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes == nullptr || size < 8) return fail(error, "not a PNG (too short)");
    if (std::memcmp(bytes, signature, 8) != 0) return fail(error, "not a PNG");
    std::uint32_t width = 0, height = 0;
    int channels = 0;
    std::vector<std::uint8_t> z;
    bool ended = false;
    for (std::size_t at = 8; at + 12 <= size && !ended;) {
        const std::uint32_t length = be32(bytes + at);
        // The loop condition guarantees at + 12 <= size, so this subtraction cannot wrap;
        // comparing this way also avoids overflow from a huge length.
        if (length > size - at - 12) return fail(error, "a truncated PNG");
        const std::uint8_t* type = bytes + at + 4;
        const std::uint8_t* data = bytes + at + 8;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (length < 13) return fail(error, "a damaged PNG header");
            width = be32(data);
            height = be32(data + 4);
            if (data[8] != 8 || (data[9] != 6 && data[9] != 2) || data[12] != 0)
                return fail(error, "only 8-bit RGB or RGBA PNGs without interlacing are read here");
            channels = data[9] == 6 ? 4 : 3;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // One zlib stream may be split over several IDAT chunks at any byte, so the pieces are
            // joined before parsing.
            z.insert(z.end(), data, data + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        }
        at += 12 + std::size_t(length);
    }
    if (!channels) return fail(error, "a PNG without its header");
    // Must come before the buffers are sized from the header. The check takes 64-bit values, so a
    // width above the int range is refused rather than turning negative.
    if (!sizeInRange(width, height, error, maxPixels)) return false;

    // The zlib stream: its two header bytes, then stored blocks only.
    const std::size_t row = std::size_t(width) * std::size_t(channels);
    std::vector<std::uint8_t> raw;
    raw.reserve((row + 1) * height);
    if (z.size() < 2 || (z[0] & 0x0F) != 8 || (z[1] & 0x20) != 0) return fail(error, "a damaged PNG (its data is not a zlib stream)");
    for (std::size_t at = 2;;) {
        if (at >= z.size()) return fail(error, "a truncated PNG");
        const std::uint8_t head = z[at];
        // Bits 1 and 2 hold the block type, 0 meaning stored; bit 0 marks the last block.
        if ((head >> 1 & 3) != 0) return fail(error, "a compressed PNG: the browser build reads only the uncompressed ones it writes");
        if (at + 5 > z.size()) return fail(error, "a truncated PNG");
        const std::size_t n = std::size_t(z[at + 1]) | std::size_t(z[at + 2]) << 8;
        if ((n ^ 0xFFFF) != (std::size_t(z[at + 3]) | std::size_t(z[at + 4]) << 8)) return fail(error, "a damaged PNG");
        if (at + 5 + n > z.size()) return fail(error, "a truncated PNG");
        raw.insert(raw.end(), z.begin() + long(at + 5), z.begin() + long(at + 5 + n));
        at += 5 + n;
        // Checked after each block, so surplus data stops the loop early instead of piling up.
        if (raw.size() > (row + 1) * height) return fail(error, "a damaged PNG (more data than pixels)");
        if (head & 1) break;
    }
    if (raw.size() != (row + 1) * height) return fail(error, "a truncated PNG");

    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
    // The row above the first one counts as zeros, which the filters rely on.
    std::vector<std::uint8_t> prior(row, 0), line(row);
    const int bpp = channels;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* in = raw.data() + std::size_t(y) * (row + 1);
        const std::uint8_t filter = in[0];
        for (std::size_t i = 0; i < row; ++i) {
            // a is the same channel one pixel to the left, b the one above, c the one above a.
            // Left of the first pixel, a and c are 0.
            const int a = i >= std::size_t(bpp) ? line[i - bpp] : 0, b = prior[i], c = i >= std::size_t(bpp) ? prior[i - bpp] : 0;
            int v = in[1 + i];
            switch (filter) {
                case 0: break;
                case 1: v += a; break;
                case 2: v += b; break;
                case 3: v += (a + b) / 2; break;
                case 4: v += paeth(a, b, c); break;
                default: return fail(error, "a damaged PNG (row filter " + std::to_string(filter) + ")");
            }
            // Filter sums wrap modulo 256: 250 plus a predicted 10 gives 4.
            line[i] = std::uint8_t(v);
        }
        std::uint8_t* o = rgba.data() + std::size_t(y) * width * 4;
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* p = line.data() + std::size_t(x) * channels;
            o[x * 4] = p[0];
            o[x * 4 + 1] = p[1];
            o[x * 4 + 2] = p[2];
            o[x * 4 + 3] = channels == 4 ? p[3] : 255;
        }
        // The finished row becomes the one above; the old buffer is overwritten in full by the
        // next row.
        prior.swap(line);
    }
    out.width = int(width);
    out.height = int(height);
    out.rgba = std::move(rgba);
    return true;
}

}  // namespace engine::image
