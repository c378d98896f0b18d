#include "platform/sdl/sdl_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "platform/render/raster_cache.h"
#include "platform/render/raster_size.h"
#include "platform/sdl/raster_worker.h"
#include "platform/sdl/sdl_draw_queue.h"

namespace engine {

namespace {

Uint8 toByte(float v) {
    if (!(v > 0)) return 0;  // NaN too
    if (v >= 1) return 255;
    return Uint8(v * 255.0f + 0.5f);
}

SDL_Color toSdlColor(Color c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

bool finitePoint(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<SdlRenderer> {
        if (error) *error = why;
        return nullptr;
    };
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return fail("offscreen size " + std::to_string(width) + "x" + std::to_string(height) + " is not between 1 and 16384");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return fail(std::string("cannot make an offscreen surface: ") + SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        std::string why = std::string("cannot make a software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return fail(why);
    }
    return std::make_unique<SdlRenderer>(renderer, surface);
}

std::unique_ptr<RenderFrontEnd> createOffscreenRenderer(int width, int height, Log* log, std::string* error) {
    std::unique_ptr<SdlRenderer> driver = SdlRenderer::createOffscreen(width, height, error);
    if (!driver) return nullptr;
    return std::make_unique<RenderFrontEnd>(std::move(driver), log);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target)
    : renderer_(renderer), target_(target), queue_(std::make_unique<SdlDrawQueue>(renderer, target)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) ttfError_ = TTF_GetError();
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
        maxTextureSide_ = std::min(info.max_texture_width, info.max_texture_height);
    if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    targets_ = SDL_RenderTargetSupported(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    updateSize();
    setBackgroundRasters(!target_);
}

SdlRenderer::~SdlRenderer() {
    rasterWorker_.reset();
    queue_.reset();
    derived_.forEach([](uint64_t, Derived& d, uint64_t) { SDL_DestroyTexture(d.texture); });
    for (auto& s : slots_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

bool SdlRenderer::canDrawText(std::string& why) {
    why = ttfError_;
    return ttfReady_;
}

void SdlRenderer::updateSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) {
        width_ = w;
        height_ = h;
    }
    queue_->setSize(width_, height_);
}

// ---- textures ------------------------------------------------------------

void SdlRenderer::keep(TextureId id, SDL_Texture* texture, int width, int height, const PixelTraits& traits) {
    if (traits.uniform && (width > 1 || height > 1)) {
        // One colour is drawn as a fill: one texel of it is kept, not the
        // plain white panel's 3.5 MB at the screen's size.
        if (SDL_Texture* one = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
            if (SDL_UpdateTexture(one, nullptr, &traits.first, 4) == 0) {
                SDL_DestroyTexture(texture);
                texture = one;
            } else {
                SDL_DestroyTexture(one);
            }
        }
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (slots_.size() < id) slots_.resize(id);
    Slot& slot = slots_[id - 1];
    slot = Slot{};
    slot.texture = texture;
    slot.width = width;
    slot.height = height;
    slot.opaque = traits.opaque;
    slot.uniform = traits.uniform;
    const Uint32 first = traits.first;
    slot.colour = {float((first >> 16) & 0xff) / 255, float((first >> 8) & 0xff) / 255, float(first & 0xff) / 255,
                   float(first >> 24) / 255};
}

void SdlRenderer::releaseTexture(TextureId id) {
    if (id == 0 || id > slots_.size() || !slots_[id - 1].texture) return;
    if (queue_->uses(id)) queue_->flush();  // drawn earlier in this frame: drawn before it goes
    dropDerived(id);
    SDL_DestroyTexture(slots_[id - 1].texture);
    freedBytes_ += size_t(slots_[id - 1].width) * size_t(slots_[id - 1].height) * 4;
    slots_[id - 1] = {};
}

bool SdlRenderer::keepSurface(TextureId id, SDL_Surface* surface, bool checkPixels) {
    if (!surface) return false;
    // In the target's own format the software renderer blends with its fast
    // blitters; any other format goes through the slow per-pixel one.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = converted;
        if (!surface) return false;
    }
    PixelTraits traits;
    if (checkPixels && SDL_LockSurface(surface) == 0) {
        traits = pixelTraits(surface->pixels, surface->pitch, surface->w, surface->h);
        SDL_UnlockSurface(surface);
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!t) return false;
    keep(id, t, w, h, traits);
    return true;
}

// A raster kept on disk, read without a pixel buffer of its own where the
// renderer keeps texture pixels in memory (software: the texture is that
// memory); other renderers get it through one upload.
bool SdlRenderer::readCachedPicture(TextureId id, RasterDiskCache& cache, uint64_t key, int width, int height) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) return false;
    bool ok = false;
    PixelTraits traits;
    void* pixels = nullptr;
    int pitch = 0;
    if (software_ && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
        ok = cache.load(key, width, height, pixels, size_t(pitch));
        if (ok) traits = pixelTraits(pixels, pitch, width, height);
        SDL_UnlockTexture(t);
    } else if (!software_) {
        std::unique_ptr<Uint32[]> buffer(new (std::nothrow) Uint32[size_t(width) * size_t(height)]);
        ok = buffer && cache.load(key, width, height, buffer.get(), size_t(width) * 4) &&
             SDL_UpdateTexture(t, nullptr, buffer.get(), width * 4) == 0;
        if (ok) traits = pixelTraits(buffer.get(), width * 4, width, height);
    }
    if (!ok) {
        SDL_DestroyTexture(t);
        return false;
    }
    keep(id, t, width, height, traits);
    return true;
}

// ---- pictures ------------------------------------------------------------

bool SdlRenderer::rasterisePicture(TextureId id, const PictureJob& job, int& width, int& height, std::string& why) {
    SDL_Surface* surface = RasterWorker::rasterise(job.path, job.svg, job.native, job.width, job.height, 2 * job.sideLimit, why);
    if (!surface) return false;
    if (job.cache && job.key && job.keepOnDisk && SDL_LockSurface(surface) == 0) {
        job.cache->store(job.key, surface->w, surface->h, surface->pixels, size_t(surface->pitch));
        SDL_UnlockSurface(surface);
    }
    if (!keepSurface(id, surface, true)) {
        why = SDL_GetError();
        return false;
    }
    width = slots_[id - 1].width;
    height = slots_[id - 1].height;
    return true;
}

void SdlRenderer::setBackgroundRasters(bool on) {
    if (on && !rasterWorker_) rasterWorker_ = std::make_unique<RasterWorker>();
    if (!on) {
        rasterWorker_.reset();
        rastering_.clear();
    }
}

void SdlRenderer::startPicture(TextureId id, const PictureJob& job) {
    if (!rasterWorker_) return;
    rastering_[job.path] = id;
    RasterWorker::Job work{job.path, job.svg, job.native, job.width, job.height, 2 * job.sideLimit, job.cache, job.key, job.keepOnDisk};
    // The software renderer's texture is its pixels in memory: the thread
    // writes them there. Others keep a streaming texture's pixels twice, so
    // they take theirs from a surface (one upload when it is taken in).
    if (software_) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, job.width, job.height);
        void* pixels = nullptr;
        int pitch = 0;
        if (t && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
            // Zeros until the thread writes them: holding no memory till then
            // (the zoom-out asks for several large sizes in one frame).
            releasePages(pixels, size_t(pitch) * size_t(job.height));
            work.texture = t;
            work.into = pixels;
            work.intoPitch = pitch;
        } else if (t) {
            SDL_DestroyTexture(t);
        }
    }
    rasterWorker_->add(std::move(work));
}

