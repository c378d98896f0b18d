/*
 * Turns picture files into ARGB8888 pixels of an exact size on one background thread. Jobs queue
 * up in add; loop takes them one by one and hands them to run, which tries the disk cache first
 * and rasterises on a miss, into the caller's memory or a new surface. Finished jobs wait in done_
 * until takeDone collects them. One mutex guards the queues and flags and is let go while a job
 * runs. Memory given as a job's target must stay valid until that job is done or the worker is
 * destroyed.
 */
#include "platform/sdl/raster_worker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "platform/render/raster_cache.h"
#include "platform/sdl/sdl_pictures.h"
#include "platform/sdl/sdl_threads.h"

namespace engine {

namespace {

// The SVG loader's surface (red in the low byte) made the renderer's ARGB8888
// where it lies: red and blue trade places in each pixel, and the pixels pass
// to a surface of that format, which frees them as the loader's would have.
// A copy doubled the memory of a raster for a moment (the storefront's is
// 11-18 MB, made as the level ends). Empty when it cannot be done in place.
SDL_Surface* argbInPlace(SDL_Surface* surface) {
#ifdef SDL_SIMD_ALIGNED
    // Pixels that need locking cannot be rewritten directly, and preallocated ones do not belong
    // to the surface, so their ownership could not be passed on. On null the caller still owns the
    // surface, untouched.
    if (surface->format->format != SDL_PIXELFORMAT_ABGR8888 || SDL_MUSTLOCK(surface) || (surface->flags & SDL_PREALLOC) != 0)
        return nullptr;
    SDL_Surface* argb =
        SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h, 32, surface->pitch, SDL_PIXELFORMAT_ARGB8888);
    if (!argb) return nullptr;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + size_t(y) * size_t(surface->pitch));
        for (int x = 0; x < surface->w; ++x) {
            const Uint32 p = row[x];
            // Alpha and green stay where they are. For example 0x80112233 keeps 0x80002200, gains
            // 0x11 at the bottom and 0x330000 above, and becomes 0x80332211.
            row[x] = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
        }
    }
    // SDL marks a surface made from existing pixels as not owning them. Clearing that flag here
    // and setting it on the old surface moves the ownership, so the pixels are freed once, with
    // argb. The alignment flag moves too, because SDL frees aligned memory by another routine.
    argb->flags = (argb->flags & ~Uint32(SDL_PREALLOC)) | (surface->flags & SDL_SIMD_ALIGNED);
    surface->flags |= SDL_PREALLOC;
    SDL_FreeSurface(surface);
    return argb;
#else
    (void)surface;
    return nullptr;
#endif
}

}  // namespace

PixelTraits pixelTraits(const void* pixels, int pitch, int width, int height) {
    PixelTraits t;
    // An empty raster has no first pixel to read; it reports neither opaque nor uniform.
    if (width <= 0 || height <= 0) return t;
    t.first = *static_cast<const uint32_t*>(pixels);
    // Row by row without branches, so the compiler vectorises it.
    uint32_t alpha = 0xff000000u, differs = 0;
    // Rows are read until both answers are known to be no. The AND of all alphas stays 0xff only
    // if each is 0xff, and the XOR with the first pixel leaves a bit wherever one differs:
    // 0xff102030 and 0xff102031 are opaque but not uniform.
    for (int y = 0; y < height && (alpha == 0xff000000u || differs == 0); ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) + size_t(y) * size_t(pitch));
        uint32_t rowAlpha = 0xff000000u, rowDiffers = 0;
        for (int x = 0; x < width; ++x) {
            rowAlpha &= row[x];
            rowDiffers |= row[x] ^ t.first;
        }
        alpha &= rowAlpha;
        differs |= rowDiffers;
    }
    t.opaque = alpha == 0xff000000u;
    t.uniform = differs == 0;
    return t;
}

