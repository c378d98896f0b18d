#pragma once

#include <SDL2/SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/math.h"

namespace engine {

// What a raster's pixels say about how it can be drawn.
struct PixelTraits {
    bool opaque = false;   // no see-through pixel
    bool uniform = false;  // every pixel the first one
    uint32_t first = 0;    // ARGB8888
};
// Of width x height ARGB8888 pixels, `pitch` bytes from one row to the next.
PixelTraits pixelTraits(const void* pixels, int pitch, int width, int height);

// Gives the whole memory pages within [bytes, bytes + size) back to the system
// (they read as zeros afterwards and count again once written): for pixels
// that are zero, or that are about to be overwritten or freed. A texture made
// for a raster the thread has yet to write, or a surface being copied into its
// texture, then holds no memory twice.
void releasePages(void* bytes, size_t size);

// Rasterises pictures on a thread of its own, or reads them from the disk
// cache there, so a window's frame does not wait for a large SVG (the
// studio's storefront takes 300-400 ms at 2560x1440) nor for the disk: the
// renderer hands over a size it needs and serves the picture's nearest raster,
// stretched, until the new one is done. One job at a time, in order.
class RasterDiskCache;

class RasterWorker {
public:
    struct Job {
        std::string path;  // the picture file
        bool svg = false;
        Vec2 native;  // the picture's own size
        int width = 0, height = 0;
        int maxSide = 0;  // the largest side SDL_image may rasterise an SVG at
        // The disk cache, read and written from this thread (a storefront
        // raster is 11 MB to read and check, 17 MB to write): a raster found
        // there under `key` is served as one made; one made is kept there when
        // keepOnDisk (a size the picture holds). Null: neither.
        RasterDiskCache* cache = nullptr;
        uint64_t key = 0;
        bool keepOnDisk = true;
        // Where the pixels go: a texture the renderer made and locked for the
        // job (width x height, `intoPitch` bytes a row), so the drawing thread
        // copies and scans nothing; this thread only writes its pixels. Null:
        // into a surface of the job's own (Done::surface).
        SDL_Texture* texture = nullptr;
        void* into = nullptr;
        int intoPitch = 0;
    };
    struct Done {
        Job job;
        bool made = false;               // false: why
        SDL_Surface* surface = nullptr;  // without `into`: ARGB8888, width x height; the taker frees it
        PixelTraits traits;              // of the pixels made
        std::string why;
        bool fromCache = false;  // read from the disk cache, not made
    };

    RasterWorker() = default;
    ~RasterWorker();
    RasterWorker(const RasterWorker&) = delete;
    RasterWorker& operator=(const RasterWorker&) = delete;

    void add(Job job);
    // The jobs finished since the last call, in the order they were added.
    std::vector<Done> takeDone();
    // Waits until every job added so far is finished.
    void waitIdle();

    // The picture at width x height in ARGB8888 (an SVG rasterised at the larger
    // of the two axis scales, then either kind scaled once); null and why when
    // it cannot be read. Safe on any thread.
    static SDL_Surface* rasterise(const std::string& path, bool svg, Vec2 native, int width, int height, int maxSide, std::string& why);

    // The raster the disk cache holds for a job, in ARGB8888; null when it holds none it can trust.
    static SDL_Surface* readCached(const Job& job);

private:
    void loop();
    static void run(Done& d);

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    std::vector<Done> done_;
    bool busy_ = false, stopping_ = false;
    std::thread thread_;  // started by the first job
};

}  // namespace engine
