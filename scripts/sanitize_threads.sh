#!/usr/bin/env bash
# Builds the core and its tests with ThreadSanitizer (clang where it is
# installed) and runs them: the worker pool, and everything that hands work
# to it (picture bands, compressed blocks written in pieces, the thumbnail
# fill, saves and conversions in the background, the repeat view), is
# checked for data races. The tests labelled "memory", which hold gigabytes
# on their own, are left out. A race fails the test that ran into it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
config=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_CORE_ONLY=ON -DTAVRIN_SANITIZE_THREADS=ON -DTAVRIN_BENCH=OFF)
if command -v clang++ >/dev/null 2>&1; then
  build="$here/build-tsan-clang"
  config+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
else
  build="$here/build-tsan"
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" "${config[@]}"
fi
cmake --build "$build"
export TSAN_OPTIONS="halt_on_error=1:abort_on_error=1:second_deadlock_stack=1${TSAN_OPTIONS:+:$TSAN_OPTIONS}"
cd "$build"
ctest --output-on-failure -LE memory -j"$(nproc)"