std::vector<FinishedRaster> SdlRenderer::finishedPictures(bool wait) {
    std::vector<FinishedRaster> out;
    if (!rasterWorker_) return out;
    if (wait) rasterWorker_->waitIdle();
    for (RasterWorker::Done& d : rasterWorker_->takeDone()) {
        FinishedRaster& f = out.emplace_back();
        f.path = d.job.path;
        auto id = rastering_.find(d.job.path);
        if (id == rastering_.end()) {  // not asked for here: nothing to keep it under
            if (d.job.texture) SDL_DestroyTexture(d.job.texture);
            if (d.surface) SDL_FreeSurface(d.surface);
            out.pop_back();
            continue;
        }
        f.id = id->second;
        rastering_.erase(id);
        f.why = d.why;
        if (SDL_Texture* t = d.job.texture) {
            // Its pixels are in: nothing to copy or scan here.
            SDL_UnlockTexture(t);
            if (d.made)
                keep(f.id, t, d.job.width, d.job.height, d.traits);
            else
                SDL_DestroyTexture(t);
            f.made = d.made;
        } else {
            f.made = d.surface && keepSurface(f.id, d.surface, true);
            if (!f.made && d.surface) f.why = SDL_GetError();
        }
        if (f.made) {
            f.width = slots_[f.id - 1].width;
            f.height = slots_[f.id - 1].height;
        }
    }
    return out;
}

