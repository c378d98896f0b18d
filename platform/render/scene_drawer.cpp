/*
 * Turns the open scene into back end calls in two passes: the world as seen through the cameras,
 * then the interface over it. The lists are rebuilt on each pass into member buffers whose memory
 * is reused. World sprites are clipped to the camera's viewport, while interface items share a
 * chain of pushed clips that changes only where neighbours differ. Pictures are asked for by their
 * size on screen, and one that cannot be had becomes a magenta shape. drawFrame opens and closes
 * the frame itself; a caller of drawScene must do both around it.
 */
#include "platform/render/scene_drawer.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/raw_image.h"

namespace engine {

namespace {

// Drawn without the graphic's own tint, so a missing picture shows at full strength even under a
// faint colour.
constexpr Color kPlaceholder{1, 0, 1, 1};

float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Corners run from the rectangle's origin up its y side and around, the order in which drawSprite
// also measures its sides.
Quad quadOf(const Affine2& m, const Rect& r) {
    return {m.apply({r.x, r.y}), m.apply({r.x, r.y + r.height}), m.apply({r.x + r.width, r.y + r.height}), m.apply({r.x + r.width, r.y})};
}

// An inactive or dying object hides its whole subtree, while a disabled camera is skipped alone
// and its children are still searched.
void findCameras(const GameObject& o, std::vector<Camera*>& out) {
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    for (auto& c : o.components())
        if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->isActiveAndEnabled()) out.push_back(cam);
    for (auto& child : o.children()) findCameras(*child, out);
}

// When two controls target the same image, the one met later in the walk sets its tint.
void findTints(const GameObject& o, std::unordered_map<const Image*, Color>& out) {
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    for (auto& c : o.components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled())
            if (const Image* target = s->targetGraphic.get()) out[target] = s->tint();
    for (auto& child : o.children()) findTints(*child, out);
}

}  // namespace

