#!/usr/bin/env python3
"""Window figures of the game, each beside its target, from one run:

  * exec to first presented frame, per renderer (median of --runs starts);
  * CPU time per frame over all threads (frame time x cores used), per
    renderer, over --seconds of an autoplayed level in a window;
  * peak RSS over a whole autoplayed free-mode level drawn offscreen by the
    software renderer (unpaced);
  * a whole autoplayed free-mode level in a 1280x720 software window, twice:
    with a new raster cache folder (a first play) and again with the one it
    filled: the longest gap between two frames shown (a present-time probe
    around SDL_RenderPresent, first_frame_shim.c) and the peak RSS.

Needs a display (DISPLAY, e.g. under xvfb-run) and a C compiler for the small
preloaded library that notes the first present (first_frame_shim.c).

  xvfb-run -a -s "-screen 0 1280x720x24" bench/window_bench.py build/tattoo-studio
"""
import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TARGET_FIRST_FRAME_MS = 250
TARGET_PEAK_RSS_MB = 100
TARGET_LONGEST_GAP_MS = 50


def build_shim(folder):
    shim = os.path.join(folder, "first_frame_shim.so")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", shim, os.path.join(HERE, "first_frame_shim.c"), "-ldl"], check=True)
    return shim


def run_child(args, env=None):
    """Runs a child to its end; returns (wall s, cpu s, peak RSS MB)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    t0 = time.perf_counter()
    proc = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - t0
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def first_frame(exe, shim, renderer, runs):
    times = []
    for _ in range(runs):
        with tempfile.TemporaryDirectory() as save:
            mark = os.path.join(save, "first-frame")
            env = dict(os.environ, LD_PRELOAD=shim, TATTOO_FIRST_FRAME_FILE=mark, SDL_AUDIODRIVER="dummy")
            env["TATTOO_EXEC_NS"] = str(time.clock_gettime_ns(time.CLOCK_MONOTONIC))
            run_child([exe, "--seconds", "0.5", "--scene", "GamePlay", "--seed", "1", "--save-dir", save, "--renderer", renderer], env)
            if os.path.exists(mark):
                times.append(float(open(mark).read()))
    return times


def frame_cost(exe, renderer, seconds):
    with tempfile.TemporaryDirectory() as save:
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        wall, cpu, rss = run_child([exe, "--seconds", str(seconds), "--scene", "GamePlay", "--autoplay", "--seed", "1",
                                    "--state", "LevelMode=FreeMode", "--save-dir", save, "--renderer", renderer], env)
    frames = seconds * 60
    return cpu * 1000 / frames, cpu / wall, rss


def level_args(exe, save):
    return [exe, "--scene", "GamePlay", "--autoplay", "--state", "LevelMode=FreeMode", "--save-dir", save, "--seconds", "110"]


def offscreen_level_rss(exe):
    with tempfile.TemporaryDirectory() as save:
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        return run_child(level_args(exe, save) + ["--headless", "--render"], env)[2]


def window_level(exe, shim, cache):
    """A whole level in a software window: (peak RSS MB, longest gap ms, at s, gaps over the target, frames shown)."""
    with tempfile.TemporaryDirectory() as save:
        probe = os.path.join(save, "presents")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", LD_PRELOAD=shim, TATTOO_PRESENT_FILE=probe, XDG_CACHE_HOME=cache)
        rss = run_child(level_args(exe, save) + ["--renderer", "software"], env)[2]
        seen = {"presents": 0, "longest_gap_ms": 0.0, "longest_gap_at_s": 0.0}
        over = []
        if os.path.exists(probe):
            for line in open(probe):
                key, *values = line.split()
                if key == "hitch":
                    over.append((float(values[0]), float(values[1])))
                elif values:
                    seen[key] = float(values[0])
        return rss, seen["longest_gap_ms"], seen["longest_gap_at_s"], over, int(seen["presents"])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("exe")
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--no-level-window", action="store_true", help="leave out the two whole levels in a window (110 s each)")
    o = ap.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("window_bench: no DISPLAY (run it under xvfb-run)")
    print("load average %.1f %.1f %.1f on %d cores" % (*os.getloadavg(), os.cpu_count()))
    with tempfile.TemporaryDirectory() as tmp:
        shim = build_shim(tmp)
        for renderer in ("software", "gl", "auto"):
            t = first_frame(o.exe, shim, renderer, o.runs)
            if t:
                m = statistics.median(t)
                print(f"first frame, --renderer {renderer:8s}: median {m:6.0f} ms, min {min(t):5.0f} ms of {len(t)} starts  "
                      f"(target <= {TARGET_FIRST_FRAME_MS} ms: {'meets' if m <= TARGET_FIRST_FRAME_MS else 'misses'})")
            else:
                print(f"first frame, --renderer {renderer}: no frame was shown")
        for renderer in ("software", "gl"):
            ms, cores, rss = frame_cost(o.exe, renderer, o.seconds)
            print(f"window frame, --renderer {renderer:8s}: {ms:5.2f} ms of CPU a frame over {cores:.2f} cores, peak RSS {rss:.0f} MB "
                  f"({o.seconds:g} s of an autoplayed level at 60 frames a second)")
        rss = offscreen_level_rss(o.exe)
        print(f"peak RSS over a level, offscreen software: {rss:.0f} MB (target <= {TARGET_PEAK_RSS_MB} MB: "
              f"{'meets' if rss <= TARGET_PEAK_RSS_MB else 'misses'})")
        if not o.no_level_window:
            cache = os.path.join(tmp, "cache")
            os.makedirs(cache)
            for which in ("new raster cache", "raster cache of the run before"):
                rss, gap, at, over, shown = window_level(o.exe, shim, cache)
                print(f"window level 1280x720, software, {which}: {shown} frames shown, longest gap {gap:.0f} ms at {at:.1f} s, "
                      f"{len(over)} over {TARGET_LONGEST_GAP_MS} ms{' (' + ', '.join(f'{g:.0f} ms at {t:.1f} s' for g, t in over[:6]) + ')' if over else ''} "
                      f"(target <= {TARGET_LONGEST_GAP_MS} ms: {'meets' if gap <= TARGET_LONGEST_GAP_MS else 'misses'}); "
                      f"peak RSS {rss:.0f} MB (target <= {TARGET_PEAK_RSS_MB} MB: {'meets' if rss <= TARGET_PEAK_RSS_MB else 'misses'})")


if __name__ == "__main__":
    main()