// ---- frame ---------------------------------------------------------------

void SdlRenderer::beginFrame() {
    updateSize();
    clips_.clear();
    clipEmpty_ = false;
    // Black, opaque, the whole target: a fill like any other, so that a
    // picture over the whole screen leaves it out.
    Command c;
    c.kind = Command::Kind::Fill;
    c.blend = SDL_BLENDMODE_NONE;
    c.colour = {0, 0, 0, 255};
    c.dst = {0, 0, float(width_), float(height_)};
    c.bounds = {0, 0, width_, height_};
    c.covers = true;
    queue(c);
}

void SdlRenderer::endFrame() {
    queue_->flush();
    if (!target_) SDL_RenderPresent(renderer_);
    ++frame_;
    if (frame_ % kEvictEvery != 0) return;
    derived_.evict(frame_, kTextKeepFrames, [&](Derived& d) { destroyDerived(d); });
#ifdef __GLIBC__
    // Text and the smaller rasters (under kOwnMappingBytes) live in the heap,
    // which keeps the pages of what was freed between blocks still in use:
    // once a megabyte of textures has gone, they go back to the system.
    if (freedBytes_ >= kTrimAfterBytes) {
        malloc_trim(0);
        freedBytes_ = 0;
    }
#endif
}

// ---- the frame's draws ---------------------------------------------------

namespace {

bool whole(float v) { return v == std::floor(v) && std::abs(v) < 1e8f; }

bool wholeRect(const SDL_FRect& r) { return whole(r.x) && whole(r.y) && whole(r.w) && whole(r.h); }

PixelRect toRect(const SDL_FRect& r) { return {int(r.x), int(r.y), int(r.w), int(r.h)}; }

uint32_t packed(SDL_Color c) { return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a; }

// Derived textures by slot, what they are (a flip, 0 to 3, or a view) and tint.
constexpr uint32_t kViewKey = 4;
uint64_t derivedKey(TextureId id, uint32_t what, uint32_t tint) { return uint64_t(id) << 35 | uint64_t(what) << 32 | tint; }
// Tinted textures and views together take at most this many bytes.
constexpr size_t kDerivedBudgetBytes = size_t(32) << 20;

}  // namespace

PixelRect SdlRenderer::target() const {
    PixelRect all{0, 0, width_, height_};
    if (clips_.empty()) return all;
    const Rect& r = clips_.back();
    return intersect(all, {int(r.x), int(r.y), int(r.width), int(r.height)});
}

void SdlRenderer::queue(const Command& c) {
    if (clips_.empty()) return queue_->add(c, nullptr);
    const Rect& r = clips_.back();
    const PixelRect clip{int(r.x), int(r.y), int(r.width), int(r.height)};
    queue_->add(c, &clip);
}

