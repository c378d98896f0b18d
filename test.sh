#!/usr/bin/env bash
# Builds everything (the game, the tests, the benchmarks) and runs every test.
# Arguments go to ctest (./test.sh -R Sqlite).
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
install_missing_packages

build="${TATTOO_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja -DTATTOO_BUILD_TESTS=ON -DTATTOO_BUILD_BENCH=ON
cmake --build "$build"

cd "$build"
jobs="$(nproc)"
# Window tests need a display; without one they get a virtual one.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$jobs" "$@"
fi
exec ctest --output-on-failure -j"$jobs" "$@"
