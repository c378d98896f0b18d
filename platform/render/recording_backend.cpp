/*
 * Keeps a list of the draw calls of a frame instead of drawing them, so the frame can be
 * questioned afterwards. Each draw copies its arguments and the clip in force into a DrawCall;
 * beginFrame empties the list, so a frame's calls stay readable after endFrame. Pictures, text and
 * pixel textures share one list, where an id is the index plus one. Releasing a texture only marks
 * it, so the other ids keep their meaning.
 */
#include "platform/render/recording_backend.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/assets.h"

namespace engine {

namespace {

// Twice the signed area of the triangle a, b, p; the sign tells which side of the line a-b the
// point is on. With a (0,0), b (1,0) and p (0,1) it is 1.
float cross(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Inside a convex polygon of either winding, edges included; nothing for a flat one.
bool insideConvex(const Vec2* corners, int n, Vec2 p) {
    // A point inside lies on the same side of every edge, so seeing both signs means outside.
    // Values within 1e-4 of zero count as on the edge and set neither flag.
    bool anyPositive = false, anyNegative = false;
    float area = 0;
    for (int i = 0; i < n; ++i) {
        Vec2 a = corners[i], b = corners[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
        float c = cross(a, b, p);
        if (c > 1e-4f) anyPositive = true;
        if (c < -1e-4f) anyNegative = true;
    }
    // The area (twice it, by the shoelace sum) is tested because a flat polygon could give no sign
    // at all and seem to hold the point. A NaN corner makes this comparison false, so it covers
    // nothing.
    return std::abs(area) > 1e-6f && !(anyPositive && anyNegative);
}

// Makes width and height non-negative: x 10 with width -4 becomes x 6 with width 4. A rectangle
// with a side that is not finite becomes a default one.
Rect normalised(const Rect& r) {
    float x0 = std::min(r.x, r.x + r.width), x1 = std::max(r.x, r.x + r.width);
    float y0 = std::min(r.y, r.y + r.height), y1 = std::max(r.y, r.y + r.height);
    if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// The sign is dropped and the result is at least 1: -20.4 gives 20, and 0.3 gives 1.
int wholePixels(float v) {
    v = std::abs(v);
    if (!std::isfinite(v)) return 1;
    return std::max(1, int(std::min(std::lround(v), 1L << 20)));
}

size_t codePoints(std::string_view s) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
    // once.
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++n;
    return n;
}

// Lines of text as the fixed-advance measure breaks them.
std::vector<size_t> lineLengths(std::string_view text, float advance, int wrapWidth) {
    // Lengths are in code points, one entry a line. Empty text still gives one line of 0, and a
    // newline at the end adds another, so the result is never empty.
    std::vector<size_t> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view paragraph = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        size_t line = 0;
        size_t at = 0;
        while (at < paragraph.size()) {
            size_t space = paragraph.find(' ', at);
            std::string_view word = paragraph.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
            size_t grown = line == 0 ? codePoints(word) : line + 1 + codePoints(word);
            // Words are added while they fit: "aa bb cc" at advance 8 and wrap 40 gives 5 (exactly
            // 40 wide) and then 2. A word too long for a line by itself stays whole, since line is
            // 0 there, and the space at a break is not counted.
            if (wrapWidth > 0 && line > 0 && float(grown) * advance > float(wrapWidth)) {
                lines.push_back(line);
                line = codePoints(word);
            } else {
                line = grown;
            }
            if (space == std::string_view::npos) break;
            at = space + 1;
        }
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

bool RecordingBackend::DrawCall::covers(Vec2 p) const {
    // Only shape and clip are looked at, not colour, so a fully transparent draw covers its points
    // as well.
    if (clip && !clip->contains(p)) return false;
    switch (kind) {
        case Kind::Clear:
        case Kind::SolidQuad:
        case Kind::TexturedQuad: return insideConvex(corners.data(), 4, p);
        case Kind::Triangles:
            // Vertices are taken three at a time; one or two left over at the end are ignored.
            for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
                const Vec2 t[3] = {vertices[i].position, vertices[i + 1].position, vertices[i + 2].position};
                if (insideConvex(t, 3, p)) return true;
            }
            return false;
    }
    return false;
}

void RecordingBackend::beginFrame() {
    calls_.clear();
    clips_.clear();
}

void RecordingBackend::endFrame() {
    // Counted before the clear, so pushes without a matching pop can still be seen after the
    // frame.
    clipsLeftOpen_ = int(clips_.size());
    clips_.clear();
    ++frames_;
}

void RecordingBackend::clear(const Rect& area, Color color) {
    DrawCall c;
    c.kind = DrawCall::Kind::Clear;
    Rect r = normalised(area);
    c.corners = {Vec2{r.x, r.y}, Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y + r.height}, Vec2{r.x + r.width, r.y}};
    c.color = {color.r, color.g, color.b, 1};  // the screen has no transparency
    // The top of the stack is already cut to the clips around it, so a copy of it alone is enough,
    // and later pushes and pops do not change this call.
    if (!clips_.empty()) c.clip = clips_.back();
    calls_.push_back(std::move(c));
}

void RecordingBackend::drawSolidQuad(const Quad& corners, Color color) {
    DrawCall c;
    c.kind = DrawCall::Kind::SolidQuad;
    c.corners = corners;
    c.color = color;
    if (!clips_.empty()) c.clip = clips_.back();
    calls_.push_back(std::move(c));
}

void RecordingBackend::drawTexturedQuad(TextureId texture, const Quad& corners, const UvRect& uv, Color tint) {
    DrawCall c;
    c.kind = DrawCall::Kind::TexturedQuad;
    c.corners = corners;
    c.texture = texture;
    c.uv = uv;
    c.color = tint;
    if (!clips_.empty()) c.clip = clips_.back();
    calls_.push_back(std::move(c));
}

void RecordingBackend::drawTriangles(TextureId texture, std::span<const RenderVertex> vertices, Color tint) {
    DrawCall c;
    c.kind = DrawCall::Kind::Triangles;
    // Copied, because a span does not own its vertices and the call is examined later.
    c.vertices.assign(vertices.begin(), vertices.end());
    c.texture = texture;
    c.color = tint;
    if (!clips_.empty()) c.clip = clips_.back();
    calls_.push_back(std::move(c));
}

void RecordingBackend::pushClip(const Rect& screen) {
    Rect r = normalised(screen);
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        float x1 = std::min(r.x + r.width, o.x + o.width), y1 = std::min(r.y + r.height, o.y + o.height);
        // Nested clips only shrink: {80,80,50,50} inside {0,0,100,100} becomes {80,80,20,20}.
        // Clips that do not meet get a size of 0 rather than a negative one.
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(r);
}

void RecordingBackend::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

TextureId RecordingBackend::add(Texture t) {
    textures_.push_back(std::move(t));
    // Taken after the push, so the first id is 1 and 0 is left to mean no texture.
    return TextureId(textures_.size());
}

TextureRef RecordingBackend::picture(const Sprite& sprite, Vec2 drawnSize) {
    ++pictureRequests_;
    const std::string& name = sprite.file.empty() ? sprite.fullPath : sprite.file;
    if (missingPictures.count(name)) return {};
    // Sizes are rounded before the lookup, so 99.6 and 100.4 share the 100 pixel texture, while
    // another whole size gets its own.
    auto key = std::make_tuple(name, wholePixels(drawnSize.x), wholePixels(drawnSize.y));
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        Texture t;
        t.source = Texture::Source::Picture;
        t.name = name;
        t.width = std::get<1>(key);
        t.height = std::get<2>(key);
        it = pictures_.emplace(key, add(std::move(t))).first;
    }
    const Texture& t = textures_[it->second - 1];
    return {it->second, t.width, t.height};
}

TextureRef RecordingBackend::text(const TextStyle& style, std::string_view utf8) {
    if (utf8.empty()) return {};
    const int px = std::max(1, style.pixelSize);
    // Every code point is taken as half the pixel size wide, so layout does not depend on a font:
    // "hello" at 20 pixels is 50 wide and 20 high.
    const float advance = float(px) / 2;
    // The separator keeps neighbouring fields from running together, so sizes 1 and 23 differ from
    // 12 and 3.
    std::string key = style.font + "\x1f" + std::to_string(px) + "\x1f" + std::to_string(style.wrapWidth) + "\x1f" +
                      std::to_string(int(style.align)) + "\x1f" + std::string(utf8);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        auto lines = lineLengths(utf8, advance, style.wrapWidth);
        size_t longest = *std::max_element(lines.begin(), lines.end());
        Texture t;
        t.source = Texture::Source::Text;
        t.name = std::string(utf8);
        t.style = style;
        t.width = std::max(1, int(std::ceil(float(longest) * advance)));
        t.height = int(lines.size()) * px;
        it = texts_.emplace(std::move(key), add(std::move(t))).first;
    }
    const Texture& t = textures_[it->second - 1];
    return {it->second, t.width, t.height};
}

TextureRef RecordingBackend::createTexture(const PixelView& pixels, TextureFilter filter, std::string* error) {
    if (!pixels.rgba || pixels.width <= 0 || pixels.height <= 0 || pixels.stride < size_t(pixels.width) * 4) {
        if (error) *error = "no pixels";
        return {};
    }
    Texture t;
    t.source = Texture::Source::Pixels;
    t.filter = filter;
    t.width = pixels.width;
    t.height = pixels.height;
    t.rgba.resize(size_t(pixels.width) * size_t(pixels.height) * 4);
    // Rows are packed without the source's padding; updateTexture counts on this when it works out
    // offsets.
    for (int y = 0; y < pixels.height; ++y)
        std::copy_n(pixels.rgba + size_t(y) * pixels.stride, size_t(pixels.width) * 4,
                    t.rgba.data() + size_t(y) * size_t(pixels.width) * 4);
    TextureId id = add(std::move(t));
    uploads_.push_back({id, 0, 0, pixels.width, pixels.height});
    return {id, pixels.width, pixels.height};
}

// Null for an unknown id, a picture or text texture, or one already released. Updating and
// releasing both pass through this check, so a second release does nothing.
const RecordingBackend::Texture* RecordingBackend::pixelTexture(TextureId id, std::string* error) const {
    const Texture* t = texture(id);
    if (!t || t->source != Texture::Source::Pixels || t->released) {
        if (error) *error = "texture " + std::to_string(id) + " is not a live pixel texture";
        return nullptr;
    }
    return t;
}

bool RecordingBackend::updateTexture(TextureId id, int x, int y, const PixelView& pixels, std::string* error) {
    const Texture* found = pixelTexture(id, error);
    if (!found) return false;
    Texture& t = textures_[id - 1];
    // The whole area must fit or nothing is written: 4 pixels at x 6 in a texture 8 wide end at 10
    // and are refused.
    if (!pixels.rgba || x < 0 || y < 0 || pixels.width <= 0 || pixels.height <= 0 || x + pixels.width > t.width ||
        y + pixels.height > t.height || pixels.stride < size_t(pixels.width) * 4) {
        if (error) *error = "the area does not fit the texture";
        return false;
    }
    // The target offset uses the texture's own width: x 2, y 1 in a texture 8 wide starts at byte
    // (8 + 2) * 4 = 40.
    for (int row = 0; row < pixels.height; ++row)
        std::copy_n(pixels.rgba + size_t(row) * pixels.stride, size_t(pixels.width) * 4,
                    t.rgba.data() + (size_t(y + row) * size_t(t.width) + size_t(x)) * 4);
    uploads_.push_back({id, x, y, pixels.width, pixels.height});
    return true;
}

void RecordingBackend::releaseTexture(TextureId id) {
    if (pixelTexture(id, nullptr)) textures_[id - 1].released = true;
}

bool RecordingBackend::readPixels(image::PngImage&, std::string* error) {
    if (error) *error = "a recording keeps no pixels";
    return false;
}

const RecordingBackend::DrawCall* RecordingBackend::topAt(Vec2 p) const {
    // Walked from the last call back, so the draw on top at the point is found first. The pointer
    // is into calls_ and does not outlast the next beginFrame.
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->covers(p)) return &*it;
    return nullptr;
}

const RecordingBackend::Texture* RecordingBackend::texture(TextureId id) const {
    if (id == 0 || id > textures_.size()) return nullptr;
    return &textures_[id - 1];
}

size_t RecordingBackend::livePixelTextures() const {
    return size_t(std::count_if(textures_.begin(), textures_.end(),
                                [](const Texture& t) { return t.source == Texture::Source::Pixels && !t.released; }));
}

}  // namespace engine
