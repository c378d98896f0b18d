#pragma once

#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/render/sprite_renderer.h"

// Scales a world sprite to show at its own pixel size, or at a chosen one, at
// pixel_per_unit pixels per world unit.
//
// Sizes are measured on the sprite itself (its picture at its own pixels per
// unit), not on the drawn, already scaled bounds: a second CustomPixel()
// gives the same scale as the first instead of undoing it.
class CustomSprite : public engine::Component {
public:
    float width = 0;
    float height = 0;
    engine::Vec2 customPixelVector;
    float pixel_per_unit = 100;
    engine::Handle<engine::SpriteRenderer> _sp;
    float s_width = 0;
    float s_height = 0;

    void PixelPerfect();
    void CustomPixel();

    // For scene events and other components: the CustomSprite next to a
    // sprite renderer, or "No Custom Sprite Component Found.." in the log.
    static void MakePixelPerfect(engine::SpriteRenderer& _sp);
    static void MakeCustomPixel(engine::SpriteRenderer& _sp, float width, float height);

    static void describe(engine::Describe<CustomSprite>& d) {
        d.field("width", &CustomSprite::width)
            .field("height", &CustomSprite::height)
            .field("customPixelVector", &CustomSprite::customPixelVector)
            .operation("PixelPerfect", &CustomSprite::PixelPerfect)
            .operation("CustomPixel", &CustomSprite::CustomPixel);
    }

protected:
    void onStart() override { _sp = getComponent<engine::SpriteRenderer>(); }
    void onUpdate() override { measure(s_width, s_height); }

private:
    // The current sprite's size in pixels at pixel_per_unit; false without one.
    bool measure(float& w, float& h) const;
    // s_width and s_height, taken now when no frame has measured them yet.
    bool haveSize();
    void applyScale(float w, float h);
};
