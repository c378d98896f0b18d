#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Rasters of the game's picture files kept on disk between runs, so a start
// does not rasterise again what an earlier one did. A raster is found by the
// picture file's content (a hash of its bytes, so an edited file is a new
// picture) and the size it was made at. Each cache file carries its size,
// key and a checksum of its pixels; one that does not match (cut short,
// damaged, of another version) is removed and the picture is rasterised
// again. Files are written under a temporary name and renamed, so a run
// killed while writing leaves no half file behind. The cache is only ever
// an aid: when it cannot be read or written, pictures are rasterised as if
// it were not there.
//
// The folder is kept within a budget of bytes: when a store takes it past
// that, the rasters used least recently go (a load counts as a use), down to
// three quarters of the budget, so window sizes and edited pictures of long
// ago do not pile up.
//
// Safe to use from several threads (a window's renderer reads and stores
// rasters on its background rasteriser's thread): files are read and written
// without a lock, so a key asked for on the drawing thread never waits for a
// raster being read or written on another.
class RasterDiskCache {
public:
    static constexpr uint64_t kDefaultFolderBudget = 1024ull << 20;
    // An empty folder turns the cache off.
    explicit RasterDiskCache(std::string folder, uint64_t folderBudget = kDefaultFolderBudget);

    // $XDG_CACHE_HOME/tattoo-studio/rasters, else ~/.cache/tattoo-studio/rasters;
    // empty when there is no home to put it in.
    static std::string defaultFolder();

    const std::string& folder() const { return folder_; }
    // The key of a picture file's content, read once per run; 0 when it cannot be read.
    uint64_t fileKey(const std::string& path);
    // The pixels (width x height 32-bit pixels, rows without gaps) stored for
    // that key and size; false when there are none that can be trusted.
    bool load(uint64_t key, int width, int height, std::vector<uint32_t>& pixels);
    // The same, read straight into memory the caller has (a texture's
    // pixels), `pitch` bytes from one row to the next; on false its contents
    // are undefined.
    bool load(uint64_t key, int width, int height, void* pixels, size_t pitch);
    // Keeps them, `pitch` bytes from one row to the next; false when it could not.
    bool store(uint64_t key, int width, int height, const void* pixels, size_t pitch);

    // What load found, for tests and the benchmark.
    struct Stats {
        uint64_t hits = 0, misses = 0, damaged = 0, stored = 0, trimmed = 0;  // trimmed: files removed for the budget
    };
    Stats stats() const {
        std::lock_guard lock(mutex_);
        return stats_;
    }

    // The file a raster lives in.
    std::string pathOf(uint64_t key, int width, int height) const;

private:
    void keepWithinBudget(uint64_t storedBytes);  // with folderMutex_ held
    void count(uint64_t Stats::*which);

    std::string folder_;
    uint64_t folderBudget_;
    std::once_flag folderMade_;
    std::mutex folderMutex_;    // the folder's books, below
    uint64_t folderBytes_ = 0;  // of the rasters there, counted at the first store
    bool folderCounted_ = false;
    mutable std::mutex mutex_;  // keys_ and stats_
    std::unordered_map<std::string, uint64_t> keys_;
    Stats stats_;
};

// 64-bit hash of bytes (FNV-1a); the cache's file keys and pixel checksums.
uint64_t hashBytes(const void* data, size_t size, uint64_t seed = 0xcbf29ce484222325ull);

}  // namespace engine
