#include "platform/render/raster_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/read_file.h"

namespace engine {

namespace {

// Bump when the way pictures are rasterised changes: older files stop matching.
constexpr char kMagic[8] = {'T', 'S', 'R', 'A', 'S', 'T', 'R', '1'};

// Written and read as raw bytes, so field order and the machine's byte order belong to the file
// format. The assert below rules out padding: 8 + 4 + 4 + 8 + 8 = 32.
struct Header {
    char magic[8];
    uint32_t width, height;
    uint64_t key;
    uint64_t checksum;  // of the pixels
};
static_assert(sizeof(Header) == 32);

constexpr int kMaxSide = 16384;

}  // namespace

uint64_t hashBytes(const void* data, size_t size, uint64_t seed) {
    // FNV-1a over 8-byte words (then the tail byte by byte): fast enough for
    // a screenful of pixels, and any damage changes it.
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = seed;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
        // Multiplying carries a change only towards higher bits; this folds the high bits back
        // down so they affect the low ones too.
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

RasterDiskCache::RasterDiskCache(std::string folder, uint64_t folderBudget) : folder_(std::move(folder)), folderBudget_(folderBudget) {}

std::string RasterDiskCache::defaultFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // Only an absolute path counts, so the folder does not depend on the working directory. With
    // neither variable usable, the empty result turns caching off.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tattoo-studio/rasters";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.cache/tattoo-studio/rasters";
    return {};
}

std::string RasterDiskCache::pathOf(uint64_t key, int width, int height) const {
    char name[64];
    // Key 0x1f at 64 x 32 gives "/000000000000001f-64x32.raster".
    std::snprintf(name, sizeof name, "/%016llx-%dx%d.raster", static_cast<unsigned long long>(key), width, height);
    return folder_ + name;
}

uint64_t RasterDiskCache::fileKey(const std::string& path) {
    if (folder_.empty()) return 0;
    {
        std::lock_guard lock(mutex_);
        auto it = keys_.find(path);
        if (it != keys_.end()) return it->second;
    }
    uint64_t key = 0;
    std::string bytes;
    if (readFile(path, bytes) == FileRead::Ok)
        key = hashBytes(bytes.data(), bytes.size(), hashBytes(kMagic, sizeof kMagic)) | 1;  // never 0
    std::lock_guard lock(mutex_);
    return keys_.emplace(path, key).first->second;
}

bool RasterDiskCache::load(uint64_t key, int width, int height, std::vector<uint32_t>& pixels) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    pixels.resize(size_t(width) * size_t(height));
    if (load(key, width, height, pixels.data(), size_t(width) * 4)) return true;
    // A failed read empties the vector, while a size refused above leaves it untouched.
    pixels.clear();
    return false;
}

bool RasterDiskCache::load(uint64_t key, int width, int height, void* pixels, size_t pitch) {
    const size_t row = size_t(width) * 4;
    if (folder_.empty() || key == 0 || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || !pixels || pitch < row)
        return false;
    const std::string path = pathOf(key, width, height);
    // Only a regular file, opened without waiting: a FIFO (or a device) put
    // here would otherwise hold the start for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    std::FILE* f = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::fdopen(fd, "rb") : nullptr;
    if (!f) {
        if (fd >= 0) ::close(fd);
        count(&Stats::misses);
        return false;
    }
    auto* out = static_cast<unsigned char*>(pixels);
    Header h{};
    bool ok = std::fread(&h, sizeof h, 1, f) == 1 && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.width == uint32_t(width) &&
              h.height == uint32_t(height) && h.key == key;
    uint64_t checksum = 0;
    if (ok && pitch == row) {
        // Rows without gaps: one read, and the checksum over them as stored.
        ok = std::fread(out, row, size_t(height), f) == size_t(height);
        if (ok) checksum = hashBytes(out, row * size_t(height));
    } else if (ok) {
        // The checksum runs over the rows as one sequence of bytes: gather
        // them into one buffer first, then spread them out to the pitch.
        std::vector<unsigned char> rows(row * size_t(height));
        ok = std::fread(rows.data(), row, size_t(height), f) == size_t(height);
        if (ok) {
            checksum = hashBytes(rows.data(), rows.size());
            for (int y = 0; y < height; ++y) std::memcpy(out + size_t(y) * pitch, rows.data() + size_t(y) * row, row);
        }
    }
    ok = ok && std::fgetc(f) == EOF && checksum == h.checksum;
    std::fclose(f);
    if (!ok) {
        count(&Stats::damaged);
        std::error_code ec;
        std::filesystem::remove(path, ec);
        return false;
    }
    count(&Stats::hits);
    ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);  // used now: the last to go when the folder is trimmed
    return true;
}

