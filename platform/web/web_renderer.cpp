/*
 * Turns the drawer's calls into calls on the page and keeps account of which texture numbers are
 * in use. Pictures and texts are answered from caches and rendered only on a miss, while
 * createTexture gives out textures that stay until the caller releases them. All of them take
 * their numbers from newId, and slots_[id - 1] describes number id; textured drawing checks that
 * slot first and draws nothing for a number that is not live. endFrame advances the frame count by
 * which both caches age, and at intervals frees what has gone unused.
 */
#include "platform/web/web_renderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/log/log.h"
#include "platform/scene/assets.h"
#include "platform/web/web_js.h"

namespace engine {

namespace {

constexpr int kMaxFontPixels = 512;

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Accepts 1 to 64 letters, digits, hyphens or underscores. The cast matters because isalnum is
// undefined for negative char values.
bool plainFontName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char ch : name)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_')) return false;
    return true;
}

}  // namespace

WebRenderer::WebRenderer(Log* log) : log_(log) {
    maxTextureSide_ = std::max(256, web_max_texture_side());
    // A canvas reporting 0 counts as 1 pixel, so width() and height() stay positive.
    width_ = std::max(1, web_canvas_width());
    height_ = std::max(1, web_canvas_height());
}

WebRenderer::~WebRenderer() {
    // Covers the caller's pixel textures as well as the cached ones, so no id may be used after
    // the renderer is gone.
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].live) web_release_texture(TextureId(i + 1));
}

void WebRenderer::warnOnce(const std::string& key, const std::string& message) {
    // The key is remembered for the renderer's lifetime, so a fault that recurs each frame is
    // logged once.
    if (!warned_.insert(key).second) return;
    if (log_) log_->error(message);
}

// Reuses the most recently freed number, else grows slots_. The first number is 1, which leaves 0
// free to mean no texture. The slot is live before the page has made anything, so a caller whose
// page call fails must reset the slot and return the number itself.
TextureId WebRenderer::newId(int width, int height, bool pixels) {
    TextureId id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        slots_.push_back({});
        id = TextureId(slots_.size());
    }
    slots_[id - 1] = Slot{width, height, pixels, true};
    return id;
}

void WebRenderer::dropId(TextureId id) {
    // The live test makes a second drop harmless; without it the number would enter freeIds_ twice
    // and be given to two textures.
    if (id == 0 || id > slots_.size() || !slots_[id - 1].live) return;
    web_release_texture(id);
    slots_[id - 1] = Slot{};
    freeIds_.push_back(id);
}

// ---- frame ---------------------------------------------------------------

void WebRenderer::beginFrame() {
    web_begin_frame();
    // Read again each frame, so a resized canvas takes effect at the next beginFrame.
    width_ = std::max(1, web_canvas_width());
    height_ = std::max(1, web_canvas_height());
}

void WebRenderer::endFrame() {
    web_end_frame();
    ++frame_;
    if (frame_ % kEvictEvery == 0) evictUnused();
}

void WebRenderer::evictUnused() {
    // A text cached as a failure has id 0, which dropId ignores.
    texts_.evict(frame_, kTextKeepFrames, [&](TextureRef& ref) { dropId(ref.id); });
    // Only rasters age out. The entries in pictures_ stay, and with them the failed flag.
    for (auto& [file, entry] : pictures_)
        entry.rasters.all().evict(frame_, kPictureKeepFrames, [&](PictureRasters::Raster& r) { dropId(r.ref.id); });
}

// ---- drawing -------------------------------------------------------------

void WebRenderer::clear(const Rect& area, Color c) {
    // Written as a negated test so that NaN sizes are refused too.
    if (!(area.width > 0 && area.height > 0)) return;
    web_clear(area.x, area.y, area.width, area.height, c.r, c.g, c.b);
}

void WebRenderer::drawSolidQuad(const Quad& q, Color c) {
    if (!(c.a > 0)) return;
    float p[8];
    for (int i = 0; i < 4; ++i) {
        // One corner that is not finite drops the whole quad before anything reaches the page.
        if (!finite(q[size_t(i)])) return;
        p[2 * i] = q[size_t(i)].x;
        p[2 * i + 1] = q[size_t(i)].y;
    }
    const float uv[4] = {0, 0, 1, 1};
    // Texture 0 stands for plain colour.
    web_quad(0, p, uv, c.r, c.g, c.b, c.a);
}

