#!/usr/bin/env bash
# The sanitizer builds of the test suite: AddressSanitizer + UndefinedBehaviorSanitizer over
# every test (and the fuzz targets, briefly), ThreadSanitizer over the threaded tests (the test
# suites whose names end in "Threads"). VELL02_WERROR=ON in the environment makes warnings errors.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
werror=${VELL02_WERROR:-OFF}
# -O1 with line tables only: as fast to run as -O2 under the sanitizers, much faster to build.
san_flags="-O1 -gline-tables-only -DNDEBUG"

export CC=clang CXX=clang++
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

cmake -S . -B build-asan -G Ninja -DVELL02_SANITIZE=address -DVELL02_FUZZ=ON \
      -DVELL02_TESTS_ONLY=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELL02_WERROR="$werror" \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$san_flags" >/dev/null
cmake --build build-asan
ctest --test-dir build-asan -j"$jobs" --output-on-failure
if [ -x tools/fuzz.sh ]; then tools/fuzz.sh build-asan 20; fi

cmake -S . -B build-tsan -G Ninja -DVELL02_SANITIZE=thread -DVELL02_TESTS_ONLY=ON \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELL02_WERROR="$werror" \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$san_flags" >/dev/null
cmake --build build-tsan --target vell02-tests
VELL02_HEADLESS=1 ./build-tsan/vell02-tests --gtest_filter='*Threads.*'
