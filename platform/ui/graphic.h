#pragma once

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/scene/assets.h"

namespace engine {

// Something drawn in an interface rectangle; the pointer hits the topmost
// graphic whose raycastTarget is set.
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;
    // The least size, in the rectangle's own units, that the pointer hits
    // round the rectangle's middle: a small button takes a finger's tap that
    // lands a little beside it (0: just the rectangle).
    Vec2 minimumHit;

    // Whether a pointer at this point of the rectangle's own units hits it.
    bool hits(const Rect& rect, Vec2 local) const {
        const float growX = std::max(0.f, minimumHit.x - rect.width) / 2, growY = std::max(0.f, minimumHit.y - rect.height) / 2;
        return local.x >= rect.x - growX && local.x <= rect.x + rect.width + growX && local.y >= rect.y - growY &&
               local.y <= rect.y + rect.height + growY;
    }

protected:
    template <class T>
    static void describeGraphic(Describe<T>& d) {
        d.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget).field("minimumHit", &Graphic::minimumHit);
    }
};

enum class ImageType : int32_t { Simple = 0, Filled = 3 };
enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial360 = 4 };

class Image : public Graphic {
public:
    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int32_t fillOrigin = 0;  // 0: left / bottom, 1: right / top
    float fillAmount = 1;
    bool preserveAspect = false;

    void setSprite(SpriteRef s) { sprite = std::move(s); }
    // The rectangle takes the sprite's own pixel size.
    void setNativeSize();
    void setFillAmount(float v) { fillAmount = clampf(v, 0, 1); }

    static void describe(Describe<Image>& d) {
        describeGraphic(d);
        d.field("sprite", &Image::sprite)
            .field("imageType", &Image::type)  // "type" names the component in scene files
            .field("fillMethod", &Image::fillMethod)
            .field("fillOrigin", &Image::fillOrigin)
            .field("fillAmount", &Image::fillAmount)
            .field("preserveAspect", &Image::preserveAspect)
            .operation("SetNativeSize", &Image::setNativeSize);
    }
};

enum class TextAlign : int32_t {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text label drawn with a DejaVu font. Rich-text links are written
// <link="name">shown text</link>.
class Text : public Graphic {
public:
    std::string text;
    int32_t fontSize = 36;
    std::string font = "DejaVuSans";  // DejaVuSans, DejaVuSans-Bold, DejaVuSerif ...
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = true;
    // A rim of this colour around every letter, `outlineWidth` reference
    // pixels wide, keeps a label readable over busy art; alpha 0: none.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 2;

    Text() { raycastTarget = false; }
    void setText(std::string t) { text = std::move(t); }

    static void describe(Describe<Text>& d) {
        describeGraphic(d);
        d.field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field("font", &Text::font)
            .field("alignment", &Text::alignment)
            .field("wrap", &Text::wrap)
            .field("outlineColor", &Text::outlineColor)
            .field("outlineWidth", &Text::outlineWidth);
    }
};

}  // namespace engine
