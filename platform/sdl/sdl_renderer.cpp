#include "platform/sdl/sdl_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "platform/log/log.h"
#include "platform/render/raster_cache.h"
#include "platform/scene/assets.h"

namespace engine {

namespace {

// Picture rasters and text textures not drawn for this many frames are let go.
constexpr uint64_t kTextKeepFrames = 120;
constexpr uint64_t kPictureKeepFrames = 600;
constexpr uint64_t kEvictEvery = 60;
constexpr int kMaxFontPixels = 512;

Uint8 toByte(float v) {
    if (!(v > 0)) return 0;  // NaN too
    if (v >= 1) return 255;
    return Uint8(v * 255.0f + 0.5f);
}

SDL_Color toSdlColor(Color c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

bool endsWithNoCase(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

bool finitePoint(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Whether ARGB8888 pixels are all opaque, and all one colour (the first).
SdlRenderer::PixelTraits pixelTraits(const void* pixels, int pitch, int width, int height) {
    SdlRenderer::PixelTraits t;
    if (width <= 0 || height <= 0) return t;
    t.first = *static_cast<const Uint32*>(pixels);
    // Row by row without branches, so the compiler vectorises it: a full
    // screen's raster is scanned while the first frame waits.
    Uint32 alpha = 0xff000000u, differs = 0;
    for (int y = 0; y < height && (alpha == 0xff000000u || differs == 0); ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + size_t(y) * size_t(pitch));
        Uint32 rowAlpha = 0xff000000u, rowDiffers = 0;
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

// A safe font name: a file name in the font folder, nothing that walks out of it.
bool plainFontName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char ch : name)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_')) return false;
    return true;
}

}  // namespace

bool rasterFits(int raster, float drawn) { return std::abs(float(raster) - std::abs(drawn)) <= 1.0f; }

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height, Log* log, std::string* error) {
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
    return std::make_unique<SdlRenderer>(renderer, surface, log);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, Log* log) : renderer_(renderer), target_(target), log_(log) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) warnOnce("ttf", std::string("text cannot be drawn: ") + TTF_GetError());
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
        maxTextureSide_ = std::min(info.max_texture_width, info.max_texture_height);
    maxTextureSide_ = std::min(maxTextureSide_, 4096);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    updateSize();
}

void SdlRenderer::setRasterCache(std::unique_ptr<RasterDiskCache> cache) { rasterCache_ = std::move(cache); }

SdlRenderer::~SdlRenderer() {
    for (auto& s : slots_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

void SdlRenderer::warnOnce(const std::string& key, const std::string& message) {
    if (!warned_.insert(key).second) return;
    if (log_)
        log_->error(message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}

void SdlRenderer::updateSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) {
        width_ = w;
        height_ = h;
    }
}

TextureId SdlRenderer::addTexture(SDL_Texture* texture, int width, int height) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (!freeIds_.empty()) {
        TextureId id = freeIds_.back();
        freeIds_.pop_back();
        slots_[id - 1] = Slot{};
        slots_[id - 1].texture = texture;
        slots_[id - 1].width = width;
        slots_[id - 1].height = height;
        return id;
    }
    Slot slot;
    slot.texture = texture;
    slot.width = width;
    slot.height = height;
    slots_.push_back(slot);
    return TextureId(slots_.size());
}

void SdlRenderer::dropTexture(TextureId id) {
    if (id == 0 || id > slots_.size() || !slots_[id - 1].texture) return;
    SDL_DestroyTexture(slots_[id - 1].texture);
    slots_[id - 1] = {};
    freeIds_.push_back(id);
}

SDL_Texture* SdlRenderer::textureOf(TextureId id) const {
    if (id == 0 || id > slots_.size()) return nullptr;
    return slots_[id - 1].texture;
}

TextureRef SdlRenderer::textureFromSurface(SDL_Surface* surface, bool checkOpacity) {
    if (!surface) return {};
    // In the target's own format the software renderer blends with its fast
    // blitters; any other format goes through the slow per-pixel one.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = converted;
        if (!surface) return {};
    }
    PixelTraits traits;
    if (checkOpacity && SDL_LockSurface(surface) == 0) {
        traits = pixelTraits(surface->pixels, surface->pitch, surface->w, surface->h);
        SDL_UnlockSurface(surface);
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!t) return {};
    return addPicture(t, w, h, traits);
}