std::string visibleText(const std::string& text) {
    // Text without this word cannot hold a link tag, so it is returned without the scan.
    if (text.find("link") == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 7, "</link>") == 0) {
            i += 7;
            continue;
        }
        // The character after the name is checked so that a longer word starting with link stays
        // in the text.
        if (text.compare(i, 5, "<link") == 0 && i + 5 < text.size() && (text[i + 5] == '=' || text[i + 5] == '>' || text[i + 5] == ' ')) {
            size_t end = text.find('>', i);
            // An opening tag that is never closed is kept and shown as ordinary letters.
            if (end != std::string::npos) {
                i = end + 1;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

// Builds a fan around the square's centre: the rim is walked from the start angle through the
// corners the sweep passes to the end angle. From the bottom with amount 0.5, the rim is (0.5, 0),
// (0, 0), (0, 1), (0.5, 1), giving three triangles over the left half.
void radialFillTriangles(float amount, int origin, std::vector<Vec2>& out) {
    out.clear();
    // Written as a negation so that NaN also gives an empty result.
    if (!(amount > 0)) return;
    if (amount >= 1) {
        out = {{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};
        return;
    }
    static const float kStart[4] = {270, 0, 90, 180};  // bottom, right, top, left
    // Wraps out-of-range origins, negative ones included: -1 becomes 3.
    const float start = kStart[((origin % 4) + 4) % 4];
    const float sweep = amount * 360;
    auto boundary = [](float degrees) {
        float r = degrees * 3.14159265358979f / 180.0f;
        float dx = std::cos(r), dy = std::sin(r);
        // Dividing by the larger component pushes the direction out to the square's edge: 45
        // degrees lands on (1, 1). It is never zero for a unit direction.
        float m = std::max(std::abs(dx), std::abs(dy));
        return Vec2{0.5f + 0.5f * dx / m, 0.5f + 0.5f * dy / m};
    };
    // The rim from the start, clockwise: the start point, the corners passed, the end point.
    Vec2 rim[6];
    // Six places are enough: the start, at most four corners and the end.
    int n = 0;
    rim[n++] = boundary(start);
    struct Corner {
        float delta;
        Vec2 at;
    } corners[4];
    int cn = 0;
    static const float kCornerAngle[4] = {45, 135, 225, 315};
    static const Vec2 kCorner[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        // Clockwise degrees from the start to this corner; the added 720 keeps fmod's argument
        // positive, as in 0 - 315 + 720 = 405, which gives 45.
        float delta = std::fmod(start - kCornerAngle[i] + 720.0f, 360.0f);
        // A corner exactly at the start or end is left out, because the boundary point already
        // falls on it and would make an empty triangle.
        if (delta > 0 && delta < sweep) corners[cn++] = {delta, kCorner[i]};
    }
    // The corner table runs counterclockwise from a fixed angle, so the corners must be sorted
    // into the order the sweep meets them.
    for (int i = 1; i < cn; ++i)
        for (int j = i; j > 0 && corners[j - 1].delta > corners[j].delta; --j) std::swap(corners[j - 1], corners[j]);
    for (int i = 0; i < cn; ++i) rim[n++] = corners[i].at;
    rim[n++] = boundary(start - sweep);
    const Vec2 centre{0.5f, 0.5f};
    for (int i = 0; i + 1 < n; ++i) {
        out.push_back(centre);
        out.push_back(rim[i]);
        out.push_back(rim[i + 1]);
    }
}

void SceneDrawer::drawFrame(Engine& engine) {
    backend_.beginFrame();
    drawScene(engine);
    backend_.endFrame();
}

void SceneDrawer::drawScene(Engine& engine) {
    counts_ = {};
    drawCameras(engine);
    drawInterface(engine);
}

// ---- world ---------------------------------------------------------------

void SceneDrawer::drawCameras(Engine& engine) {
    cameras_.clear();
    for (auto& r : engine.roots()) findCameras(*r, cameras_);
    // Higher depths draw later and so on top; the stable sort keeps cameras of equal depth in
    // hierarchy order.
    std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    if (cameras_.empty()) return;
    collectSprites(engine, sprites_);
    for (Camera* cam : cameras_) {
        Rect px = cam->pixelRect();
        if (!(px.width > 0 && px.height > 0)) continue;
        ++counts_.cameras;
        if (cam->clearBackground) backend_.clear(px, cam->backgroundColor);
        auto view = worldToScreenMap(*cam);
        // Leaves before the clip is pushed, so pushes and pops stay paired; such a camera has
        // still cleared its viewport and been counted.
        if (!view) continue;
        backend_.pushClip(px);
        for (SpriteRenderer* s : sprites_) drawSprite(*s, *view);
        raw_.drawOverlays(*cam);
        backend_.popClip();
    }
}

void SceneDrawer::drawSprite(const SpriteRenderer& s, const Affine2& view) {
    if (!(s.color.a > 0)) return;
    auto world = s.worldCorners();
    if (!world) return;
    Quad q;
    for (int i = 0; i < 4; ++i) q[i] = view.apply((*world)[i]);
    ++counts_.sprites;
    if (s.sprite->generated) {
        backend_.drawSolidQuad(q, s.color);
        return;
    }
    // Measured along the sides of the transformed quad, so rotating a sprite does not change the
    // raster size asked for.
    drawPicture(*s.sprite, q, {length(q[3] - q[0]), length(q[1] - q[0])}, s.color);
}

void SceneDrawer::drawPicture(const Sprite& sprite, const Quad& q, Vec2 drawnSize, Color tint) {
    TextureRef t = backend_.picture(sprite, drawnSize);
    if (!t) {
        ++counts_.placeholders;
        backend_.drawSolidQuad(q, kPlaceholder);
        return;
    }
    backend_.drawTexturedQuad(t.id, q, UvRect{}, tint);
}

// ---- interface -----------------------------------------------------------

void SceneDrawer::collectTints(Engine& engine) {
    tints_.clear();
    for (auto& r : engine.roots()) findTints(*r, tints_);
}

// Moves the back end from the clips pushed now to those this item needs, keeping the shared outer
// ones. With 0, 1, 2 pushed and 0, 3 wanted, it pops 2 and 1, then pushes 3.
void SceneDrawer::enterClip(int clip) {
    const auto& clips = drawList_.clips();
    wanted_.clear();
    // Walks from the innermost clip out through its parents; a negative index ends it, so an
    // unclipped item wants an empty chain.
    for (int i = clip; i >= 0 && i < int(clips.size()); i = clips[size_t(i)].parent) wanted_.push_back(i);
    std::reverse(wanted_.begin(), wanted_.end());
    size_t same = 0;
    while (same < clipChain_.size() && same < wanted_.size() && clipChain_[same] == wanted_[same]) ++same;
    while (clipChain_.size() > same) {
        backend_.popClip();
        clipChain_.pop_back();
    }
    for (size_t i = same; i < wanted_.size(); ++i) {
        // A rotated viewport clips to the screen rectangle around it.
        backend_.pushClip(clips[size_t(wanted_[i])].placement.screenRect());
        clipChain_.push_back(wanted_[i]);
    }
}

void SceneDrawer::drawInterface(Engine& engine) {
    drawList_.rebuild(engine);
    if (drawList_.items().empty()) return;
    collectTints(engine);
    // Indices refer to the list just rebuilt, so none may carry over from an earlier frame.
    clipChain_.clear();
    for (const UiDrawItem& item : drawList_.items()) {
        if (auto* image = dynamic_cast<const Image*>(item.graphic)) {
            enterClip(item.clip);
            drawImage(*image, item.placement);
        } else if (auto* text = dynamic_cast<const Text*>(item.graphic)) {
            enterClip(item.clip);
            drawText(*text, item.placement);
        } else if (auto* raw = dynamic_cast<const RawImage*>(item.graphic)) {
            enterClip(item.clip);
            if (raw_.draw(*raw, item.placement)) ++counts_.rawImages;
        }
    }
    // Leaves the back end's clip stack as it was found, so what is drawn after the interface is
    // not cut by its last clip.
    while (!clipChain_.empty()) {
        backend_.popClip();
        clipChain_.pop_back();
    }
}

void SceneDrawer::drawImage(const Image& image, const UiPlacement& place) {
    Color c = image.color;
    // Alpha is multiplied too, so a control's tint can fade an image out entirely.
    if (auto it = tints_.find(&image); it != tints_.end()) c = multiply(c, it->second);
    if (!(c.a > 0)) return;
    Rect r = place.rect;
    if (!(r.width > 0 && r.height > 0)) return;
    const Sprite* sprite = image.sprite && !image.sprite->generated ? image.sprite.get() : nullptr;

    // Fitted before the drawn size is taken, so the raster is asked for at the size really shown.
    if (sprite && image.preserveAspect)
        r = fitPreservingAspect(r, float(sprite->width), float(sprite->height),
                                image.gameObject().rect ? image.gameObject().rect->pivot : Vec2{0.5f, 0.5f});
    const Affine2& m = place.toScreen;
    // Taken from the whole rectangle, not the filled part, so a moving fill keeps asking for the
    // same raster size.
    const Vec2 drawnSize{length(m.applyLinear({r.width, 0})), length(m.applyLinear({0, r.height}))};
    ++counts_.images;

    Rect part = r;
    UvRect uv;
    if (image.type == ImageType::Filled) {
        float t = image.fillAmount;
        if (!(t > 0)) return;
        t = std::min(t, 1.0f);
        switch (image.fillMethod) {
            // The quad and its texture range are cut alike, so the picture is uncovered, not
            // squeezed. At width 200 and fill 0.25, origin 1 draws the right 50 units with u from
            // 0.75 to 1.
            case FillMethod::Horizontal:
                part.width = r.width * t;
                if (image.fillOrigin == 1) {
                    part.x = r.x + r.width - part.width;
                    uv.u0 = 1 - t;
                } else {
                    uv.u1 = t;
                }
                break;
            case FillMethod::Vertical:
                part.height = r.height * t;
                if (image.fillOrigin == 1) {
                    part.y = r.y + r.height - part.height;
                    uv.v1 = t;  // v runs down: the top of the picture
                } else {
                    uv.v0 = 1 - t;
                }
                break;
            case FillMethod::Radial360: {
                // A full circle is the whole rectangle, so it goes on to the plain quad below.
                if (t >= 1) break;
                radialFillTriangles(t, image.fillOrigin, unit_);
                fan_.clear();
                // The unit square has y up while v runs down, hence the flip.
                for (Vec2 p : unit_) fan_.push_back({m.apply({r.x + p.x * r.width, r.y + p.y * r.height}), {p.x, 1 - p.y}});
                if (!sprite) {
                    backend_.drawTriangles(0, fan_, c);
                    return;
                }
                TextureRef tex = backend_.picture(*sprite, drawnSize);
                if (!tex) {
                    ++counts_.placeholders;
                    backend_.drawTriangles(0, fan_, kPlaceholder);
                } else {
                    backend_.drawTriangles(tex.id, fan_, c);
                }
                return;
            }
        }
    }

    Quad q = quadOf(m, part);
    if (!sprite) {
        backend_.drawSolidQuad(q, c);
        return;
    }
    TextureRef tex = backend_.picture(*sprite, drawnSize);
    if (!tex) {
        ++counts_.placeholders;
        backend_.drawSolidQuad(q, kPlaceholder);
        return;
    }
    backend_.drawTexturedQuad(tex.id, q, uv, c);
}

void SceneDrawer::drawText(const Text& text, const UiPlacement& place) {
    if (!(text.color.a > 0) || text.text.empty()) return;
    shown_ = visibleText(text.text);
    if (shown_.empty()) return;
    const Affine2& m = place.toScreen;
    float sx = length(m.applyLinear({1, 0})), sy = length(m.applyLinear({0, 1}));
    // Both scales are divided by below, so flattened or non-finite placements stop here.
    if (!(sx > 1e-4f && sy > 1e-4f) || !std::isfinite(sx) || !std::isfinite(sy)) return;
    float px = std::round(float(text.fontSize) * sy);
    if (!(px >= 1)) return;
    const Rect& r = place.rect;

    int align = int(text.alignment);
    // An alignment outside the nine known values is drawn centred; within them, 5 gives column 2
    // and row 1, right and middle.
    if (align < 0 || align > 8) align = int(TextAlign::MiddleCenter);
    const int column = align % 3, row = align / 3;  // left, centre, right; upper, middle, lower

    TextStyle style;
    style.font = text.font;
    // Letters are rasterised at their screen size; the cap is applied before the conversion to
    // int.
    style.pixelSize = int(std::min(px, 4096.0f));
    // The wrap width is in screen pixels and kept at 1 or more, since 0 is what unwrapped text
    // passes.
    style.wrapWidth = text.wrap ? std::max(1, int(std::floor(std::abs(r.width) * sx))) : 0;
    style.align = column == 0 ? TextAlignX::Left : column == 1 ? TextAlignX::Center : TextAlignX::Right;
    TextureRef tex = backend_.text(style, shown_);
    if (!tex) return;
    ++counts_.texts;

    // Back from pixels to interface units, so the transform brings the texture to its own size on
    // screen: 300 pixels at scale 1.5 are 200 units.
    float w = float(tex.width) / sx, h = float(tex.height) / sy;
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w;
    float y = row == 0 ? r.y + r.height - h : row == 1 ? r.y + (r.height - h) / 2 : r.y;
    if (text.outlineColor.a > 0 && text.outlineWidth > 0 && std::isfinite(text.outlineWidth)) {
        // The same letters in the rim's colour, pushed out in eight directions, then the letters on top.
        Color rim = text.outlineColor;
        // The rim fades together with the letters.
        rim.a *= text.color.a;
        const float d = std::min(text.outlineWidth, float(text.fontSize));
        for (int k = 0; k < 8; ++k) {
            const float a = float(k) * 0.7853982f;
            // Rounding to hundredths clears the tiny remainders of cos and sin, so the straight
            // offsets are exactly zero on their other axis; a width of 2 gives diagonals of 1.41.
            const float dx = std::round(std::cos(a) * d * 100) / 100, dy = std::round(std::sin(a) * d * 100) / 100;
            backend_.drawTexturedQuad(tex.id, quadOf(m, {x + dx, y + dy, w, h}), UvRect{}, rim);
        }
    }
    backend_.drawTexturedQuad(tex.id, quadOf(m, {x, y, w, h}), UvRect{}, text.color);
}

}  // namespace engine
