#!/usr/bin/env bash
# Builds the core and its tests with ASan and UBSan and runs them. Where
# clang is installed the same build also makes every libFuzzer target (the
# core is compiled once for both), so a target that no longer builds fails
# here.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
config=(-G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVRIN_CORE_ONLY=ON -DTAVRIN_SANITIZE=ON -DTAVRIN_BENCH=OFF)
if command -v clang++ >/dev/null 2>&1; then
  build="$here/build-sanitize-clang"
  config+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTAVRIN_FUZZ=ON)
else
  build="$here/build-sanitize"
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" "${config[@]}"
fi
cmake --build "$build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# More random sequences of the pattern document's model test than ./test.sh runs.
export TAVRIN_MODEL_SEEDS="${TAVRIN_MODEL_SEEDS:-1000}"
cd "$build"
ctest --output-on-failure -j"$(nproc)"