TextureRef SdlRenderer::addPicture(SDL_Texture* texture, int width, int height, const PixelTraits& traits) {
    TextureId id = addTexture(texture, width, height);
    Slot& slot = slots_[id - 1];
    slot.opaque = traits.opaque;
    slot.uniform = traits.uniform;
    const Uint32 first = traits.first;
    slot.colour = {float((first >> 16) & 0xff) / 255, float((first >> 8) & 0xff) / 255, float(first & 0xff) / 255, float(first >> 24) / 255};
    return {id, width, height};
}

// A raster kept on disk, read without a pixel buffer of its own where the
// renderer keeps texture pixels in memory (software: the texture is that
// memory); other renderers get it through one upload. Empty when the cache
// has none it can trust.
TextureRef SdlRenderer::cachedPicture(uint64_t key, int width, int height) {
    SDL_RendererInfo info{};
    const bool software = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) return {};
    bool ok = false;
    PixelTraits traits;
    void* pixels = nullptr;
    int pitch = 0;
    if (software && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
        ok = rasterCache_->load(key, width, height, pixels, size_t(pitch));
        if (ok) traits = pixelTraits(pixels, pitch, width, height);
        SDL_UnlockTexture(t);
    } else if (!software) {
        std::unique_ptr<Uint32[]> buffer(new (std::nothrow) Uint32[size_t(width) * size_t(height)]);
        ok = buffer && rasterCache_->load(key, width, height, buffer.get(), size_t(width) * 4) &&
             SDL_UpdateTexture(t, nullptr, buffer.get(), width * 4) == 0;
        if (ok) traits = pixelTraits(buffer.get(), width * 4, width, height);
    }
    if (!ok) {
        SDL_DestroyTexture(t);
        return {};
    }
    return addPicture(t, width, height, traits);
}

// ---- frame ---------------------------------------------------------------

void SdlRenderer::beginFrame() {
    updateSize();
    clips_.clear();
    clipEmpty_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::endFrame() {
    if (!target_) SDL_RenderPresent(renderer_);
    ++frame_;
    if (frame_ % kEvictEvery == 0) evictUnused();
}

void SdlRenderer::evictUnused() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            dropTexture(it->second.ref.id);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    // Rasters of sizes no longer drawn.
    for (auto& [file, entry] : pictures_) {
        auto& rs = entry.rasters;
        for (size_t i = rs.size(); i-- > 0;)
            if (frame_ - rs[i].lastUsed > kPictureKeepFrames) {
                pictureBytes_ -= size_t(rs[i].ref.width) * size_t(rs[i].ref.height) * 4;
                dropTexture(rs[i].ref.id);
                rs.erase(rs.begin() + long(i));
            }
    }
}