// A new texture (straight alpha, blended when drawn) holding `from` drawn
// into it over transparency: src onto dst, modulated by mod, flipped. Null
// when the renderer cannot draw into textures.
SDL_Texture* SdlRenderer::derivedCopy(SDL_Texture* from, int width, int height, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color mod,
                                      int flip) {
    if (!targets_ || width <= 0 || height <= 0) return nullptr;
    SDL_Texture* out = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!out) return nullptr;
    if (SDL_SetRenderTarget(renderer_, out) != 0) {
        SDL_DestroyTexture(out);
        return nullptr;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(from, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(from, mod.a);
    int rc = SDL_RenderCopyExF(renderer_, from, src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    SDL_SetRenderTarget(renderer_, nullptr);
    queue_->forgetClip();
    if (rc != 0) {
        SDL_DestroyTexture(out);
        return nullptr;
    }
    SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
    return out;
}

// The slot's texture tinted and flipped, made the second time the slot is
// drawn so in a row (a steady tint, not one that fades); null: draw with
// SDL's modulation and flip.
SDL_Texture* SdlRenderer::variant(TextureId id, SDL_Color c, int flip) {
    const uint32_t tint = packed(c);
    const uint64_t key = derivedKey(id, uint32_t(flip), tint);
    if (Derived* d = derived_.find(key, frame_)) return d->texture;
    Slot& s = slots_[id - 1];
    const bool again = s.tintAsked && s.lastTint == tint && s.lastFlip == flip;
    s.tintAsked = true;
    s.lastTint = tint;
    s.lastFlip = flip;
    const size_t bytes = size_t(s.width) * size_t(s.height) * 4;
    if (!again) return nullptr;
    // A fade asks for a new tint every few frames: the tints it has passed
    // (not drawn in this frame or the one before) go now, not 120 frames on.
    // A level's fades held some 100 such textures, 11 MB, at once.
    const uint64_t sameFlip = key >> 32;  // the key without its tint
    derived_.eraseIf([&](uint64_t k, const Derived&, uint64_t lastUsed) { return (k >> 32) == sameFlip && lastUsed + 1 < frame_; },
                     [&](Derived& d) { destroyDerived(d); });
    if (derivedBytes_ + bytes > kDerivedBudgetBytes) return nullptr;
    SDL_Texture* made = derivedCopy(s.texture, s.width, s.height, nullptr, SDL_FRect{0, 0, float(s.width), float(s.height)}, c, flip);
    if (!made) return nullptr;
    derived_.insert(key, Derived{made, s.width, s.height, {}, {}, {}, flip}, frame_);
    derivedBytes_ += bytes;
    ++tintsMade_;
    return made;
}

// The on-screen part of a capped raster stretched to `dst` (SDL's own whole
// pixels for the draw), made once and kept while the draw stays the same.
const SdlRenderer::Derived* SdlRenderer::viewOf(TextureId id, const SDL_Rect& src, const PixelRect& dst, int flip) {
    const PixelRect visible = intersect(dst, target());
    if (visible.empty()) return nullptr;
    const uint64_t key = derivedKey(id, kViewKey, 0);
    if (Derived* d = derived_.find(key, frame_)) {
        const SDL_FRect want{float(dst.x), float(dst.y), float(dst.w), float(dst.h)};
        if (SDL_RectEquals(&d->src, &src) && d->visible == visible && d->flip == flip && d->dst.x == want.x && d->dst.y == want.y &&
            d->dst.w == want.w && d->dst.h == want.h)
            return d;
        if (queue_->uses(id)) queue_->flush();  // the old view may be in this frame already
        derived_.eraseIf([&](uint64_t k, const Derived&, uint64_t) { return k == key; }, [&](Derived& d) { destroyDerived(d); });
    }
    const size_t bytes = size_t(visible.w) * size_t(visible.h) * 4;
    if (derivedBytes_ + bytes > kDerivedBudgetBytes) return nullptr;
    // The whole stretch lies where the view puts it: the same pixels SDL
    // would put on the target, only made once.
    const SDL_FRect at{float(dst.x - visible.x), float(dst.y - visible.y), float(dst.w), float(dst.h)};
    SDL_Texture* made = derivedCopy(slots_[id - 1].texture, visible.w, visible.h, &src, at, {255, 255, 255, 255}, flip);
    if (!made) return nullptr;
    derivedBytes_ += bytes;
    ++viewsMade_;
    return &derived_.insert(
        key, Derived{made, visible.w, visible.h, src, visible, {float(dst.x), float(dst.y), float(dst.w), float(dst.h)}, flip}, frame_);
}

void SdlRenderer::destroyDerived(Derived& d) {
    derivedBytes_ -= size_t(d.width) * size_t(d.height) * 4;
    SDL_DestroyTexture(d.texture);
}

void SdlRenderer::dropDerived(TextureId id) {
    derived_.eraseIf([&](uint64_t key, const Derived&, uint64_t) { return (key >> 35) == id; }, [&](Derived& d) { destroyDerived(d); });
}

// ---- drawing -------------------------------------------------------------

namespace {

// An unrotated rectangle on the screen: the fast blit path fits it.
bool axisAligned(const SDL_FPoint p[4]) {
    const float e = 1e-3f;
    return std::abs(p[0].x - p[1].x) < e && std::abs(p[2].x - p[3].x) < e && std::abs(p[1].y - p[2].y) < e && std::abs(p[0].y - p[3].y) < e;
}

}  // namespace

void SdlRenderer::clear(const Rect& area, Color color) {
    if (clipEmpty_) return;
    SDL_Rect r{int(std::lround(area.x)), int(std::lround(height_ - (area.y + area.height))), 0, 0};
    r.w = int(std::lround(area.x + area.width)) - r.x;
    r.h = int(std::lround(height_ - area.y)) - r.y;
    if (r.w <= 0 || r.h <= 0) return;
    // The screen has no transparency: a background is always opaque.
    Command c;
    c.kind = Command::Kind::Fill;
    c.blend = SDL_BLENDMODE_NONE;
    c.colour = {toByte(color.r), toByte(color.g), toByte(color.b), 255};
    c.dst = {float(r.x), float(r.y), float(r.w), float(r.h)};
    c.bounds = pixelRect(r);
    c.covers = true;
    queue(c);
}

void SdlRenderer::drawSolidQuad(const Quad& q, Color color) {
    if (clipEmpty_) return;
    SDL_Color c = toSdlColor(color);
    if (c.a == 0) return;
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) {
        if (!finitePoint(q[i])) return;
        p[i] = {q[i].x, float(height_) - q[i].y};
    }
    Command cmd;
    cmd.colour = c;
    if (axisAligned(p)) {
        float x0 = std::min(p[0].x, p[3].x), x1 = std::max(p[0].x, p[3].x);
        float y0 = std::min(p[0].y, p[1].y), y1 = std::max(p[0].y, p[1].y);
        SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
        if (!(r.w > 0 && r.h > 0)) return;
        // Opaque fills are plain writes, far cheaper than blending on the software renderer.
        cmd.kind = Command::Kind::Fill;
        cmd.blend = c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        cmd.dst = r;
        cmd.covers = c.a == 255 && wholeRect(r);
        cmd.bounds = cmd.covers ? toRect(r) : pixelsAround(x0, y0, x1, y1);
        queue(cmd);
        return;
    }
    const SDL_FPoint none[4] = {};
    queueQuad(0, nullptr, SDL_BLENDMODE_BLEND, p, c, none);
}

// A quad of two triangles (a rotated one), its corners in SDL's pixels.
void SdlRenderer::queueQuad(TextureId id, SDL_Texture* texture, int blend, const SDL_FPoint p[4], SDL_Color c, const SDL_FPoint tc[4]) {
    Command cmd{.kind = Command::Kind::Geometry, .blend = blend, .texture = texture, .id = id};
    cmd.firstVertex = uint32_t(queue_->vertices().size());
    cmd.vertexCount = 4;
    cmd.firstIndex = uint32_t(queue_->indices().size());
    cmd.indexCount = 6;
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 0; i < 4; ++i) {
        queue_->vertices().push_back({p[i], c, tc[i]});
        x0 = std::min(x0, p[i].x), x1 = std::max(x1, p[i].x), y0 = std::min(y0, p[i].y), y1 = std::max(y1, p[i].y);
    }
    for (int i : {0, 1, 2, 0, 2, 3}) queue_->indices().push_back(i);  // from the command's first vertex
    cmd.bounds = pixelsAround(x0, y0, x1, y1);
    queue(cmd);
}

