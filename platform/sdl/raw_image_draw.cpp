/*
 * Draws CPU pixel buffers through SDL, keeping one cached texture per buffer address. Interface
 * images and camera overlays are both reduced to four corners and handed to drawBuffer. That frees
 * the textures of dead buffers, brings this buffer's texture up to date, then draws it as a
 * rectangle copy if the corners are axis aligned and as two triangles if not. Corners come in with
 * y growing upwards and are turned over to SDL's downward y.
 */
#include "platform/sdl/raw_image_draw.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/sdl/sdl_renderer.h"

namespace engine {

namespace {

Uint8 toByte(float v) {
    // The negated test sends NaN to 0 as well.
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    // The added half rounds to nearest: 0.5 becomes 127.5, then 128.
    return Uint8(v * 255.0f + 0.5f);
}

bool finitePoint(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool axisAligned(const SDL_FPoint p[4]) {
    const float e = 1e-3f;
    // In corner order 0-1 is the left side and 2-3 the right, so each must keep one x, while 1-2
    // and 0-3 must each keep one y. A quarter turn fails this test and goes to the triangles.
    return std::abs(p[0].x - p[1].x) < e && std::abs(p[2].x - p[3].x) < e && std::abs(p[1].y - p[2].y) < e && std::abs(p[0].y - p[3].y) < e;
}

}  // namespace

RawImageTextures::~RawImageTextures() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

void RawImageTextures::dropExpired() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.buffer.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            // erase already gives the next entry, so the loop steps on by itself only when nothing
            // was removed.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

RawImageTextures::Entry* RawImageTextures::textureFor(SDL_Renderer* renderer, const std::shared_ptr<PixelBuffer>& buffer) {
    PixelBuffer& b = *buffer;
    // The upload reads straight from the buffer's memory, so its size must match exactly, at four
    // bytes a pixel. The casts make the product in size_t, not int.
    if (b.width <= 0 || b.height <= 0 || b.rgba.size() != size_t(b.width) * size_t(b.height) * 4) {
        error_ = "pixel buffer " + std::to_string(b.width) + "x" + std::to_string(b.height) + " does not hold its pixels";
        return nullptr;
    }
    auto it = entries_.find(&b);
    // The same address may be a newer buffer after the old one went.
    if (it != entries_.end() && it->second.buffer.lock() != buffer) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        entries_.erase(it);
        it = entries_.end();
    }
    // An SDL texture keeps the size it was made with, so a resized buffer needs a new one.
    if (it != entries_.end() && (it->second.width != b.width || it->second.height != b.height)) {
        SDL_DestroyTexture(it->second.texture);
        entries_.erase(it);
        it = entries_.end();
    }
    bool fresh = false;
    if (it == entries_.end()) {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, b.width, b.height);
        if (!t) {
            error_ = std::string("cannot make a ") + std::to_string(b.width) + "x" + std::to_string(b.height) + " texture: " + SDL_GetError();
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        Entry e;
        e.buffer = buffer;
        e.texture = t;
        e.width = b.width;
        e.height = b.height;
        it = entries_.emplace(&b, e).first;
        fresh = true;
    }
    Entry& e = it->second;
    // A new texture has no defined content yet and needs the whole picture; an older one gets just
    // what changed since the version it holds.
    PixelRect send = fresh ? PixelRect{0, 0, b.width, b.height} : b.changedSince(e.version);
    if (!send.empty()) {
        SDL_Rect r{send.x, send.y, send.w, send.h};
        // The pitch is the buffer's own row stride, not the width of the rectangle, because the
        // rows are read in place from the full picture.
        if (SDL_UpdateTexture(e.texture, &r, b.pixel(send.x, send.y), int(b.stride())) != 0) {
            error_ = std::string("cannot update a texture: ") + SDL_GetError();
            return nullptr;
        }
        uploadedBytes_ += uint64_t(send.w) * uint64_t(send.h) * 4;
    }
    // Noted only after a successful upload. A failed one returns above with the old version kept,
    // so the next draw asks for those changes again.
    e.version = b.version;
    b.clearDirty();
    return &e;
}

bool RawImageTextures::drawBuffer(RenderBackend& backend, const std::shared_ptr<PixelBuffer>& buffer, const Quad& q, Color tint, bool smooth) {
    auto* sdl = dynamic_cast<SdlRenderer*>(&backend);
    if (!sdl || !buffer) return false;
    SDL_Renderer* renderer = sdl->sdlRenderer();
    // A texture works only with the renderer that made it, so the first renderer seen is the one
    // this object stays with.
    if (renderer_ && renderer_ != renderer) {
        error_ = "raw image textures belong to another renderer";
        return false;
    }
    renderer_ = renderer;
    dropExpired();

    SDL_Color c{toByte(tint.r), toByte(tint.g), toByte(tint.b), toByte(tint.a)};
    SDL_FPoint p[4];
    const float h = float(backend.height());
    for (int i = 0; i < 4; ++i) {
        if (!finitePoint(q[i])) return false;
        // With a height of 600, a corner at y 100 lands at 500.
        p[i] = {q[i].x, h - q[i].y};
    }
    // Upload even when fully transparent, so the texture never falls behind.
    Entry* e = textureFor(renderer, buffer);
    if (!e) return false;
    if (c.a == 0) return true;
    SDL_SetTextureScaleMode(e->texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);

    if (axisAligned(p)) {
        // Unmirrored, corner 3 lies to the right of corner 0, and corner 1 above it with the
        // smaller y. The target rectangle takes the least corner and absolute sizes, so mirroring
        // survives only in these flags.
        int flip = SDL_FLIP_NONE;
        if (p[3].x < p[0].x) flip ^= SDL_FLIP_HORIZONTAL;
        if (p[1].y > p[0].y) flip ^= SDL_FLIP_VERTICAL;
        SDL_FRect dst{std::min(p[0].x, p[3].x), std::min(p[0].y, p[1].y), std::abs(p[3].x - p[0].x), std::abs(p[1].y - p[0].y)};
        // A rectangle without area counts as drawn: nothing went wrong, there is just nothing to
        // see.
        if (!(dst.w > 0 && dst.h > 0)) return true;
        SDL_SetTextureColorMod(e->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(e->texture, c.a);
        SDL_RenderCopyExF(renderer, e->texture, nullptr, &dst, 0, nullptr, SDL_RendererFlip(flip));
        return true;
    }
    // The buffer's first row is the top of the picture, so the upper corners 1 and 2 take texture
    // y 0.
    const SDL_FPoint tc[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {p[i], c, tc[i]};
    // Both triangles share the diagonal from corner 0 to corner 2.
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    // Here the vertices carry the tint, so a tint left on the texture by an earlier rectangle copy
    // is set back to white.
    SDL_SetTextureColorMod(e->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(e->texture, 255);
    SDL_RenderGeometry(renderer, e->texture, v, 4, idx, 6);
    return true;
}

bool RawImageTextures::draw(RenderBackend& backend, const RawImage& image, const UiPlacement& place) {
    if (!image.buffer) return false;
    Rect r = image.pictureRect(place.rect);
    if (!(r.width > 0 && r.height > 0)) return false;
    const Affine2& m = place.toScreen;
    // Each corner is transformed on its own, so a turned or mirrored placement keeps its shape.
    // The order is the one drawBuffer expects.
    Quad q{m.apply({r.x, r.y}), m.apply({r.x, r.y + r.height}), m.apply({r.x + r.width, r.y + r.height}), m.apply({r.x + r.width, r.y})};
    // Painted pages are seen pixel for pixel when zoomed in: no smearing of the outline.
    return drawBuffer(backend, image.buffer, q, image.color, false);
}

void RawImageTextures::drawOverlays(RenderBackend& backend, const Camera& camera) {
    Rect px = camera.pixelRect();
    if (!(px.width > 0 && px.height > 0)) return;
    Quad q{Vec2{px.x, px.y}, Vec2{px.x, px.y + px.height}, Vec2{px.x + px.width, px.y + px.height}, Vec2{px.x + px.width, px.y}};
    for (auto* overlay : camera.gameObject().getComponents<CameraOverlay>()) {
        if (!overlay->isActiveAndEnabled()) continue;
        float mix = overlay->overlayMix();
        // A mix of zero, below zero or NaN skips the overlay; above 1 it is capped. It serves as
        // the alpha of a white tint, so the overlay's colours stay as they are.
        if (!(mix > 0)) continue;
        drawBuffer(backend, overlay->overlay(), q, Color{1, 1, 1, std::min(mix, 1.0f)}, true);
    }
}

}  // namespace engine
