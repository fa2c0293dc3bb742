#!/usr/bin/env bash
# Sets up, builds and runs every test headless:
#   1. the whole suite (model, readers, command-line tool, GUI offscreen),
#   2. window placement under Xvfb with a real window manager (openbox),
#   3. the suite again under AddressSanitizer + UndefinedBehaviorSanitizer
#      (large-file cases and benchmarks left out),
#   4. the tests of work on a worker thread under ThreadSanitizer (the
#      Qt-free core only: Qt itself is not instrumented),
#   5. each libFuzzer harness for a fixed number of runs from a fixed seed,
#   6. a short smoke run of the benchmarks,
#   7. the Qt-free core and tavix-cli cross-built for Windows (MinGW-w64),
#      their tests under Wine, and the Windows tavix-cli compared with the
#      Linux one on the same logs.
# Exits non-zero when anything fails.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

bash tools/setup.sh || exit 1

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/tavix-runtime-$(id -u)}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
jobs=$(nproc)
passed=0
failed=0

count_ctest() {  # adds the counts of a ctest log to passed/failed
  local line
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$1" | tail -n 1)
  if [ -n "$line" ]; then
    local total fails
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
    fails=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
    passed=$((passed + total - fails))
    failed=$((failed + fails))
  else
    failed=$((failed + 1))
  fi
}

stage() { printf '\n==== %s ====\n' "$*"; }

stage "build"
if ! bash tools/build.sh build; then
  echo "build failed"; exit 1
fi

stage "tests"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600 2>&1 | tee build/ctest.log
count_ctest build/ctest.log

if [ -x build/tests/gui/tavix-wm-placement ]; then
  stage "window placement under a window manager"
  if bash tools/wm_test.sh build; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
fi

stage "tests under AddressSanitizer and UndefinedBehaviorSanitizer"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$top/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
if bash tools/build.sh build-asan -DTAVIX_SANITIZE=ON -DTAVIX_BENCH=OFF; then
  ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 900 -LE large 2>&1 | tee build-asan/ctest.log
  count_ctest build-asan/ctest.log
else
  echo "sanitizer build failed"; failed=$((failed + 1))
fi
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

stage "work on a worker thread under ThreadSanitizer"
# Only the threaded tests' executables are built (the worker thread, the
# log read in two halves, the thread building on both cores); a data race
# fails its test.
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
if cmake -S "$top" -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIX_TSAN=ON -DTAVIX_QT=OFF \
     -DTAVIX_BENCH=OFF >/dev/null && cmake --build build-tsan -j"$jobs" --target session_work_tests readers_tests model_tests; then
  ctest --test-dir build-tsan --output-on-failure --timeout 600 -R '^(Progress|TwoCores|ThreadLarge\.ManyBlocks)' 2>&1 | tee build-tsan/ctest.log
  count_ctest build-tsan/ctest.log
else
  echo "ThreadSanitizer build failed"; failed=$((failed + 1))
fi
unset TSAN_OPTIONS

if [ -f fuzz/CMakeLists.txt ]; then
  stage "fuzzing (fixed seed and runs)"
  if bash tools/fuzz.sh; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
fi

if [ -x build/bench/tavix-bench ]; then
  stage "benchmark smoke run"
  if TAVIX_BENCH_SMOKE=1 build/bench/tavix-bench --benchmark_min_time=0.01 >build/bench-smoke.log 2>&1; then
    passed=$((passed + 1)); tail -n 20 build/bench-smoke.log
  else
    failed=$((failed + 1)); tail -n 40 build/bench-smoke.log
  fi
fi

stage "Windows build (MinGW-w64) and tests under Wine"
win_start=$(date +%s)
if bash tools/build.sh build-win -DCMAKE_TOOLCHAIN_FILE="$top/tools/mingw-w64-x86_64.cmake" \
     -DTAVIX_QT=OFF -DTAVIX_BENCH=OFF; then
  export TAVIX_WINEPREFIX=$top/build-win/wine-prefix
  # Make the Wine prefix once, before tests start Wine in parallel. Then
  # keep one Windows process (a command prompt reading from fd 9) running,
  # so Wine's own services stay up between the test programs; without it
  # every start pays for them again (seconds on a busy machine).
  tools/wine-run.sh wineboot --init >/dev/null 2>&1
  exec 9> >(exec tools/wine-run.sh cmd.exe >/dev/null 2>&1)
  ctest --test-dir build-win --output-on-failure -j"$jobs" --timeout 900 2>&1 | tee build-win/ctest.log
  count_ctest build-win/ctest.log
  gen=()
  if [ -x build/bench/gen/tavix-gen ]; then gen=(--gen build/bench/gen/tavix-gen); fi
  if python3 tests/windows/compare_cli.py --linux build/app/cli/tavix-cli \
       --windows build-win/app/cli/tavix-cli.exe --wine tools/wine-run.sh "${gen[@]}" \
       --examples examples --work build-win/compare; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
  fi
  exec 9>&-  # the command prompt reads its end and quits
  WINEPREFIX=$TAVIX_WINEPREFIX /usr/lib/wine/wineserver -w 2>/dev/null || true
  unset TAVIX_WINEPREFIX
else
  echo "Windows build failed"; failed=$((failed + 1))
fi
echo "Windows stage: $(($(date +%s) - win_start)) s"

echo
echo "summary: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