void SdlRenderer::drawTexturedQuad(const TextureInfo& info, const Quad& q, const UvRect& uv, Color tint) {
    if (clipEmpty_ || info.id > slots_.size()) return;
    const TextureId id = info.id;
    SDL_Texture* t = slots_[id - 1].texture;
    if (!t) return;
    SDL_Color c = toSdlColor(tint);
    if (c.a == 0) return;
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) {
        if (!finitePoint(q[i])) return;
        p[i] = {q[i].x, float(height_) - q[i].y};
    }
    const Slot& s = slots_[id - 1];
    const bool pixels = info.kind == TextureKind::Pixels;  // the caller's: drawn where its corners say
    if (s.uniform) {
        // A fill blends about twice as fast as a tinted copy on the software renderer.
        drawSolidQuad(q, {s.colour.r * tint.r, s.colour.g * tint.g, s.colour.b * tint.b, s.colour.a * tint.a});
        return;
    }
    const int blend = s.opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (axisAligned(p)) {
        int flip = SDL_FLIP_NONE;
        if (p[3].x < p[0].x) flip ^= SDL_FLIP_HORIZONTAL;
        if (p[1].y > p[0].y) flip ^= SDL_FLIP_VERTICAL;  // the picture's top is lower on the screen
        float u0 = uv.u0, u1 = uv.u1, v0 = uv.v0, v1 = uv.v1;
        if (u1 < u0) {
            std::swap(u0, u1);
            flip ^= SDL_FLIP_HORIZONTAL;
        }
        if (v1 < v0) {
            std::swap(v0, v1);
            flip ^= SDL_FLIP_VERTICAL;
        }
        SDL_Rect src;
        src.x = int(std::lround(clampf(u0, 0, 1) * s.width));
        src.y = int(std::lround(clampf(v0, 0, 1) * s.height));
        src.w = int(std::lround(clampf(u1, 0, 1) * s.width)) - src.x;
        src.h = int(std::lround(clampf(v1, 0, 1) * s.height)) - src.y;
        SDL_FRect dst{std::min(p[0].x, p[3].x), std::min(p[0].y, p[1].y), std::abs(p[3].x - p[0].x), std::abs(p[1].y - p[0].y)};
        if (src.w <= 0 || src.h <= 0 || !(dst.w > 0 && dst.h > 0)) return;
        // Pictures and text made for this size are drawn one texel per pixel
        // on whole pixels, the unscaled copy, when they are within a pixel of
        // the quad (centred on it); text stays crisp. Pixel textures go where
        // their corners say.
        if (!pixels && rasterFits(src.w, dst.w) && rasterFits(src.h, dst.h)) {
            dst.x = std::round(dst.x + (dst.w - float(src.w)) * 0.5f);
            dst.y = std::round(dst.y + (dst.h - float(src.h)) * 0.5f);
            dst.w = float(src.w);
            dst.h = float(src.h);
        }
        Command cmd{.kind = Command::Kind::Copy, .blend = blend, .colour = c, .texture = t, .id = id, .src = src, .dst = dst, .flip = flip};
        bool unscaled = float(src.w) == dst.w && float(src.h) == dst.h;
        if (!unscaled && info.capped && software_) {
            // Larger than a raster may be: stretch what is on screen once, then copy that.
            const PixelRect at = toRect(dst);  // SDL's own whole pixels for the stretch
            if (const Derived* view = viewOf(id, src, at, flip)) {
                cmd.texture = view->texture;
                cmd.src = {0, 0, view->width, view->height};
                cmd.dst = {float(view->visible.x), float(view->visible.y), float(view->width), float(view->height)};
                cmd.flip = SDL_FLIP_NONE;
                unscaled = true;
            }
        }
        // Stretched: by the scratch texture on the software renderer (stretchedCopy).
        cmd.stretch = !unscaled && software_ && targets_ && !pixels && cmd.flip == SDL_FLIP_NONE;
        if (!unscaled) ++scaledCopies_;
        // A steady tint or flip is applied once into a texture of its own:
        // SDL's modulating blits cost several times its plain ones, and a
        // flipped copy makes a flipped surface every time. (Not to pixel
        // textures: their pixels change.)
        if (software_ && !pixels && (packed(c) != 0xffffffffu || cmd.flip != SDL_FLIP_NONE) && cmd.texture == t) {
            if (SDL_Texture* baked = variant(id, c, cmd.flip)) {
                if (cmd.flip & SDL_FLIP_HORIZONTAL) cmd.src.x = s.width - cmd.src.x - cmd.src.w;
                if (cmd.flip & SDL_FLIP_VERTICAL) cmd.src.y = s.height - cmd.src.y - cmd.src.h;
                cmd.texture = baked;
                cmd.colour = {255, 255, 255, 255};
                cmd.flip = SDL_FLIP_NONE;
            }
        }
        cmd.exact = unscaled && cmd.flip == SDL_FLIP_NONE && wholeRect(cmd.dst);
        cmd.covers = cmd.exact && blend == SDL_BLENDMODE_NONE;
        cmd.bounds = cmd.covers ? toRect(cmd.dst) : pixelsAround(cmd.dst.x, cmd.dst.y, cmd.dst.x + cmd.dst.w, cmd.dst.y + cmd.dst.h);
        queue(cmd);
        return;
    }
    const SDL_FPoint tc[4] = {{uv.u0, uv.v1}, {uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}};
    queueQuad(id, t, blend, p, c, tc);
}