void WebRenderer::drawTexturedQuad(TextureId id, const Quad& q, const UvRect& uv, Color c) {
    if (!(c.a > 0) || id == 0 || id > slots_.size() || !slots_[id - 1].live) return;
    float p[8];
    for (int i = 0; i < 4; ++i) {
        if (!finite(q[size_t(i)])) return;
        p[2 * i] = q[size_t(i)].x;
        p[2 * i + 1] = q[size_t(i)].y;
    }
    const float u[4] = {uv.u0, uv.v0, uv.u1, uv.v1};
    web_quad(id, p, u, c.r, c.g, c.b, c.a);
}

void WebRenderer::drawTriangles(TextureId id, std::span<const RenderVertex> v, Color c) {
    if (!(c.a > 0) || v.size() < 3) return;
    // Unlike drawTexturedQuad, id 0 is allowed here and draws untextured triangles.
    if (id != 0 && (id > slots_.size() || !slots_[id - 1].live)) return;
    std::vector<float> xyuv;
    // Rounds down to whole triangles, four floats a vertex: 8 vertices give 8 / 3 * 3 = 6, so 24
    // floats.
    xyuv.reserve(v.size() / 3 * 3 * 4);
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        // Only the triangle with the bad vertex is left out; the others are still drawn.
        if (!finite(v[i].position) || !finite(v[i + 1].position) || !finite(v[i + 2].position)) continue;
        for (size_t k = i; k < i + 3; ++k) xyuv.insert(xyuv.end(), {v[k].position.x, v[k].position.y, v[k].uv.x, v[k].uv.y});
    }
    if (!xyuv.empty()) web_triangles(id, xyuv.data(), int(xyuv.size() / 4), c.r, c.g, c.b, c.a);
}

void WebRenderer::pushClip(const Rect& r) { web_push_clip(r.x, r.y, r.width, r.height); }
void WebRenderer::popClip() { web_pop_clip(); }

// ---- pictures and text ---------------------------------------------------

TextureRef WebRenderer::picture(const Sprite& sprite, Vec2 drawnSize) {
    PictureEntry& entry = pictures_[sprite.fullPath];
    // A failure is final for this path: the page is not asked again.
    if (entry.failed) return {};
    Vec2 native{float(sprite.width), float(sprite.height)};
    // Without a known size the drawn size stands in, at least 1 a side, so the scales are never
    // worked out from a zero native size.
    if (!(native.x > 0 && native.y > 0)) native = {std::max(1.0f, std::abs(drawnSize.x)), std::max(1.0f, std::abs(drawnSize.y))};
    const Vec2 scale = drawnScales(native, drawnSize);
    // A raster already made that serves this scale is reused, so a picture changing size need not
    // be rasterised every frame.
    if (const TextureRef* near = entry.rasters.nearestServing(scale, frame_)) return *near;
    int rw = 0, rh = 0;
    rasterSize(native, scale, maxTextureSide_, rw, rh);
    TextureId id = newId(rw, rh, false);
    ++pictureLoads_;
    if (!web_picture(id, sprite.fullPath.c_str(), rw, rh)) {
        // The page made no texture, so the number goes back directly; dropId would ask the page to
        // release it.
        slots_[id - 1] = Slot{};
        freeIds_.push_back(id);
        entry.failed = true;
        const std::string& name = sprite.file.empty() ? sprite.fullPath : sprite.file;
        warnOnce("picture:" + sprite.fullPath,
                 "cannot draw picture " + name + ": the browser could not decode it (a magenta placeholder is drawn)");
        return {};
    }
    return entry.rasters.add({id, rw, rh}, scale, frame_);
}

TextureRef WebRenderer::text(const TextStyle& style, std::string_view utf8) {
    if (utf8.empty()) return {};
    const int px = std::clamp(style.pixelSize, 1, kMaxFontPixels);
    const int wrap = std::max(0, style.wrapWidth);
    std::string font = style.font;
    auto known = fonts_.find(font);
    // The page is asked once per font name, and names that are not plain never reach it. The
    // answer is kept either way.
    if (known == fonts_.end()) known = fonts_.emplace(font, plainFontName(font) && web_font_known(font.c_str())).first;
    if (!known->second) {
        warnOnce("font:" + font, "font \"" + font + "\" is not among the page's web fonts; drawing with DejaVuSans");
        font = "DejaVuSans";
    }
    // Built after the fallback and the clamping, so styles that end up drawing the same share one
    // texture.
    std::string key = textCacheKey(font, px, wrap, style.align, utf8);
    if (const TextureRef* known = texts_.find(key, frame_)) return *known;
    TextureRef ref;
    std::string s(utf8);
    // The size is unknown until the page has laid the text out; the slot gets it below.
    TextureId id = newId(0, 0, false);
    int size[2] = {0, 0};
    ++textRenders_;
    if (web_text(id, font.c_str(), px, wrap, int(style.align), s.c_str(), size) && size[0] > 0 && size[1] > 0) {
        slots_[id - 1].width = size[0];
        slots_[id - 1].height = size[1];
        ref = {id, size[0], size[1]};
    } else {
        slots_[id - 1] = Slot{};
        freeIds_.push_back(id);
    }
    // A failed render is cached as an empty ref, so the same text is not tried again each frame,
    // only after the entry has aged out.
    return texts_.insert(std::move(key), ref, frame_);
}

