#pragma once

#include <array>

#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/paint/paint_canvas.h"
#include "platform/render/camera.h"

// Keeps the painting camera on the screen area of this interface rectangle,
// every frame, so the page is painted exactly where the tray leaves room.
class RectToCanvasPosition : public engine::Component {
public:
    engine::Handle<engine::PaintScreenCamera> ScreenCameraController;
    engine::Handle<engine::Camera> UICamera;
    engine::Handle<engine::GameObject> rt;

    // Lower-left, upper-left, upper-right, lower-right in screen pixels (z 0).
    // An interface rectangle is placed by its canvas; a rectangle outside any
    // canvas goes through UICamera. Throws std::runtime_error when the
    // rectangle is nowhere on the screen.
    std::array<engine::Vec3, 4> GetScreenRect(const engine::GameObject& rectTransform) const;

    static void describe(engine::Describe<RectToCanvasPosition>& d) {
        d.field("ScreenCameraController", &RectToCanvasPosition::ScreenCameraController).field("UICamera", &RectToCanvasPosition::UICamera);
    }

protected:
    void onCreate() override { rt = &gameObject(); }
    void onUpdate() override;

private:
    bool reported_ = false;  // a rectangle off the screen is said once, not every frame
};