void SdlRenderer::drawTriangles(const TextureInfo* info, std::span<const RenderVertex> vertices, Color tint) {
    if (clipEmpty_) return;
    SDL_Texture* t = nullptr;
    const TextureId id = info ? info->id : 0;
    if (id != 0 && !(id <= slots_.size() && (t = slots_[id - 1].texture))) return;
    SDL_Color c = toSdlColor(tint);
    size_t n = vertices.size() - vertices.size() % 3;
    if (c.a == 0 || n == 0) return;
    for (size_t i = 0; i < n; ++i)
        if (!finitePoint(vertices[i].position)) return;
    Command cmd;
    cmd.kind = Command::Kind::Geometry;
    cmd.id = t ? id : 0;
    cmd.texture = t;
    cmd.blend = SDL_BLENDMODE_BLEND;
    cmd.firstVertex = uint32_t(queue_->vertices().size());
    cmd.vertexCount = uint32_t(n);
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (size_t i = 0; i < n; ++i) {
        const RenderVertex& rv = vertices[i];
        SDL_FPoint at{rv.position.x, float(height_) - rv.position.y};
        queue_->vertices().push_back({at, c, {rv.uv.x, rv.uv.y}});
        if (i == 0) x0 = x1 = at.x, y0 = y1 = at.y;
        x0 = std::min(x0, at.x), x1 = std::max(x1, at.x), y0 = std::min(y0, at.y), y1 = std::max(y1, at.y);
    }
    cmd.bounds = pixelsAround(x0, y0, x1, y1);
    queue(cmd);
}

