#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (build-fuzz/) and runs each for the given
# number of seconds (default 60), starting from the seed corpus in
# tests/data/fuzz_seeds. The growing corpus stays in build-fuzz/corpus/;
# inputs that crash are written to build-fuzz/artifacts/.
#
#   scripts/fuzz.sh [seconds] [target...]
#   targets: bmp_reader jpeg_decoder decompress mvk_reader face_blob mvk_edit config_ini update_check mvz_reader
#            wac_reader pcx_reader psd_reader picture_file picture_loader
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
((${#targets[@]})) || targets=(bmp_reader jpeg_decoder decompress mvk_reader face_blob mvk_edit config_ini update_check mvz_reader
  wac_reader pcx_reader psd_reader picture_file picture_loader)
build="$here/build-fuzz"
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVRIN_CORE_ONLY=ON -DTAVRIN_FUZZ=ON -DTAVRIN_BENCH=OFF
fi
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

declare -A seeds=([bmp_reader]=bmp [jpeg_decoder]=jpeg [decompress]=compressed [mvk_reader]=mvk
  [face_blob]=face [mvk_edit]=mvk [config_ini]=ini [update_check]=update [mvz_reader]=mvz
  [wac_reader]=wac [pcx_reader]=pcx [psd_reader]=psd [picture_file]=picture
  [picture_loader]="picture picture_toolkit")
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p "$build/artifacts"
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  for folder in ${seeds[$t]}; do cp -n "$here/tests/data/fuzz_seeds/$folder"/* "$corpus/"; done
  echo "== fuzz_$t for ${seconds}s"
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2560 -timeout=30 \
    -artifact_prefix="$build/artifacts/$t-" "$corpus"
done
