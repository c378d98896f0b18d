#include "components/split_screen_camera_aspect_controller.h"

#include "platform/core/engine.h"

void SplitScreenCameraAspectController::onUpdate() {
    engine::Camera* c = cam.get();
    if (!c) return;
    engine::ScreenInfo s = engine().services().screen->info();
    // A screen with no height yet (a window being made) has no aspect to give.
    if (s.height <= 0 || s.width <= 0) return;
    c->aspectOverride = (float(s.width) * 0.5f) / float(s.height);
}