void SdlRenderer::keepWithinBudget() {
    while (pictureBytes_ > pictureBudget_) {
        PictureEntry* oldestEntry = nullptr;
        size_t oldest = 0;
        for (auto& [file, entry] : pictures_)
            for (size_t i = 0; i < entry.rasters.size(); ++i) {
                const Raster& r = entry.rasters[i];
                if (r.lastUsed + 1 >= frame_) continue;  // on screen now, or in the frame before
                if (!oldestEntry || r.lastUsed < oldestEntry->rasters[oldest].lastUsed) oldestEntry = &entry, oldest = i;
            }
        if (!oldestEntry) return;
        Raster& r = oldestEntry->rasters[oldest];
        pictureBytes_ -= size_t(r.ref.width) * size_t(r.ref.height) * 4;
        dropTexture(r.ref.id);
        oldestEntry->rasters.erase(oldestEntry->rasters.begin() + long(oldest));
    }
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
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, toByte(color.r), toByte(color.g), toByte(color.b), 255);
    SDL_RenderFillRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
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
    if (axisAligned(p)) {
        float x0 = std::min(p[0].x, p[3].x), x1 = std::max(p[0].x, p[3].x);
        float y0 = std::min(p[0].y, p[1].y), y1 = std::max(p[0].y, p[1].y);
        SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
        if (!(r.w > 0 && r.h > 0)) return;
        // Opaque fills are plain writes, far cheaper than blending on the software renderer.
        SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {p[i], c, {0, 0}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

void SdlRenderer::drawTexturedQuad(TextureId id, const Quad& q, const UvRect& uv, Color tint) {
    if (clipEmpty_) return;
    SDL_Texture* t = textureOf(id);
    if (!t) return;
    SDL_Color c = toSdlColor(tint);
    if (c.a == 0) return;
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) {
        if (!finitePoint(q[i])) return;
        p[i] = {q[i].x, float(height_) - q[i].y};
    }
    const Slot& s = slots_[id - 1];
    if (s.uniform) {
        // A fill blends about twice as fast as a tinted copy on the software renderer.
        drawSolidQuad(q, {s.colour.r * tint.r, s.colour.g * tint.g, s.colour.b * tint.b, s.colour.a * tint.a});
        return;
    }
    SDL_SetTextureBlendMode(t, s.opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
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
        if (!s.pixels && std::abs(dst.w - float(src.w)) <= 1.0f && std::abs(dst.h - float(src.h)) <= 1.0f) {
            dst.x = std::round(dst.x + (dst.w - float(src.w)) * 0.5f);
            dst.y = std::round(dst.y + (dst.h - float(src.h)) * 0.5f);
            dst.w = float(src.w);
            dst.h = float(src.h);
        }
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        SDL_RenderCopyExF(renderer_, t, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
        return;
    }
    const SDL_FPoint tc[4] = {{uv.u0, uv.v1}, {uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {p[i], c, tc[i]};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_RenderGeometry(renderer_, t, v, 4, idx, 6);
}

void SdlRenderer::drawTriangles(TextureId id, std::span<const RenderVertex> vertices, Color tint) {
    if (clipEmpty_) return;
    SDL_Texture* t = nullptr;
    if (id != 0 && !(t = textureOf(id))) return;
    SDL_Color c = toSdlColor(tint);
    size_t n = vertices.size() - vertices.size() % 3;
    if (c.a == 0 || n == 0) return;
    // Radial fills have at most a dozen triangles; a small buffer on the stack does.
    constexpr size_t kMax = 96;
    SDL_Vertex v[kMax];
    if (t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    for (size_t start = 0; start < n; start += kMax) {
        size_t count = std::min(kMax, n - start);
        for (size_t i = 0; i < count; ++i) {
            const RenderVertex& rv = vertices[start + i];
            if (!finitePoint(rv.position)) return;
            v[i] = {{rv.position.x, float(height_) - rv.position.y}, c, {rv.uv.x, rv.uv.y}};
        }
        SDL_RenderGeometry(renderer_, t, v, int(count), nullptr, 0);
    }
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
    if (clips_.empty()) {
        clipEmpty_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& r = clips_.back();
    // SDL reads an empty rectangle as "no clip" on some renderers; nothing is drawn instead.
    clipEmpty_ = !(r.width >= 1 && r.height >= 1);
    if (clipEmpty_) return;
    SDL_Rect sr{int(r.x), int(r.y), int(r.width), int(r.height)};
    SDL_RenderSetClipRect(renderer_, &sr);
}

// ---- pictures ------------------------------------------------------------

TextureRef SdlRenderer::loadPicture(const Sprite& sprite, bool svg, Vec2 native, int width, int height, std::string& why) {
    ++pictureLoads_;
    const uint64_t key = rasterCache_ ? rasterCache_->fileKey(sprite.fullPath) : 0;
    if (key)
        if (TextureRef ref = cachedPicture(key, width, height)) return ref;
    SDL_Surface* surface = nullptr;
    if (svg) {
        SDL_RWops* src = SDL_RWFromFile(sprite.fullPath.c_str(), "rb");
        if (!src) {
            why = SDL_GetError();
            return {};
        }
        // SDL_image keeps the art's shape: rasterise at the larger scale, so the
        // stretch below only ever shrinks.
        float s = std::max(float(width) / native.x, float(height) / native.y);
        int rw = std::clamp(int(std::lround(native.x * s)), 1, 2 * maxTextureSide_);
        int rh = std::clamp(int(std::lround(native.y * s)), 1, 2 * maxTextureSide_);
        surface = IMG_LoadSizedSVG_RW(src, rw, rh);
        SDL_RWclose(src);
    } else {
        surface = IMG_Load(sprite.fullPath.c_str());
    }
    if (!surface) {
        why = IMG_GetError();
        if (why.empty()) why = "cannot decode the file";
        return {};
    }
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = converted;
        if (!surface) {
            why = SDL_GetError();
            return {};
        }
    }
    if (surface->w != width || surface->h != height) {
        SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!sized || SDL_SoftStretchLinear(surface, nullptr, sized, nullptr) != 0) {
            why = std::string("cannot scale the picture: ") + SDL_GetError();
            if (sized) SDL_FreeSurface(sized);
            SDL_FreeSurface(surface);
            return {};
        }
        SDL_FreeSurface(surface);
        surface = sized;
    }
    if (key && SDL_LockSurface(surface) == 0) {
        rasterCache_->store(key, width, height, surface->pixels, size_t(surface->pitch));
        SDL_UnlockSurface(surface);
    }
    TextureRef ref = textureFromSurface(surface, true);
    if (!ref) why = SDL_GetError();
    return ref;
}

TextureRef SdlRenderer::picture(const Sprite& sprite, Vec2 drawnSize) {
    PictureEntry& entry = pictures_[sprite.fullPath];
    if (entry.failed) return {};
    const bool svg = endsWithNoCase(sprite.file.empty() ? sprite.fullPath : sprite.file, ".svg");
    Vec2 native{float(sprite.width), float(sprite.height)};
    if (!(native.x > 0 && native.y > 0)) native = {std::max(1.0f, std::abs(drawnSize.x)), std::max(1.0f, std::abs(drawnSize.y))};
    const Vec2 scale = drawnScales(native, drawnSize);

    int rw = 0, rh = 0;
    rasterSize(native, scale, maxTextureSide_, rw, rh);
    // A raster of this size, within a pixel: drawn one texel per pixel.
    Raster* best = nullptr;
    for (Raster& r : entry.rasters)
        if (std::abs(r.ref.width - rw) <= 1 && std::abs(r.ref.height - rh) <= 1 &&
            (!best || std::abs(r.ref.width - rw) + std::abs(r.ref.height - rh) < std::abs(best->ref.width - rw) + std::abs(best->ref.height - rh)))
            best = &r;
    // While the size keeps changing from frame to frame, the nearest raster
    // near enough on both axes, stretched. Two sizes in one frame are two
    // drawings of the picture: each gets its raster at once.
    if (!best && entry.made && entry.madeFrame != frame_ && frame_ - entry.madeFrame < kRasterSettleFrames) {
        float bestDistance = 0;
        for (Raster& r : entry.rasters) {
            if (!rasterServes(r.scale.x, scale.x) || !rasterServes(r.scale.y, scale.y)) continue;
            float distance = std::abs(std::log(r.scale.x / scale.x)) + std::abs(std::log(r.scale.y / scale.y));
            if (!best || distance < bestDistance) best = &r, bestDistance = distance;
        }
    }
    if (!best) {
        std::string why;
        TextureRef ref = loadPicture(sprite, svg, native, rw, rh, why);
        if (!ref) {
            entry.failed = true;
            warnOnce("picture:" + sprite.fullPath,
                     "cannot draw picture " + (sprite.file.empty() ? sprite.fullPath : sprite.file) + ": " + why + " (a magenta placeholder is drawn)");
            return {};
        }
        entry.made = true;
        entry.madeFrame = frame_;
        pictureBytes_ += size_t(ref.width) * size_t(ref.height) * 4;
        entry.rasters.push_back({ref, scale, frame_});
        best = &entry.rasters.back();
        best->lastUsed = frame_;
        TextureRef made = best->ref;
        keepWithinBudget();
        return made;
    }
    best->lastUsed = frame_;
    return best->ref;
}

// ---- text ----------------------------------------------------------------

TTF_Font* SdlRenderer::font(const std::string& name, int px) {
    std::string key = name + "@" + std::to_string(px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    if (plainFontName(name)) f = TTF_OpenFont((std::string(kFontFolder) + name + ".ttf").c_str(), px);
    if (!f) {
        if (name != "DejaVuSans") {
            warnOnce("font:" + name, "font \"" + name + "\" is not in " + kFontFolder + "; drawing with DejaVuSans");
            f = font("DejaVuSans", px);
        } else {
            warnOnce("font:DejaVuSans", std::string("cannot open ") + kFontFolder + "DejaVuSans.ttf: " + TTF_GetError() + "; text is not drawn");
        }
    }
    fonts_[key] = f;
    return f;
}

TextureRef SdlRenderer::text(const TextStyle& style, std::string_view utf8) {
    if (!ttfReady_ || utf8.empty()) return {};
    int px = std::clamp(style.pixelSize, 1, kMaxFontPixels);
    int wrap = std::max(0, style.wrapWidth);
    std::string key;
    key.reserve(utf8.size() + style.font.size() + 24);
    key.append(style.font).append("\x1f").append(std::to_string(px)).append("\x1f").append(std::to_string(wrap)).append("\x1f");
    key.push_back(char('0' + int(style.align)));
    key.append("\x1f").append(utf8);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextEntry e;
        if (TTF_Font* f = font(style.font, px)) {
            ++textRenders_;
            int align = style.align == TextAlignX::Center ? TTF_WRAPPED_ALIGN_CENTER : style.align == TextAlignX::Right ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_LEFT;
            TTF_SetFontWrappedAlign(f, align);
            std::string s(utf8);
            SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(wrap));
            if (surface && (surface->w > maxTextureSide_ || surface->h > maxTextureSide_)) {
                warnOnce("text-size:" + s.substr(0, 40), "text \"" + s.substr(0, 40) + "\" is too big to draw (" + std::to_string(surface->w) + "x" +
                                                            std::to_string(surface->h) + " pixels)");
                SDL_FreeSurface(surface);
                surface = nullptr;
            }
            e.ref = textureFromSurface(surface);
        }
        it = texts_.emplace(std::move(key), e).first;
    }
    it->second.lastUsed = frame_;
    return it->second.ref;
}

// ---- textures of CPU pixels ----------------------------------------------

namespace {

bool usablePixels(const PixelView& p) { return p.rgba && p.width > 0 && p.height > 0 && p.stride >= size_t(p.width) * 4 && p.stride <= size_t(INT32_MAX); }

}  // namespace

TextureRef SdlRenderer::createTexture(const PixelView& pixels, TextureFilter filter, std::string* error) {
    if (!usablePixels(pixels)) {
        if (error) *error = "no pixels";
        return {};
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
    if (!t) {
        if (error) *error = SDL_GetError();
        return {};
    }
    SDL_SetTextureScaleMode(t, filter == TextureFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (SDL_UpdateTexture(t, nullptr, pixels.rgba, int(pixels.stride)) != 0) {
        if (error) *error = SDL_GetError();
        SDL_DestroyTexture(t);
        return {};
    }
    TextureId id = addTexture(t, pixels.width, pixels.height);
    slots_[id - 1].pixels = true;
    return {id, pixels.width, pixels.height};
}

bool SdlRenderer::updateTexture(TextureId id, int x, int y, const PixelView& pixels, std::string* error) {
    SDL_Texture* t = textureOf(id);
    if (!t || !slots_[id - 1].pixels) {
        if (error) *error = "texture " + std::to_string(id) + " is not a pixel texture";
        return false;
    }
    const Slot& s = slots_[id - 1];
    if (!usablePixels(pixels) || x < 0 || y < 0 || pixels.width > s.width - x || pixels.height > s.height - y) {
        if (error) *error = "the area does not fit the texture";
        return false;
    }
    SDL_Rect r{x, y, pixels.width, pixels.height};
    if (SDL_UpdateTexture(t, &r, pixels.rgba, int(pixels.stride)) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    return true;
}

void SdlRenderer::releaseTexture(TextureId id) {
    // Pictures and text are the caches' own.
    if (id != 0 && id <= slots_.size() && slots_[id - 1].pixels) dropTexture(id);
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
    // Reading covers the whole target whatever the clip is.
    SDL_RenderSetClipRect(renderer_, nullptr);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4);
    applyClip();
    if (rc != 0) {
        if (error) *error = std::string("cannot read pixels: ") + SDL_GetError();
        return false;
    }
    return true;
}

SdlRenderer::Stats SdlRenderer::stats() const {
    Stats s;
    for (auto& [file, entry] : pictures_) s.pictures += entry.rasters.size();
    s.texts = texts_.size();
    s.pictureLoads = pictureLoads_;
    s.pictureBytes = pictureBytes_;
    s.textRenders = textRenders_;
    return s;
}

}  // namespace engine
