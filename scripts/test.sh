#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs every test, then on a plain build the tests under memory limits.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
# Ninja starts a target's compiles while the libraries it links are still being built; make
# waits for each library's link, leaving a core idle about a tenth of a build on two cores. A build
# folder made before keeps the generator it was made with (CMake refuses another).
generator() {
  [ -f "$1/CMakeCache.txt" ] || echo "-GNinja"
}
cmake -S . -B build/asan $(generator build/asan) -DCMAKE_BUILD_TYPE=Debug -DPVX_SANITIZE=ON -DPVX_TESTS=ON > build-asan-configure.log 2>&1 \
  || { cat build-asan-configure.log; exit 1; }
rm -f build-asan-configure.log
cmake --build build/asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# LeakSanitizer's thread tracer has been seen to crash at a test program's exit on a loaded
# two-core machine, after the program's cases had all passed: that says nothing of the code under
# test, so a test that failed so alone is run once more. Any other failure fails the run.
# As many tests as cores: they wait for little (a twentieth of two cores idle), and one more
# cost more than it filled (the run's kernel time grows with the processes faulting in pages).
status=0
ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 600 || status=$?
if [ "$status" -ne 0 ]; then
  retry=$(python3 scripts/tracer_crashes.py build/asan/Testing/Temporary) || exit "$status"
  [ -n "$retry" ] || exit "$status"
  echo "test.sh: running again, after LeakSanitizer's tracer crashed at their exit: $retry"
  ctest --test-dir build/asan --output-on-failure --timeout 600 -R "^($(echo "$retry" | tr ' ' '|'))\$"
fi
total=$(ctest --test-dir build/asan -N | sed -n 's/^Total Tests: *//p')
echo "test.sh: $total passed, 0 failed"

# The tests under an address-space limit or on glibc's heap (ctest's label "memory": the cases
# the sanitized suite leaves out, and the drawing commands on each side of where each stops drawing,
# scripts/memory_limits.sh; its whole sweep, 30 to 300 MB, by hand). A sanitized program cannot run
# under such a limit (the sanitizers reserve terabytes of address space), so a plain build does:
# unoptimised, the program and the two test programs holding them alone, to keep the run short
# (without precompiled headers: for two programs, making them costs more than it saves).
cmake -S . -B build/plain $(generator build/plain) -DCMAKE_BUILD_TYPE=None -DPVX_TESTS=ON -DPVX_SANITIZE=OFF \
  -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON > build-plain-configure.log 2>&1 \
  || { cat build-plain-configure.log; exit 1; }
rm -f build-plain-configure.log
cmake --build build/plain -j "$jobs" --target pvxhost sample_project test_platform_afx test_host_app > /dev/null
ctest --test-dir build/plain -L memory --output-on-failure -j "$jobs" --timeout 1800
memory=$(ctest --test-dir build/plain -N -L memory | sed -n 's/^Total Tests: *//p')
echo "test.sh: $memory tests under memory limits passed"
