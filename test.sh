#!/usr/bin/env bash
# Builds everything (the game, the tests, the benchmarks) with gcc and runs
# every test; then builds the game and its tests once more with clang, where
# warnings are errors, with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs them again there (tools/ci_checks.sh; the fuzz targets are built,
# and run only when TATTOO_FUZZ_SECONDS says for how long).
# Arguments go to ctest (./test.sh -R Sqlite). TATTOO_SKIP_CLANG=1 skips the
# clang round (CI runs it as a stage of its own).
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
  TATTOO_FUZZ_SECONDS="${TATTOO_FUZZ_SECONDS:-0}" tools/ci_checks.sh "$@"
fi
