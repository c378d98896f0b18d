/*
 * Turns a wanted size in pixels into a local scale by dividing it by the sprite's measured size.
 * onUpdate refreshes that measurement each frame, and haveSize() takes it on demand for calls that
 * come earlier. The static entry points find the component beside a renderer and forward to the
 * same methods.
 */
#include "components/custom_sprite.h"

#include <cmath>

#include "platform/core/engine.h"

bool CustomSprite::measure(float& w, float& h) const {
    const engine::SpriteRenderer* sp = _sp.get();
    if (!sp || !sp->sprite) {
        // Zeroing both sizes keeps a removed sprite's old measurement from being used as a
        // divisor.
        w = h = 0;
        return false;
    }
    engine::Vec2 units = sp->sprite->worldSize();
    w = units.x * pixel_per_unit;
    h = units.y * pixel_per_unit;
    return true;
}

bool CustomSprite::haveSize() {
    // A call can come before onStart, so the renderer is looked up here too.
    if (!_sp) _sp = getComponent<engine::SpriteRenderer>();
    if (!(s_width > 0 && s_height > 0)) measure(s_width, s_height);
    if (s_width > 0 && s_height > 0 && std::isfinite(s_width) && std::isfinite(s_height)) return true;
    engine().log().error("\"" + gameObject().path() + "\": CustomSprite: the sprite has no size; the scale stays");
    return false;
}

void CustomSprite::applyScale(float w, float h) {
    // Callers check haveSize() first, so neither divisor is zero. A sprite measuring 200 x 100 and
    // asked for 400 x 100 gets scale (2, 1, 1).
    float sx = w / s_width, sy = h / s_height;
    if (!std::isfinite(sx) || !std::isfinite(sy)) {
        engine().log().error("\"" + gameObject().path() + "\": CustomSprite: a size of " + std::to_string(w) + " x " + std::to_string(h) +
                             " pixels cannot be shown; the scale stays");
        return;
    }
    gameObject().transform.localScale = {sx, sy, 1};
}

void CustomSprite::PixelPerfect() {
    if (!haveSize()) return;
    // A sprite swapped since the last frame: its own size against the one measured then.
    float w = 0, h = 0;
    if (!measure(w, h)) {
        engine().log().error("\"" + gameObject().path() + "\": CustomSprite: there is no sprite to size; the scale stays");
        return;
    }
    height = h;
    width = w;
    customPixelVector = {width, height};
    applyScale(width, height);
}

void CustomSprite::CustomPixel() {
    if (!haveSize()) return;
    applyScale(customPixelVector.x, customPixelVector.y);
}

namespace {
CustomSprite* liveCustomSprite(engine::SpriteRenderer& sp) {
    CustomSprite* c = sp.gameObject().getComponent<CustomSprite>();
    // A disabled component counts as missing.
    if (c && c->enabled()) return c;
    sp.engine().log().error("No Custom Sprite Component Found..");
    return nullptr;
}
}  // namespace

void CustomSprite::MakePixelPerfect(engine::SpriteRenderer& sp) {
    if (CustomSprite* c = liveCustomSprite(sp)) c->PixelPerfect();
}

void CustomSprite::MakeCustomPixel(engine::SpriteRenderer& sp, float w, float h) {
    if (CustomSprite* c = liveCustomSprite(sp)) {
        c->customPixelVector = {w, h};
        c->CustomPixel();
    }
}
