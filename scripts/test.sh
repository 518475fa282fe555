#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DPVX_SANITIZE=ON -DPVX_TESTS=ON > build-asan-configure.log 2>&1 \
  || { cat build-asan-configure.log; exit 1; }
rm -f build-asan-configure.log
cmake --build build/asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# LeakSanitizer's thread tracer has been seen to crash at a test program's exit on a loaded
# two-core machine, after the program's cases had all passed: that says nothing of the code under
# test, so a test that failed so alone is run once more. Any other failure fails the run.
status=0
ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 600 || status=$?
[ "$status" -eq 0 ] && exit 0
retry=$(python3 scripts/tracer_crashes.py build/asan/Testing/Temporary) || exit "$status"
[ -n "$retry" ] || exit "$status"
echo "test.sh: running again, after LeakSanitizer's tracer crashed at their exit: $retry"
ctest --test-dir build/asan --output-on-failure --timeout 600 -R "^($(echo "$retry" | tr ' ' '|'))\$"
total=$(ctest --test-dir build/asan -N | sed -n 's/^Total Tests: *//p')
echo "test.sh: $total passed, 0 failed"
