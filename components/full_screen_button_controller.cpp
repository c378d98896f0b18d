/*
 * Subscribes to the button on its own object and, on a click, asks for the current width and
 * height with the full-screen flag flipped.
 */
#include "components/full_screen_button_controller.h"

#include "platform/core/engine.h"
#include "platform/ui/controls.h"

void FullScreenButtonController::onStart() {
    engine::Button* b = getComponent<engine::Button>();
    if (!b) return;
    // The handle lets a click after this component is gone do nothing.
    b->onClick.addListener([self = engine::Handle<FullScreenButtonController>(this)] {
        if (FullScreenButtonController* me = self.get()) me->OnButtonClick();
    });
}

void FullScreenButtonController::OnButtonClick() {
    engine::Screen& screen = *engine().services().screen;
    engine::ScreenInfo s = screen.info();
    screen.setResolution(s.width, s.height, !s.fullScreen);
}
