/*
 * Turns CPU pixel buffers into textured quads on a back end. Interface images and camera overlays
 * both work out four corners and pass them to drawBuffer, which drops textures of dead buffers,
 * brings this buffer's texture up to date through textureFor and then draws. Entries are keyed by
 * address but hold the buffer weakly, so the cache never keeps a buffer alive.
 */
#include "platform/render/raw_image_draw.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"

namespace engine {

namespace {

bool finitePoint(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

RawImageTextures::~RawImageTextures() {
    for (auto& [key, e] : entries_) backend_.releaseTexture(e.texture);
}

void RawImageTextures::dropExpired() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.buffer.expired()) {
            // The id lives in the entry, so the texture is released before the erase.
            backend_.releaseTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

RawImageTextures::Entry* RawImageTextures::textureFor(const std::shared_ptr<PixelBuffer>& buffer, TextureFilter filter) {
    PixelBuffer& b = *buffer;
    // The uploads below read rows straight from rgba, so its length must match the size exactly:
    // 2x2 needs 16 bytes. Widening to size_t first keeps large products from overflowing int.
    if (b.width <= 0 || b.height <= 0 || b.rgba.size() != size_t(b.width) * size_t(b.height) * 4) {
        error_ = "pixel buffer " + std::to_string(b.width) + "x" + std::to_string(b.height) + " does not hold its pixels";
        return nullptr;
    }
    auto it = entries_.find(&b);
    // The same address may be a newer buffer after the old one went; a new
    // size or sampling needs a new texture.
    if (it != entries_.end() && (it->second.buffer.lock() != buffer || it->second.width != b.width || it->second.height != b.height ||
                                 it->second.filter != filter)) {
        backend_.releaseTexture(it->second.texture);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        std::string why;
        TextureRef t = backend_.createTexture(PixelView{b.rgba.data(), b.width, b.height, b.stride()}, filter, &why);
        if (!t) {
            error_ = "cannot make a " + std::to_string(b.width) + "x" + std::to_string(b.height) + " texture: " + why;
            return nullptr;
        }
        uploadedBytes_ += uint64_t(b.width) * uint64_t(b.height) * 4;
        Entry e;
        e.buffer = buffer;
        e.texture = t.id;
        e.width = b.width;
        e.height = b.height;
        e.filter = filter;
        // The texture now holds this version, so the next call asks only for what changed after
        // it.
        e.version = b.version;
        b.clearDirty();
        return &entries_.emplace(&b, e).first->second;
    }
    Entry& e = it->second;
    PixelRect send = b.changedSince(e.version);
    if (!send.empty()) {
        std::string why;
        // The view starts at the changed rectangle's first pixel but keeps the whole buffer's
        // stride, so each row steps over the pixels outside it.
        if (!backend_.updateTexture(e.texture, send.x, send.y, PixelView{b.pixel(send.x, send.y), send.w, send.h, b.stride()}, &why)) {
            error_ = "cannot update a texture: " + why;
            // The entry's version and the dirty mark are left alone, so the next draw tries the
            // same change again.
            return nullptr;
        }
        uploadedBytes_ += uint64_t(send.w) * uint64_t(send.h) * 4;
    }
    e.version = b.version;
    b.clearDirty();
    return &e;
}

bool RawImageTextures::drawBuffer(const std::shared_ptr<PixelBuffer>& buffer, const Quad& q, Color tint, TextureFilter filter) {
    if (!buffer) return false;
    dropExpired();
    for (const Vec2& p : q)
        if (!finitePoint(p)) return false;
    // Upload even when fully transparent, so the texture never falls behind.
    Entry* e = textureFor(buffer, filter);
    if (!e) return false;
    // Written as a negation so that a NaN alpha counts as transparent too.
    if (!(tint.a > 0)) return true;
    backend_.drawTexturedQuad(e->texture, q, UvRect{}, tint);
    return true;
}

bool RawImageTextures::draw(const RawImage& image, const UiPlacement& place) {
    if (!image.buffer) return false;
    Rect r = image.pictureRect(place.rect);
    if (!(r.width > 0 && r.height > 0)) return false;
    const Affine2& m = place.toScreen;
    // Each corner is transformed by itself, so a rotated placement gives a rotated quad.
    Quad q{m.apply({r.x, r.y}), m.apply({r.x, r.y + r.height}), m.apply({r.x + r.width, r.y + r.height}), m.apply({r.x + r.width, r.y})};
    // Painted pages are seen pixel for pixel when zoomed in: no smearing of the outline.
    return drawBuffer(image.buffer, q, image.color, TextureFilter::Nearest);
}

void RawImageTextures::drawOverlays(const Camera& camera) {
    Rect px = camera.pixelRect();
    if (!(px.width > 0 && px.height > 0)) return;
    Quad q{Vec2{px.x, px.y}, Vec2{px.x, px.y + px.height}, Vec2{px.x + px.width, px.y + px.height}, Vec2{px.x + px.width, px.y}};
    for (auto* overlay : camera.gameObject().getComponents<CameraOverlay>()) {
        if (!overlay->isActiveAndEnabled()) continue;
        float mix = overlay->overlayMix();
        if (!(mix > 0)) continue;
        // The result is ignored so that one overlay that fails does not stop the rest. A mix of
        // 1.5 draws as 1.
        drawBuffer(overlay->overlay(), q, Color{1, 1, 1, std::min(mix, 1.0f)}, TextureFilter::Linear);
    }
}

}  // namespace engine
