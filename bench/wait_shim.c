/* Preloaded into the game by bench/headless_bench.py: when the process exits,
 * writes to the file named by TATTOO_WAIT_FILE where the main thread's time
 * went since the library was loaded (milliseconds, from the kernel's
 * /proc/thread-self/schedstat): on a core, waiting for a core (runnable but
 * another thread or process ran), and the rest, blocked (a sync, a lock, a
 * join, the disk):
 *
 *   wall 21.4 oncpu 19.8 runqueue 0.9 blocked 0.7
 *
 * so a wall time far above the CPU time can be told apart: a loaded machine
 * (runqueue) or the game waiting for something (blocked). */
#define _GNU_SOURCE
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double startMs, startRunMs, startWaitMs;

static double nowMs(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec * 1e3 + (double)now.tv_nsec / 1e6;
}

static int schedstat(double* runMs, double* waitMs) {
    unsigned long long run = 0, wait = 0;
    sched_yield();  // brings the kernel's count of this thread's time up to date
    FILE* in = fopen("/proc/thread-self/schedstat", "r");
    if (!in) return 0;
    int ok = fscanf(in, "%llu %llu", &run, &wait) == 2;
    fclose(in);
    *runMs = (double)run / 1e6;
    *waitMs = (double)wait / 1e6;
    return ok;
}

__attribute__((constructor)) static void start(void) {
    startMs = nowMs();
    schedstat(&startRunMs, &startWaitMs);
}

__attribute__((destructor)) static void stop(void) {
    const char* file = getenv("TATTOO_WAIT_FILE");
    double runMs = 0, waitMs = 0;
    if (!file || !schedstat(&runMs, &waitMs)) return;
    const double wall = nowMs() - startMs, run = runMs - startRunMs, wait = waitMs - startWaitMs;
    FILE* out = fopen(file, "w");
    if (!out) return;
    fprintf(out, "wall %.3f oncpu %.3f runqueue %.3f blocked %.3f\n", wall, run, wait, wall - run - wait);
    fclose(out);
}
