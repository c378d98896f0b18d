#include "platform/sdl/raster_worker.h"

#include <algorithm>
#include <cmath>

#include "platform/render/raster_cache.h"
#include "platform/sdl/sdl_pictures.h"

namespace engine {

SDL_Surface* RasterWorker::rasterise(const std::string& path, bool svg, Vec2 native, int width, int height, int maxSide, std::string& why) {
    // SDL_image keeps an SVG's shape: rasterise it at the larger scale, so the
    // stretch below only ever shrinks.
    const float s = std::max(float(width) / native.x, float(height) / native.y);
    const int rw = std::clamp(int(std::lround(native.x * s)), 1, maxSide);
    const int rh = std::clamp(int(std::lround(native.y * s)), 1, maxSide);
    SDL_Surface* surface = decodePictureFile(path, svg, rw, rh, why);
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = converted;
        if (!surface) {
            why = SDL_GetError();
            return nullptr;
        }
    }
    if (surface->w != width || surface->h != height) {
        SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!sized || SDL_SoftStretchLinear(surface, nullptr, sized, nullptr) != 0) {
            why = std::string("cannot scale the picture: ") + SDL_GetError();
            if (sized) SDL_FreeSurface(sized);
            SDL_FreeSurface(surface);
            return nullptr;
        }
        SDL_FreeSurface(surface);
        surface = sized;
    }
    return surface;
}

SDL_Surface* RasterWorker::readCached(const Job& job) {
    if (!job.cache || !job.key || job.width <= 0 || job.height <= 0) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, job.width, job.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    bool ok = SDL_LockSurface(surface) == 0;
    if (ok) {
        ok = job.cache->load(job.key, job.width, job.height, surface->pixels, size_t(surface->pitch));
        SDL_UnlockSurface(surface);
    }
    if (!ok) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

void RasterWorker::add(Job job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
    wake_.notify_one();
}

std::vector<RasterWorker::Done> RasterWorker::takeDone() {
    std::lock_guard lock(mutex_);
    std::vector<Done> out;
    out.swap(done_);
    return out;
}

void RasterWorker::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return jobs_.empty() && !busy_; });
}

void RasterWorker::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Done d;
        d.job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        d.surface = readCached(d.job);
        d.fromCache = d.surface != nullptr;
        if (!d.surface) d.surface = rasterise(d.job.path, d.job.svg, d.job.native, d.job.width, d.job.height, d.job.maxSide, d.why);
        if (d.surface && !d.fromCache && d.job.cache && d.job.key && d.job.keepOnDisk && SDL_LockSurface(d.surface) == 0) {
            d.job.cache->store(d.job.key, d.surface->w, d.surface->h, d.surface->pixels, size_t(d.surface->pitch));
            SDL_UnlockSurface(d.surface);
        }
        lock.lock();
        done_.push_back(std::move(d));
        busy_ = false;
        idle_.notify_all();
    }
}

RasterWorker::~RasterWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_one();
    }
    if (thread_.joinable()) thread_.join();
    for (Done& d : done_)
        if (d.surface) SDL_FreeSurface(d.surface);
}

}  // namespace engine