void RasterDiskCache::count(uint64_t Stats::*which) {
    std::lock_guard lock(mutex_);
    ++(stats_.*which);
}

namespace {

bool isRasterFile(const std::filesystem::directory_entry& e) {
    const std::string name = e.path().filename().string();
    // Temporary files end in ".new-" and a process number, so they are neither counted nor trimmed
    // here.
    return name.size() > 7 && name.compare(name.size() - 7, 7, ".raster") == 0;
}

}  // namespace

void RasterDiskCache::keepWithinBudget(uint64_t storedBytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!folderCounted_) {
        // Once a run, at its first store: what earlier runs left.
        folderCounted_ = true;
        folderBytes_ = 0;
        for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
            if (isRasterFile(*it)) folderBytes_ += it->file_size(ec);
    } else {
        folderBytes_ += storedBytes;
    }
    if (folderBytes_ <= folderBudget_) return;
    struct File {
        fs::file_time_type used;
        uint64_t bytes;
        fs::path path;
    };
    std::vector<File> files;
    uint64_t total = 0;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        if (!isRasterFile(*it)) continue;
        std::error_code e1, e2;
        File f{it->last_write_time(e1), it->file_size(e2), it->path()};
        if (e1 || e2) continue;
        total += f.bytes;
        files.push_back(std::move(f));
    }
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.used < b.used; });
    const uint64_t goal = folderBudget_ / 4 * 3;
    for (size_t i = 0; i + 1 < files.size() && total > goal; ++i) {  // never the newest: the one just stored
        std::error_code e;
        if (fs::remove(files[i].path, e)) {
            total -= files[i].bytes;
            count(&Stats::trimmed);
        }
    }
    folderBytes_ = total;
}

bool RasterDiskCache::store(uint64_t key, int width, int height, const void* pixels, size_t pitch) {
    if (folder_.empty() || key == 0 || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    std::call_once(folderMade_, [&] {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
    });
    // Rows without gaps are written as they are; others are gathered first
    // (the file holds them without their padding).
    const size_t row = size_t(width) * 4, bytes = row * size_t(height);
    std::vector<unsigned char> gathered;
    const unsigned char* rows = static_cast<const unsigned char*>(pixels);
    if (pitch != row) {
        gathered.resize(bytes);
        for (int y = 0; y < height; ++y) std::memcpy(&gathered[size_t(y) * row], rows + size_t(y) * pitch, row);
        rows = gathered.data();
    }
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.width = uint32_t(width);
    h.height = uint32_t(height);
    h.key = key;
    h.checksum = hashBytes(rows, bytes);
    const std::string path = pathOf(key, width, height);
    // Of this process and this store: two threads may store the same raster at once.
    static std::atomic<uint64_t> stores{0};
    const std::string temporary = path + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(stores.fetch_add(1));
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(&h, sizeof h, 1, f) == 1 && std::fwrite(rows, 1, bytes, f) == bytes;
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temporary, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    count(&Stats::stored);
    std::lock_guard folderLock(folderMutex_);
    keepWithinBudget(sizeof h + bytes);
    return true;
}

}  // namespace engine
