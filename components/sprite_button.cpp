/*
 * Tints and swaps the picture of one object on press and release, and raises its click. onStart
 * picks the drawing target once, a sprite renderer before an image, and keeps the picture it shows
 * at that moment as the one to go back to.
 */
#include "components/sprite_button.h"

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"

void SpriteButton::onStart() {
    if (auto* sr = getComponent<engine::SpriteRenderer>()) {
        _spriteRenderer = sr;
        _mode = RendererMode::SpriteRenderer;
        _normalSprite = sr->sprite;
    } else {
        _image = getComponent<engine::Image>();
        _mode = RendererMode::Image;
        if (engine::Image* img = _image.get())
            _normalSprite = img->sprite;
        else
            engine().log().error("\"" + gameObject().path() + "\": SpriteButton: the object has neither a SpriteRenderer nor an Image");
    }
}

// A null sprite changes the tint alone and leaves the picture as it is.
void SpriteButton::show(engine::Color tint, const engine::SpriteRef* sprite) {
    if (_mode == RendererMode::SpriteRenderer) {
        if (engine::SpriteRenderer* sr = _spriteRenderer.get()) {
            sr->color = tint;
            if (sprite) sr->sprite = *sprite;
        }
    } else if (engine::Image* img = _image.get()) {
        img->color = tint;
        if (sprite) img->sprite = *sprite;
    }
}

void SpriteButton::onPointerDown(engine::PointerEvent&) {
    show(onPress, SpriteHovers ? &onPressSprite : nullptr);
    if (SpriteHovers && _mode == RendererMode::SpriteRenderer) engine().log().write("Coming here");
}

void SpriteButton::onPointerUp(engine::PointerEvent& e) {
    show(onRelease, SpriteHovers ? &_normalSprite : nullptr);
    if (_mode != RendererMode::SpriteRenderer) return;
    // The click needs this object's own collider under the release point; a finger that slid off
    // before lifting gets the release tint but no click.
    engine::BoxCollider2D* hit = engine().contacts().hitTest(e.worldPosition.xy());
    if (hit && &hit->gameObject() == &gameObject()) onClick.invoke();
}

void SpriteButton::TestClick() { engine().log().write(gameObject().name() + " is Showing Click Debug"); }
