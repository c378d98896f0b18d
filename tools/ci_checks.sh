#!/usr/bin/env bash
# The clang round of ./test.sh and CI: one build serves the warnings, the
# sanitizers and the fuzzers, in build-clang/:
#   1. everything built with clang, every warning an error, with
#      AddressSanitizer and UndefinedBehaviorSanitizer, and the libFuzzer
#      targets of fuzz/;
#   2. every test (unit tests, and scenarios through the executable) run there;
#   3. each fuzz target for a bounded time, seeded from data/ and the scenario
#      scripts;
#   4. the figures: tests, the save storm's kills, fuzz runs, findings.
# Arguments go to ctest (tools/ci_checks.sh -R Sqlite).
# TATTOO_FUZZ_SECONDS (default 25) is the time per fuzz target; 0 skips them.
# TATTOO_CLANG_BUILD_DIR (default build-clang) is the build folder.
# Without clang (or its libFuzzer) the build falls back to gcc's sanitizers
# alone, warnings not errors: gcc's differ.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
install_missing_packages

root="$PWD"
build="${TATTOO_CLANG_BUILD_DIR:-build-clang}"
seconds="${TATTOO_FUZZ_SECONDS:-25}"
jobs="$(nproc)"

cxx=g++
fuzz=OFF
werror=OFF
probe="$(mktemp -d)"
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/f.cpp"
if command -v clang++ >/dev/null 2>&1 && clang++ -fsanitize=fuzzer,address,undefined "$probe/f.cpp" -o "$probe/f" 2>/dev/null; then
  cxx=clang++
  fuzz=ON
  werror=ON
fi
rm -rf "$probe"
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "^CMAKE_CXX_COMPILER:.*$cxx\$" "$build/CMakeCache.txt"; then
  rm -rf "$build"  # another compiler was configured here
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DTATTOO_SANITIZE=ON \
  -DTATTOO_BUILD_FUZZ="$fuzz" -DTATTOO_WARNINGS_AS_ERRORS="$werror" -DTATTOO_BUILD_TESTS=ON -DTATTOO_BUILD_BENCH=OFF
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
# Tests that open a real window through the executable. They load the GL
# driver (Mesa's llvmpipe), which leaks at exit and is unloaded before the
# leak check, so no suppression can name it: they run with every check but
# the leak check.
window_tests='^(WindowRun|StartUpWindow)[.]'
testlog="$build/Testing/Temporary/LastTest.log"
if [ $# -eq 0 ]; then
  run_ctest "$build/ci-ctest.txt" -E "$window_tests"
  reports="$(grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$testlog" || true)"
  storm="$(grep -h '^save storm:' "$testlog" | tail -1 || true)"
  kills="$(grep -h '^kill storm:' "$testlog" | tail -1 || true)"
  ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" run_ctest "$build/ci-ctest-window.txt" -R "$window_tests"
  reports=$((reports + $(grep -cE 'ERROR: AddressSanitizer|runtime error:' "$testlog" || true)))
  logs=("$build/ci-ctest.txt" "$build/ci-ctest-window.txt")
else
  # A chosen set (./test.sh -R Sqlite) runs in one pass, without the leak
  # check when it takes a window test.
  checks="$ASAN_OPTIONS"
  if (cd "$build" && ctest -N "$@") | grep -qE 'Test +#[0-9]+: (WindowRun|StartUpWindow)[.]'; then
    checks="$checks:detect_leaks=0"
  fi
  ASAN_OPTIONS="$checks" run_ctest "$build/ci-ctest.txt" "$@"
  reports="$(grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$testlog" || true)"
  storm="$(grep -h '^save storm:' "$testlog" | tail -1 || true)"
  kills="$(grep -h '^kill storm:' "$testlog" | tail -1 || true)"
  logs=("$build/ci-ctest.txt")
fi
total=0
bad=0
for log in "${logs[@]}"; do
  total=$((total + $(count_of "$log" total)))
  bad=$((bad + $(count_of "$log" failed)))
done
figures+=("sanitizers ($cxx, ASan + UBSan): $total tests, $bad failed, $reports sanitizer reports")
figures+=("${storm:-save storm: no figures (the test did not run)} (under ASan)")
figures+=("${kills:-kill storm: no figures (the test did not run)} (under ASan)")
plain="${TATTOO_BUILD_DIR:-build}/Testing/Temporary/LastTest.log"
if [ -f "$plain" ] && grep -q '^save storm:' "$plain"; then
  figures+=("$(grep -h '^save storm:' "$plain" | tail -1) (./test.sh's build)")
fi
if [ -f "$plain" ] && grep -q '^kill storm:' "$plain"; then
  figures+=("$(grep -h '^kill storm:' "$plain" | tail -1) (./test.sh's build)")
fi

# Seeds: the game's own files of each kind.
seeds_for() {
  case "$1" in
    scene) ls data/scenes/*.json ;;
    script) ls tests/scenarios/*.script tests/scenarios/screenshots/*.script ;;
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
