/* Preloaded into the game by bench/window_bench.py, around SDL_RenderPresent:
 *
 *  - on the first frame shown, writes how long after the launcher's exec it
 *    came (the launcher puts its CLOCK_MONOTONIC time of exec, in nanoseconds,
 *    in TATTOO_EXEC_NS) to the file named by TATTOO_FIRST_FRAME_FILE;
 *  - with TATTOO_PRESENT_FILE, notes the time between frames shown and, when
 *    the game exits, writes to that file how many were shown, the longest gap
 *    and every gap over 50 ms (ms, and seconds after the first frame), so a
 *    hitch anywhere in a run is seen. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static int shown;
static double firstMs, lastMs, longestGapMs, longestGapAtS;
static long presents;
enum { kMaxHitches = 256 };
static double hitchMs[kMaxHitches], hitchAtS[kMaxHitches];
static int hitches;

static double nowMs(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec * 1e3 + (double)now.tv_nsec / 1e6;
}

static void note_first_frame(double ms) {
    const char* start = getenv("TATTOO_EXEC_NS");
    const char* file = getenv("TATTOO_FIRST_FRAME_FILE");
    if (!start || !file) return;
    FILE* out = fopen(file, "w");
    if (out) {
        fprintf(out, "%.3f\n", ms - strtod(start, NULL) / 1e6);
        fclose(out);
    }
}

static void note_present(double ms) {
    ++presents;
    if (!shown) {
        shown = 1;
        firstMs = lastMs = ms;
        note_first_frame(ms);
        return;
    }
    double gap = ms - lastMs;
    lastMs = ms;
    if (gap > longestGapMs) {
        longestGapMs = gap;
        longestGapAtS = (ms - firstMs) / 1e3;
    }
    if (gap > 50 && hitches < kMaxHitches) {
        hitchMs[hitches] = gap;
        hitchAtS[hitches++] = (ms - firstMs) / 1e3;
    }
}

__attribute__((destructor)) static void write_presents(void) {
    const char* file = getenv("TATTOO_PRESENT_FILE");
    if (!file || !shown) return;
    FILE* out = fopen(file, "w");
    if (!out) return;
    fprintf(out, "presents %ld\nseconds %.3f\nlongest_gap_ms %.3f\nlongest_gap_at_s %.3f\n", presents, (lastMs - firstMs) / 1e3,
            longestGapMs, longestGapAtS);
    for (int i = 0; i < hitches; ++i) fprintf(out, "hitch %.3f %.3f\n", hitchMs[i], hitchAtS[i]);
    fclose(out);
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
    note_present(nowMs());
}

#ifdef TATTOO_PROBE_GLX
/* For a peer engine that shows its frames through GLX itself (bench/peer_bench.py). */
void glXSwapBuffers(void* display, unsigned long drawable) {
    static void (*real)(void*, unsigned long);
    if (!real) real = (void (*)(void*, unsigned long))dlsym(RTLD_NEXT, "glXSwapBuffers");
    real(display, drawable);
    note_present(nowMs());
}
#endif
