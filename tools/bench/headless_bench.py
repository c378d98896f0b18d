#!/usr/bin/env python3
"""The headless autoplayed free-mode level as a whole process (exec to exit),
pinned to one core, beside its target: median of --runs runs, each with a new
save folder (the store is made) and, with --existing, with one that is
already there.

  tools/bench/headless_bench.py build/tattoo-studio [--core 0] [--runs 11]
"""
import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

TARGET_X = 2000


def one_run(exe, core, save):
    args = ["taskset", "-c", str(core), exe, "--headless", "--autoplay", "--scene", "GamePlay", "--state", "LevelMode=FreeMode",
            "--seconds", "600", "--save-dir", save]
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    t0 = time.perf_counter()
    out = subprocess.run(args, stdout=subprocess.PIPE, check=True).stdout.decode()
    wall = time.perf_counter() - t0
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    last = [l for l in out.splitlines() if l.strip()][-1]
    game_seconds = float(last.split("\t")[1])
    return wall, after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime, game_seconds


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("exe")
    ap.add_argument("--core", type=int, default=0)
    ap.add_argument("--runs", type=int, default=11)
    o = ap.parse_args()
    print("load average %.1f %.1f %.1f on %d cores" % (*os.getloadavg(), os.cpu_count()))
    for existing in (False, True):
        walls, cpus, game = [], [], 0
        with tempfile.TemporaryDirectory() as keep:
            if existing:
                one_run(o.exe, o.core, keep)
            for _ in range(o.runs):
                if existing:
                    w, c, game = one_run(o.exe, o.core, keep)
                else:
                    with tempfile.TemporaryDirectory() as fresh:
                        w, c, game = one_run(o.exe, o.core, fresh)
                walls.append(w)
                cpus.append(c)
        w, c = statistics.median(walls), statistics.median(cpus)
        x = game / w
        print(f"headless level, {'existing' if existing else 'new'} save folder, taskset -c {o.core}: {game:.1f} s of game time "
              f"in {w * 1000:.0f} ms (min {min(walls) * 1000:.0f}) = {x:.0f}x real time, CPU {c * 1000:.0f} ms = {game / c:.0f}x per core "
              f"(target >= {TARGET_X}x: {'meets' if x >= TARGET_X else 'misses'})")
    if os.environ.get("LD_DEBUG") is None:
        libs = subprocess.run(["ldd", o.exe], stdout=subprocess.PIPE).stdout.decode().count("=>")
        print(f"shared libraries the executable loads at start: {libs}")


if __name__ == "__main__":
    sys.exit(main())
