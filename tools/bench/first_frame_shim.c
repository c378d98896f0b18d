/* Preloaded into the game by tools/bench/window_bench.py: on the first frame
 * shown, writes how long after the launcher's exec it came (the launcher puts
 * its CLOCK_MONOTONIC time of exec, in nanoseconds, in TATTOO_EXEC_NS) to the
 * file named by TATTOO_FIRST_FRAME_FILE. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static int shown;

static void note_first_frame(void) {
    if (shown) return;
    shown = 1;
    const char* start = getenv("TATTOO_EXEC_NS");
    const char* file = getenv("TATTOO_FIRST_FRAME_FILE");
    if (!start || !file) return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    double ms = ((double)now.tv_sec * 1e9 + (double)now.tv_nsec - strtod(start, NULL)) / 1e6;
    FILE* out = fopen(file, "w");
    if (out) {
        fprintf(out, "%.3f\n", ms);
        fclose(out);
    }
}

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (!real) {
        /* The game loads SDL with its back-end module, outside the global scope. */
        void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOLOAD | RTLD_LAZY);
        if (sdl) real = (void (*)(void*))dlsym(sdl, "SDL_RenderPresent");
    }
    real(renderer);
    note_first_frame();
}
