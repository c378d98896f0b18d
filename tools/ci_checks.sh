#!/usr/bin/env bash
# The checks CI runs after ./test.sh, to keep crashes, memory faults and
# undefined behaviour found:
#   1. every test (unit tests, and scenarios through the executable) built with
#      AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/;
#   2. with clang, each libFuzzer target of fuzz/ for a bounded time, seeded
#      from data/ and the scenario scripts;
#   3. the figures: tests, the save storm's kills, fuzz runs, findings.
# TATTOO_FUZZ_SECONDS (default 25) is the time per fuzz target; 0 skips them.
# TATTOO_CHECK_BUILD_DIR (default build-asan) is the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
install_missing_packages

root="$PWD"
build="${TATTOO_CHECK_BUILD_DIR:-build-asan}"
seconds="${TATTOO_FUZZ_SECONDS:-25}"
jobs="$(nproc)"

# One build serves both: clang's sanitizers with libFuzzer's coverage when
# clang is there, else gcc's sanitizers alone.
cxx=g++
fuzz=OFF
probe="$(mktemp -d)"
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/f.cpp"
if command -v clang++ >/dev/null 2>&1 && clang++ -fsanitize=fuzzer,address,undefined "$probe/f.cpp" -o "$probe/f" 2>/dev/null; then
  cxx=clang++
  fuzz=ON
fi
rm -rf "$probe"
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "^CMAKE_CXX_COMPILER:.*$cxx\$" "$build/CMakeCache.txt"; then
  rm -rf "$build"  # another compiler was configured here
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DTATTOO_SANITIZE=ON -DTATTOO_BUILD_FUZZ="$fuzz" \
  -DTATTOO_BUILD_TESTS=ON -DTATTOO_BUILD_BENCH=OFF
cmake --build "$build"

# Reports stop the process (halt_on_error) so a test fails on its first one;
# the suppression files say why each entry is there.
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/tools/sanitizers/ubsan.supp"
export LSAN_OPTIONS="suppressions=$root/tools/sanitizers/lsan.supp:print_suppressions=0"

status=0
passed=0
failed=0
figures=()

echo "== tests under AddressSanitizer + UndefinedBehaviorSanitizer ($cxx) =="
launcher=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  launcher=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi
run_ctest() {  # log file, ctest arguments...
  local log="$1"
  shift
  if (cd "$build" && "${launcher[@]}" ctest --output-on-failure -j"$jobs" --timeout 600 "$@") 2>&1 | tee "$log"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    status=1
  fi
}
count_of() {  # "N tests failed out of M" -> M (total) or N (failed)
  local line
  line="$(grep -E 'tests failed out of [0-9]+' "$1" | tail -1)"
  case "$2" in
    total) echo "$line" | grep -oE '[0-9]+$' || echo 0 ;;
    failed) echo "$line" | grep -oE '[0-9]+ tests failed' | grep -oE '^[0-9]+' || echo 0 ;;
  esac
}
# Tests that open a real window through the executable.
window_tests='^(WindowRun|StartUpWindow)[.]'
run_ctest "$build/ci-ctest.txt" -E "$window_tests"
testlog="$build/Testing/Temporary/LastTest.log"
reports="$(grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$testlog" || true)"
storm="$(grep -h '^save storm:' "$testlog" | tail -1 || true)"
# The windowed runs load the GL driver (Mesa's llvmpipe), which leaks at exit
# and is unloaded before the leak check, so no suppression can name it: those
# tests run with every check but the leak check.
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" run_ctest "$build/ci-ctest-window.txt" -R "$window_tests"
reports=$((reports + $(grep -cE 'ERROR: AddressSanitizer|runtime error:' "$testlog" || true)))
total=$(($(count_of "$build/ci-ctest.txt" total) + $(count_of "$build/ci-ctest-window.txt" total)))
bad=$(($(count_of "$build/ci-ctest.txt" failed) + $(count_of "$build/ci-ctest-window.txt" failed)))
figures+=("sanitizers ($cxx, ASan + UBSan): $total tests, $bad failed, $reports sanitizer reports")
figures+=("${storm:-save storm: no figures (the test did not run)} (under ASan)")
plain="${TATTOO_BUILD_DIR:-build}/Testing/Temporary/LastTest.log"
if [ -f "$plain" ] && grep -q '^save storm:' "$plain"; then
  figures+=("$(grep -h '^save storm:' "$plain" | tail -1) (./test.sh's build)")
fi

# Seeds: the game's own files of each kind.
seeds_for() {
  case "$1" in
    scene) ls data/scenes/*.json ;;
    script) ls tests/scenarios/*.script tools/*.script ;;
    page_config) ls data/pages/*.json ;;
    clip) ls data/clips/*.json ;;
  esac
}

if [ "$fuzz" = ON ] && [ "$seconds" -gt 0 ]; then
  for target in scene script page_config clip; do
    echo "== fuzz_$target for ${seconds} s =="
    corpus="$build/fuzz-corpus/$target"
    seeds="$build/fuzz-seeds/$target"
    findings="$build/fuzz-findings"
    rm -rf "$seeds"
    mkdir -p "$corpus" "$seeds" "$findings"
    seeds_for "$target" | xargs -I{} cp {} "$seeds/"
    out="$build/fuzz-$target.txt"
    # Only the scene target runs frames; each target keeps to one process and its own time.
    if "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
        -artifact_prefix="$findings/$target-" "$corpus" "$seeds" >"$out" 2>&1; then
      passed=$((passed + 1))
      found=0
    else
      failed=$((failed + 1))
      status=1
      found=1
      tail -60 "$out"
    fi
    runs="$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$out" | grep -oE '[0-9]+$' || echo '?')"
    figures+=("fuzz_$target: $runs runs in ${seconds} s from $(ls "$seeds" | wc -l) seeds, $found findings")
  done
elif [ "$fuzz" != ON ]; then
  figures+=("fuzz: skipped, no clang with libFuzzer")
fi

echo "== figures =="
printf '%s\n' "${figures[@]}"
echo "checks: $passed passed, $failed failed"
exit "$status"
