/*
 * Starts camera close-ups by setting up a CameraZoom on the camera's object, whose own update then
 * does the moving. ZoomIn has to come before ZoomOut, which needs the component ZoomIn adds. Both
 * first switch active canvases to world space, and nothing here switches them back. The remaining
 * helpers restart a tween or reach one axis of a scale.
 */
#include "components/extension_methods.h"

#include <stdexcept>

#include "components/camera_zoom.h"
#include "platform/anim/tween.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

namespace {
// Close-ups are drawn through the camera, so the interface has to live in the world too.
void canvasesToWorldSpace(engine::Engine& e) {
    e.forEachObject([](engine::GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto* c : o.getComponents<engine::Canvas>())
            if (c->isActiveAndEnabled()) c->renderMode = engine::RenderMode::WorldSpace;
    });
}
}  // namespace

void ExtensionMethods::ZoomIn(engine::Camera& main, engine::Vec3 position, float value) {
    canvasesToWorldSpace(main.engine());
    engine::GameObject& o = main.gameObject();
    CameraZoom* zoom = o.getComponent<CameraZoom>();
    // An existing component is reused, so the position and size it recorded at its start remain
    // the ones to return to.
    if (!zoom) zoom = &o.addComponent<CameraZoom>();
    // CameraZoom writes z as -10 on each step, so the target gets the same depth.
    zoom->toPosition = {position.x, position.y, -10};
    zoom->value = value;
    zoom->t = 0;
    zoom->doZoomIn = true;
}

void ExtensionMethods::ZoomOut(engine::Camera& main) {
    canvasesToWorldSpace(main.engine());
    CameraZoom* zoom = main.gameObject().getComponent<CameraZoom>();
    if (!zoom) throw std::runtime_error("ZoomOut: the camera has no CameraZoom (no zoom-in was started)");
    zoom->t = 0;
    zoom->doZoomIn = false;
}

void ExtensionMethods::ResetAndPlay(engine::Tween& tween) {
    // Rewinding first makes the tween play from its beginning wherever it stood.
    tween.resetToBeginning();
    tween.playForward();
}

void ExtensionMethods::XScaleSetter(engine::GameObject& transform, float x) { transform.transform.localScale.x = x; }
void ExtensionMethods::YScaleSetter(engine::GameObject& transform, float y) { transform.transform.localScale.y = y; }
float ExtensionMethods::XScaleGetter(const engine::GameObject& transform) { return transform.transform.localScale.x; }
float ExtensionMethods::YScaleGetter(const engine::GameObject& transform) { return transform.transform.localScale.y; }