void releasePages(void* bytes, size_t size) {
#if defined(__linux__)
    // Linux reads a private anonymous page given back with MADV_DONTNEED as zeros.
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    // The start is rounded up and the end down, so bytes outside the range never lose their page.
    // With 4096-byte pages, 0x3000 bytes at 0x1100 give back 0x2000 to 0x4000. A range without a
    // whole page ends with to at or below from and is left alone.
    const uintptr_t from = (uintptr_t(bytes) + page - 1) & ~(page - 1), to = (uintptr_t(bytes) + size) & ~(page - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
#else
    (void)bytes;
    (void)size;
#endif
}

SDL_Surface* RasterWorker::rasterise(const std::string& path, bool svg, Vec2 native, int width, int height, int maxSide, std::string& why) {
    // SDL_image keeps an SVG's shape: rasterise it at the larger scale, so the
    // stretch below only ever shrinks.
    const float s = std::max(float(width) / native.x, float(height) / native.y);
    // A 100x50 picture wanted at 300x100 has scales 3 and 2, is rasterised at 300x150 and then
    // squeezed to 300x100. The native sides must be above zero and maxSide at least 1, since clamp
    // needs its bounds in order.
    const int rw = std::clamp(int(std::lround(native.x * s)), 1, maxSide);
    const int rh = std::clamp(int(std::lround(native.y * s)), 1, maxSide);
    SDL_Surface* surface = decodePictureFile(path, svg, rw, rh, why);
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        // Success consumes the old surface; on null it is still ours, so the copying path frees
        // it.
        SDL_Surface* converted = argbInPlace(surface);
        if (!converted) {
            converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(surface);
        }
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
    // The load writes straight into the surface's rows, so it runs between lock and unlock. A miss
    // frees the surface, and run then rasterises.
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
    // The job is queued before the thread starts, and loop needs this same mutex, so it first
    // looks at the queue once add has let go.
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
    // An empty queue is not enough: the job being run has already left it, and busy_ stands for
    // that one.
    idle_.wait(lock, [&] { return jobs_.empty() && !busy_; });
}

void RasterWorker::run(Done& d) {
    const Job& job = d.job;
    if (job.into) {
        d.fromCache = job.cache && job.key && job.cache->load(job.key, job.width, job.height, job.into, size_t(job.intoPitch));
        d.made = d.fromCache;
        if (!d.made) {
            if (SDL_Surface* made = rasterise(job.path, job.svg, job.native, job.width, job.height, job.maxSide, d.why)) {
                if (SDL_LockSurface(made) == 0) {
                    // The surface's pages go back as their rows are copied: the
                    // storefront's 11 MB are not held twice.
                    auto* from = static_cast<uint8_t*>(made->pixels);
                    size_t released = 0;
                    for (int y = 0; y < job.height; ++y) {
                        std::memcpy(static_cast<uint8_t*>(job.into) + size_t(y) * size_t(job.intoPitch),
                                    from + size_t(y) * size_t(made->pitch), size_t(job.width) * 4);
                        // After row 63 the first 64 rows are given back, after row 127 the next
                        // 64. Nothing reads those rows again; what remains goes with the surface.
                        if (y % 64 == 63) {
                            const size_t copied = size_t(y + 1) * size_t(made->pitch);
                            releasePages(from + released, copied - released);
                            released = copied;
                        }
                    }
                    SDL_UnlockSurface(made);
                    d.made = true;
                } else {
                    d.why = SDL_GetError();
                }
                SDL_FreeSurface(made);
            }
            if (d.made && job.cache && job.key && job.keepOnDisk)
                job.cache->store(job.key, job.width, job.height, job.into, size_t(job.intoPitch));
        }
        if (d.made) d.traits = pixelTraits(job.into, job.intoPitch, job.width, job.height);
        return;
    }
    d.surface = readCached(job);
    d.fromCache = d.surface != nullptr;
    if (!d.surface) d.surface = rasterise(job.path, job.svg, job.native, job.width, job.height, job.maxSide, d.why);
    // A surface that cannot be locked still counts as made, but keeps the default traits and is
    // not stored.
    if (d.surface && SDL_LockSurface(d.surface) == 0) {
        if (!d.fromCache && job.cache && job.key && job.keepOnDisk)
            job.cache->store(job.key, d.surface->w, d.surface->h, d.surface->pixels, size_t(d.surface->pitch));
        d.traits = pixelTraits(d.surface->pixels, d.surface->pitch, d.surface->w, d.surface->h);
        SDL_UnlockSurface(d.surface);
    }
    d.made = d.surface != nullptr;
}

void RasterWorker::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        // Stopping is checked before the queue, so jobs not yet begun are dropped.
        if (stopping_) {
            releaseSdlThreadState();
            return;
        }
        Done d;
        d.job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // Without this, add and takeDone would block for the length of a decode.
        lock.unlock();
        run(d);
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
    // A job under way is finished first; only after the join can done_ be read without the mutex.
    if (thread_.joinable()) thread_.join();
    for (Done& d : done_)
        if (d.surface) SDL_FreeSurface(d.surface);
}

}  // namespace engine
