/*
 * Turns the render front end's calls into calls on the page, which does the drawing and keeps the
 * textures. Quads and triangles are flattened into plain float arrays, and invisible or non-finite
 * shapes are dropped before they cross over. The canvas size is read in the constructor and again
 * in beginFrame(), and readPixels() relies on that stored size. Failures come back as false, with
 * a reason where the caller gave room for one.
 */
#include "platform/web/web_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/web/web_js.h"

namespace engine {

namespace {

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

WebRenderer::WebRenderer() {
    maxTextureSide_ = std::max(256, web_max_texture_side());
    width_ = std::max(1, web_canvas_width());
    height_ = std::max(1, web_canvas_height());
}

// ---- frame ---------------------------------------------------------------

void WebRenderer::beginFrame() {
    web_begin_frame();
    // Read once a frame, so width() and height() hold still until the next beginFrame(); a canvas
    // of size 0 counts as 1.
    width_ = std::max(1, web_canvas_width());
    height_ = std::max(1, web_canvas_height());
}

void WebRenderer::endFrame() { web_end_frame(); }

bool WebRenderer::readPixels(image::PngImage& out, std::string* error) {
    out.width = width_;
    out.height = height_;
    // The page writes straight into this memory, so it must already hold width * height * 4 bytes.
    out.rgba.assign(size_t(width_) * size_t(height_) * 4, 0);
    if (!web_read_pixels(out.rgba.data(), width_, height_)) {
        if (error) *error = "the canvas cannot be read back";
        // A failed read leaves an empty image, not a black one of the right size.
        out = {};
        return false;
    }
    return true;
}

// ---- drawing -------------------------------------------------------------

void WebRenderer::clear(const Rect& area, Color c) {
    // Written as a negated test so that a NaN side is turned away too.
    if (!(area.width > 0 && area.height > 0)) return;
    web_clear(area.x, area.y, area.width, area.height, c.r, c.g, c.b);
}

void WebRenderer::drawSolidQuad(const Quad& q, Color c) {
    if (!(c.a > 0)) return;
    float p[8];
    for (int i = 0; i < 4; ++i) {
        // One bad corner drops the whole quad, before anything is sent.
        if (!finite(q[size_t(i)])) return;
        p[2 * i] = q[size_t(i)].x;
        p[2 * i + 1] = q[size_t(i)].y;
    }
    const float uv[4] = {0, 0, 1, 1};
    // Texture 0 means plain colour, here and in drawTriangles(), so the uv values are just filler.
    web_quad(0, p, uv, c.r, c.g, c.b, c.a);
}

void WebRenderer::drawTexturedQuad(const TextureInfo& texture, const Quad& q, const UvRect& uv, Color c) {
    if (!(c.a > 0)) return;
    float p[8];
    for (int i = 0; i < 4; ++i) {
        if (!finite(q[size_t(i)])) return;
        p[2 * i] = q[size_t(i)].x;
        p[2 * i + 1] = q[size_t(i)].y;
    }
    const float u[4] = {uv.u0, uv.v0, uv.u1, uv.v1};
    web_quad(texture.id, p, u, c.r, c.g, c.b, c.a);
}

void WebRenderer::drawTriangles(const TextureInfo* texture, std::span<const RenderVertex> v, Color c) {
    if (!(c.a > 0) || v.size() < 3) return;
    std::vector<float> xyuv;
    // Rounded down to whole triangles: 7 vertices give 7 / 3 * 3 = 6, so room for 24 floats, and
    // the loop ignores the seventh.
    xyuv.reserve(v.size() / 3 * 3 * 4);
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        // Skips this triangle alone; the others in the batch are still drawn.
        if (!finite(v[i].position) || !finite(v[i + 1].position) || !finite(v[i + 2].position)) continue;
        for (size_t k = i; k < i + 3; ++k) xyuv.insert(xyuv.end(), {v[k].position.x, v[k].position.y, v[k].uv.x, v[k].uv.y});
    }
    // The page wants a count of vertices, at four floats apiece: 24 floats are 6 vertices.
    if (!xyuv.empty()) web_triangles(texture ? texture->id : 0, xyuv.data(), int(xyuv.size() / 4), c.r, c.g, c.b, c.a);
}

void WebRenderer::pushClip(const Rect& r) { web_push_clip(r.x, r.y, r.width, r.height); }
void WebRenderer::popClip() { web_pop_clip(); }

// ---- textures ------------------------------------------------------------

bool WebRenderer::rasterisePicture(TextureId id, const PictureJob& job, int& width, int& height, std::string& why) {
    if (!web_picture(id, job.path.c_str(), job.width, job.height)) {
        why = "the browser could not decode it";
        return false;
    }
    // The raster is reported at exactly the size the job asked for.
    width = job.width;
    height = job.height;
    return true;
}

// The browser draws the letters of a font it could not load in one of its own.
bool WebRenderer::hasFont(const std::string& name, std::string&) { return name == kDefaultFont || web_font_known(name.c_str()); }

bool WebRenderer::rasteriseText(TextureId id, const TextJob& job, int& width, int& height) {
    const std::string font(job.font), s(job.utf8);
    int size[2] = {0, 0};
    // A text that comes out with no width or height counts as a failure, and the caller's width
    // and height stay untouched.
    if (!web_text(id, font.c_str(), job.pixelSize, job.wrapWidth, int(job.align), s.c_str(), size) || size[0] <= 0 || size[1] <= 0)
        return false;
    width = size[0];
    height = size[1];
    return true;
}

bool WebRenderer::makeTexture(TextureId id, const PixelView& p, TextureFilter filter, std::string* error) {
    if (!web_create_texture(id, p.rgba, p.width, p.height, int(p.stride), filter == TextureFilter::Nearest)) {
        if (error) *error = "the browser could not make the texture";
        return false;
    }
    return true;
}

bool WebRenderer::updateTexture(TextureId id, int x, int y, const PixelView& p, std::string* error) {
    if (!web_update_texture(id, x, y, p.rgba, p.width, p.height, int(p.stride))) {
        if (error) *error = "the browser could not change the texture";
        return false;
    }
    return true;
}

void WebRenderer::releaseTexture(TextureId id) { web_release_texture(id); }

}  // namespace engine
