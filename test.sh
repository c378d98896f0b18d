#!/usr/bin/env bash
# Builds everything (the game, the tests, the benchmarks) with gcc and runs
# every test; then builds the game and its tests once more with clang
# (warnings are errors there) and runs them again.
# Arguments go to ctest (./test.sh -R Sqlite). TATTOO_SKIP_CLANG=1 skips the
# clang build (CI never does).
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
install_missing_packages

run_tests() {
  local dir="$1"
  shift
  (
    cd "$dir"
    jobs="$(nproc)"
    # Window tests need a display; without one they get a virtual one.
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
      exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$jobs" "$@"
    fi
    exec ctest --output-on-failure -j"$jobs" "$@"
  )
}

build="${TATTOO_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja -DTATTOO_BUILD_TESTS=ON -DTATTOO_BUILD_BENCH=ON
cmake --build "$build"
run_tests "$build" "$@"

if [ "${TATTOO_SKIP_CLANG:-0}" != 1 ]; then
  clang_build="${TATTOO_CLANG_BUILD_DIR:-build-clang}"
  CC=clang CXX=clang++ cmake -S . -B "$clang_build" -G Ninja -DTATTOO_BUILD_TESTS=ON -DTATTOO_BUILD_BENCH=OFF \
    -DTATTOO_WARNINGS_AS_ERRORS=ON
  cmake --build "$clang_build"
  run_tests "$clang_build" "$@"
fi
