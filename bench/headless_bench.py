#!/usr/bin/env python3
"""Headless runs as whole processes (exec to exit), pinned to one core, beside
their target: the autoplayed free-mode level (door to success, about 106 s of
game time), with a new save folder (the store is made) and with one that is
already there, and the first 60 s of a level without a player (the customer
walks in and talks). Median of --runs runs each. Then, from a few more runs
with a small preloaded library (wait_shim.c, needs a C compiler), where the
main thread's wall time went: on the core, waiting for the core (the machine
is busy), or blocked (syncs, locks, the disk).

  bench/headless_bench.py build/tattoo-studio [--core 0] [--runs 11]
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
TARGET_X = 4000
AIM_X = 5000


LEVEL = ["--autoplay", "--seconds", "600"]
WALK_IN = ["--seconds", "60"]


def one_run(exe, core, save, what=LEVEL, env=None):
    args = ["taskset", "-c", str(core), exe, "--headless", "--scene", "GamePlay", "--state", "LevelMode=FreeMode", "--save-dir", save] + what
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    t0 = time.perf_counter()
    out = subprocess.run(args, stdout=subprocess.PIPE, check=True, env=env).stdout.decode()
    wall = time.perf_counter() - t0
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if what is WALK_IN:
        game_seconds = 60.0  # it runs until --seconds ends, logging nothing at the end
    else:
        last = [l for l in out.splitlines() if l.strip()][-1]
        game_seconds = float(last.split("\t")[1])
    return wall, after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime, game_seconds


def timed_runs(exe, core, what, existing, runs, env=None):
    """Yields one_run's figures for each of `runs` runs: each in a new save folder,
    or all in one that an untimed run made first (existing)."""
    with tempfile.TemporaryDirectory() as keep:
        if existing:
            one_run(exe, core, keep, what)
        for _ in range(runs):
            if existing:
                yield one_run(exe, core, keep, what, env)
            else:
                with tempfile.TemporaryDirectory() as fresh:
                    yield one_run(exe, core, fresh, what, env)


def wait_breakdown(exe, core, shim, existing, what, runs):
    """Median ms of the main thread's wall, on-core, waiting-for-a-core and blocked time."""
    rows = []
    with tempfile.TemporaryDirectory() as notes:
        note = os.path.join(notes, "wait")
        env = dict(os.environ, LD_PRELOAD=shim, TATTOO_WAIT_FILE=note)
        for _ in timed_runs(exe, core, what, existing, runs, env):
            # A run that wrote no note (the shim did not load) counts for nothing,
            # not as the run before it again.
            if os.path.exists(note):
                words = open(note).read().split()
                rows.append([float(v) for v in words[1::2]])
                os.remove(note)
    return [statistics.median(column) for column in zip(*rows)] if rows else None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("exe")
    ap.add_argument("--core", type=int, default=0)
    ap.add_argument("--runs", type=int, default=11)
    o = ap.parse_args()
    print("load average %.1f %.1f %.1f on %d cores" % (*os.getloadavg(), os.cpu_count()))
    cases = (("level", LEVEL, False), ("level", LEVEL, True), ("60 s walk-in", WALK_IN, True))
    for name, what, existing in cases:
        walls, cpus, game = [], [], 0
        for w, c, game in timed_runs(o.exe, o.core, what, existing, o.runs):
            walls.append(w)
            cpus.append(c)
        w, c = statistics.median(walls), statistics.median(cpus)
        x = game / w
        print(f"headless {name}, {'existing' if existing else 'new'} save folder, taskset -c {o.core}: {game:.1f} s of game time "
              f"in {w * 1000:.1f} ms (min {min(walls) * 1000:.1f}) = {x:.0f}x real time, CPU {c * 1000:.1f} ms = {game / c:.0f}x per core "
              f"(target >= {TARGET_X}x: {'meets' if x >= TARGET_X else 'misses'}; aim {AIM_X}x)")
    with tempfile.TemporaryDirectory() as tmp:
        shim = os.path.join(tmp, "wait_shim.so")
        if subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", shim, os.path.join(HERE, "wait_shim.c")]).returncode == 0:
            for name, what, existing in cases:
                w = wait_breakdown(o.exe, o.core, shim, existing, what, max(3, o.runs // 2))
                if w:
                    print(f"headless {name}, {'existing' if existing else 'new'} save folder, main thread: wall {w[0]:.1f} ms = "
                          f"{w[1]:.1f} on the core + {w[2]:.1f} waiting for it + {w[3]:.1f} blocked (syncs, locks, disk)")
    if os.environ.get("LD_DEBUG") is None:
        libs = subprocess.run(["ldd", o.exe], stdout=subprocess.PIPE).stdout.decode().count("=>")
        print(f"shared libraries the executable loads at start: {libs}")


if __name__ == "__main__":
    sys.exit(main())
