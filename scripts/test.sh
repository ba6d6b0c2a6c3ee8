#!/usr/bin/env bash
# Sets the machine up, builds everything with the sanitizers and runs every test, builds it again
# as a plain Release build and runs every test there, and then runs each fuzz target for a
# bounded time. Any failure or sanitizer report fails the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

cmake -S "$top" -B "$top/build-test" -DCMAKE_BUILD_TYPE=Debug -DVARN_SANITIZE=ON -DVARN_BENCH=ON >/dev/null
cmake --build "$top/build-test" -j"$jobs"
(cd "$top/build-test" && ctest --output-on-failure -j"$jobs" --timeout 600)

# The same tests in a plain optimised build without sanitizers: code that works only in the
# sanitizers' memory layout (a dangling pointer into a dead stack frame, say) fails here.
cmake -S "$top" -B "$top/build-release" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build-release" -j"$jobs"
(cd "$top/build-release" && ctest --output-on-failure -j"$jobs" --timeout 600)

# The fuzz targets need clang's libFuzzer.
cmake -S "$top" -B "$top/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARN_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$top/build-fuzz" -j"$jobs"
bash "$top/fuzz/run.sh" "$top/build-fuzz/fuzz" "${FUZZ_SECONDS:-30}"
