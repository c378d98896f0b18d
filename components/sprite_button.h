#pragma once

#include <cstdint>

#include "platform/core/describe.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/input/pointer_event.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/assets.h"
#include "platform/ui/graphic.h"

// Makes a world sprite or an interface image a button: a tint while pressed
// and after release, an optional pressed picture, and a click event.
//
// A world sprite hears of presses through its collider; the engine sends no
// click for those, so a release over its own collider counts as the click.
class SpriteButton : public engine::Component, public engine::PointerEventFilter {
public:
    enum class RendererMode : int32_t { SpriteRenderer = 0, Image = 1 };

    engine::Color onPress{1, 1, 1, 1};
    engine::Color onRelease{1, 1, 1, 1};
    bool SpriteHovers = false;
    engine::SpriteRef onPressSprite;
    engine::EventList onClick;

    engine::Handle<engine::SpriteRenderer> _spriteRenderer;
    engine::Handle<engine::Image> _image;
    engine::SpriteRef _normalSprite;
    RendererMode _mode = RendererMode::SpriteRenderer;

    void TestClick();

    bool wantsPointerEvents() const override { return true; }
    // Presses and taps; drags go on to a scroll view around the button.
    bool handlesPointerEvent(engine::PointerEventKind kind) const override { return kind != engine::PointerEventKind::Drag; }
    void onPointerDown(engine::PointerEvent& e) override;
    void onPointerUp(engine::PointerEvent& e) override;
    void onPointerClick(engine::PointerEvent& e) override { onClick.invoke(); }

    static void describe(engine::Describe<SpriteButton>& d) {
        d.field("onPress", &SpriteButton::onPress)
            .field("onRelease", &SpriteButton::onRelease)
            .field("SpriteHovers", &SpriteButton::SpriteHovers)
            .field("onPressSprite", &SpriteButton::onPressSprite)
            .event("onClick", &SpriteButton::onClick)
            .operation("TestClick", &SpriteButton::TestClick);
    }

protected:
    void onStart() override;

private:
    void show(engine::Color tint, const engine::SpriteRef* sprite);
};
