#!/usr/bin/env bash
# Every figure of the README's performance table from one run, each printed
# beside its target: the Google benchmarks pinned to one core, the headless
# runs as whole processes, the window figures under Xvfb (the game on cores
# 2-14, away from the two kept free for CI) and the peer comparison. Writes the
# whole output to docs/bench-results.txt (or the file given) as well: the
# README table quotes it.
#
#   bench/run_all.sh [build-folder] [output-file]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-docs/bench-results.txt}
core=${TATTOO_BENCH_CORE:-$(( $(nproc) - 1 ))}
filter='Scheduler|Frame_|Headless|RenderFrame|PaintFill$|PaintUndoFill$|PaintRedoFill$|PaintFillVsOpenCV|AutoplayedFreeModeLevel|StoreFlush'
{
    echo "# $(date -u +%FT%TZ) $(git rev-parse --short HEAD) on $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
    echo "## benchmarks, taskset -c $core"
    taskset -c "$core" "$build/benchmarks" --benchmark_filter="$filter"
    echo "## headless level as a process"
    bench/headless_bench.py "$build/tattoo-studio" --core "$core"
    echo "## window"
    taskset -c 2-14 xvfb-run -a -s "-screen 0 1280x720x24" bench/window_bench.py "$build/tattoo-studio"
    echo "## beside a peer engine"
    taskset -c 2-14 xvfb-run -a -s "-screen 0 1280x720x24" bench/peer_bench.py "$build/tattoo-studio" --core "$core"
} 2>&1 | tee "$out"