// ---- clipping ------------------------------------------------------------

void SdlRenderer::pushClip(const Rect& screen) {
    float x0 = screen.x, x1 = screen.x + screen.width;
    float y0 = float(height_) - (screen.y + screen.height), y1 = float(height_) - screen.y;
    if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))) x0 = x1 = y0 = y1 = 0;
    Rect r{std::round(std::min(x0, x1)), std::round(std::min(y0, y1)), 0, 0};
    r.width = std::round(std::max(x0, x1)) - r.x;
    r.height = std::round(std::max(y0, y1)) - r.y;
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        float ix0 = std::max(r.x, o.x), iy0 = std::max(r.y, o.y);
        float ix1 = std::min(r.x + r.width, o.x + o.width), iy1 = std::min(r.y + r.height, o.y + o.height);
        r = {ix0, iy0, std::max(0.0f, ix1 - ix0), std::max(0.0f, iy1 - iy0)};
    }
    clips_.push_back(r);
    applyClip();
}

void SdlRenderer::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    // Draws take the clip in force with them (queue); here only whether anything can be drawn.
    if (clips_.empty()) {
        clipEmpty_ = false;
        return;
    }
    const Rect& r = clips_.back();
    // SDL reads an empty rectangle as "no clip" on some renderers; nothing is drawn instead.
    clipEmpty_ = !(r.width >= 1 && r.height >= 1);
}

