#pragma once

#include <SDL2/SDL.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/math.h"

namespace engine {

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
        Vec2 scale;       // of the native size, for the renderer's books
        // The disk cache, read and written from this thread (a storefront
        // raster is 11 MB to read and check, 17 MB to write): a raster found
        // there under `key` is served as one made; one made is kept there when
        // keepOnDisk (a size the picture holds). Null: neither.
        RasterDiskCache* cache = nullptr;
        uint64_t key = 0;
        bool keepOnDisk = true;
    };
    struct Done {
        Job job;
        SDL_Surface* surface = nullptr;  // ARGB8888, width x height; the taker frees it. Null: why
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

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    std::vector<Done> done_;
    bool busy_ = false, stopping_ = false;
    std::thread thread_;  // started by the first job
};

}  // namespace engine