// ---- pixel textures ------------------------------------------------------

namespace {

// Checks the caller's pixels before the page reads them through a bare pointer. A stride may
// exceed the row but not fall short: 100 pixels need at least 400 bytes.
bool usablePixels(const PixelView& p, int maxSide, std::string* error) {
    if (!p.rgba || p.width <= 0 || p.height <= 0 || p.stride < size_t(p.width) * 4) {
        if (error) *error = "no pixels, or rows shorter than the width";
        return false;
    }
    if (p.width > maxSide || p.height > maxSide) {
        if (error)
            *error = std::to_string(p.width) + "x" + std::to_string(p.height) + " is larger than the browser's textures (" +
                     std::to_string(maxSide) + ")";
        return false;
    }
    return true;
}

}  // namespace

TextureRef WebRenderer::createTexture(const PixelView& p, TextureFilter filter, std::string* error) {
    if (!usablePixels(p, maxTextureSide_, error)) return {};
    // Marked as pixels, which is what lets updateTexture and releaseTexture accept this number
    // later.
    TextureId id = newId(p.width, p.height, true);
    if (!web_create_texture(id, p.rgba, p.width, p.height, int(p.stride), filter == TextureFilter::Nearest)) {
        slots_[id - 1] = Slot{};
        freeIds_.push_back(id);
        if (error) *error = "the browser could not make the texture";
        return {};
    }
    return {id, p.width, p.height};
}

// Keeps callers away from cached picture and text textures: those are live but not marked as
// pixels, and changing or releasing one would spoil a cache entry still in use.
bool WebRenderer::pixelTexture(TextureId id, std::string* error) const {
    if (id == 0 || id > slots_.size() || !slots_[id - 1].live || !slots_[id - 1].pixels) {
        if (error) *error = "not a texture of pixels";
        return false;
    }
    return true;
}

bool WebRenderer::updateTexture(TextureId id, int x, int y, const PixelView& p, std::string* error) {
    if (!pixelTexture(id, error) || !usablePixels(p, maxTextureSide_, error)) return false;
    const Slot& s = slots_[id - 1];
    // The patch must lie wholly inside; it is refused, not clipped.
    if (x < 0 || y < 0 || x + p.width > s.width || y + p.height > s.height) {
        if (error) *error = "the area does not fit inside the texture";
        return false;
    }
    if (!web_update_texture(id, x, y, p.rgba, p.width, p.height, int(p.stride))) {
        if (error) *error = "the browser could not change the texture";
        return false;
    }
    return true;
}

void WebRenderer::releaseTexture(TextureId id) {
    // An id that is 0, already released or owned by a cache is ignored without an error.
    if (pixelTexture(id, nullptr)) dropId(id);
}

bool WebRenderer::readPixels(image::PngImage& out, std::string* error) {
    // Uses the size taken at the last beginFrame, or at construction before the first one.
    out.width = width_;
    out.height = height_;
    out.rgba.assign(size_t(width_) * size_t(height_) * 4, 0);
    if (!web_read_pixels(out.rgba.data(), width_, height_)) {
        if (error) *error = "the canvas cannot be read back";
        out = {};
        return false;
    }
    return true;
}

WebRenderer::Stats WebRenderer::stats() const {
    Stats s;
    for (auto& [file, entry] : pictures_) s.pictures += entry.rasters.size();
    s.texts = texts_.size();
    // Counts attempts, failed ones included, since picture() and text() raise these before calling
    // the page.
    s.pictureLoads = pictureLoads_;
    s.textRenders = textRenders_;
    return s;
}

}  // namespace engine
