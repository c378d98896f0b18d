#include "game/game_registry.h"
#include "platform/runner/runner.h"
#ifdef TATTOO_HAVE_SDL
#include "platform/sdl/sdl_run.h"
#endif

int main(int argc, char** argv) {
#ifdef TATTOO_HAVE_SDL
    // The window, drawing and sound; without SDL the game runs headless only.
    engine::installSdlRunHooks();
#endif
    return engine::runMain(argc, argv, registerGameComponents);
}