// ---- text ----------------------------------------------------------------

TTF_Font* SdlRenderer::font(const std::string& name, int px) {
    std::string key = name + "@" + std::to_string(px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((std::string(kFontFolder) + name + ".ttf").c_str(), px);
    fonts_[key] = f;
    return f;
}

bool SdlRenderer::hasFont(const std::string& name, std::string& why) {
    if (font(name, 16)) return true;
    why = std::string("cannot open ") + kFontFolder + name + ".ttf: " + TTF_GetError();
    return false;
}

bool SdlRenderer::rasteriseText(TextureId id, const TextJob& job, int& width, int& height) {
    TTF_Font* f = font(std::string(job.font), job.pixelSize);
    if (!f) return false;
    int align = job.align == TextAlignX::Center  ? TTF_WRAPPED_ALIGN_CENTER
                : job.align == TextAlignX::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                 : TTF_WRAPPED_ALIGN_LEFT;
    TTF_SetFontWrappedAlign(f, align);
    std::string s(job.utf8);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(job.wrapWidth));
    if (!surface) return false;
    width = surface->w;
    height = surface->h;
    if (width > job.maxSide || height > job.maxSide) {  // the front end says why
        SDL_FreeSurface(surface);
        return false;
    }
    return keepSurface(id, surface, false);
}

// ---- textures of CPU pixels ----------------------------------------------

bool SdlRenderer::makeTexture(TextureId id, const PixelView& pixels, TextureFilter filter, std::string* error) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
    if (!t) {
        if (error) *error = SDL_GetError();
        return false;
    }
    SDL_SetTextureScaleMode(t, filter == TextureFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (SDL_UpdateTexture(t, nullptr, pixels.rgba, int(pixels.stride)) != 0) {
        if (error) *error = SDL_GetError();
        SDL_DestroyTexture(t);
        return false;
    }
    keep(id, t, pixels.width, pixels.height, {});
    return true;
}

bool SdlRenderer::updateTexture(TextureId id, int x, int y, const PixelView& pixels, std::string* error) {
    if (id == 0 || id > slots_.size() || !slots_[id - 1].texture) {
        if (error) *error = "texture " + std::to_string(id) + " is not made";
        return false;
    }
    if (queue_->uses(id)) queue_->flush();  // drawn earlier in this frame: with the pixels it had then
    SDL_Rect r{x, y, pixels.width, pixels.height};
    if (SDL_UpdateTexture(slots_[id - 1].texture, &r, pixels.rgba, int(pixels.stride)) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    return true;
}

// ---- pixels --------------------------------------------------------------

bool SdlRenderer::readPixels(image::PngImage& out, std::string* error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        if (error) *error = std::string("no pixels to read: ") + SDL_GetError();
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.resize(size_t(w) * size_t(h) * 4);
    queue_->flush();
    // Reading covers the whole target whatever the clip is.
    SDL_RenderSetClipRect(renderer_, nullptr);
    queue_->forgetClip();
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4);
    if (rc != 0) {
        if (error) *error = std::string("cannot read pixels: ") + SDL_GetError();
        return false;
    }
    return true;
}

void SdlRenderer::countDraws(RenderStats& s) const {
    s.drawsHidden = queue_->drawsHidden();
    s.scaledCopies = scaledCopies_;
    s.tintsMade = tintsMade_;
    s.viewsMade = viewsMade_;
    s.bakedBytes = derivedBytes_;
}

}  // namespace engine
