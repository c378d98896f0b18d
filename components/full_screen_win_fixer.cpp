/*
 * Compares the screen with the display every frame; a matching or windowed state clears asked_, so
 * a later mismatch is requested again.
 */
#include "components/full_screen_win_fixer.h"

#include "platform/core/engine.h"

void FullScreenWinFixer::onUpdate() {
    engine::Screen& screen = *engine().services().screen;
    engine::ScreenInfo s = screen.info();
    if (!s.fullScreen || (s.width == s.displayWidth && s.height == s.displayHeight)) {
        asked_ = {};
        return;
    }
    Asked now{s.width, s.height, s.displayWidth, s.displayHeight};
    if (now == asked_) return;
    asked_ = now;
    screen.setResolution(s.width, s.height, true);
}
