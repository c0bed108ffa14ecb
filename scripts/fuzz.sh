#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (build-fuzz/), over an instrumented libjpeg
# built from Debian's source, and runs each for the given
# number of seconds (default 60), starting from the seed corpus in
# tests/data/fuzz_seeds. The growing corpus stays in build-fuzz/corpus/;
# inputs that crash are written to build-fuzz/artifacts/.
#
#   scripts/fuzz.sh [seconds] [target...]
#   targets: bmp_reader jpeg_decoder decompress mvk_reader face_blob mvk_edit config_ini update_check mvz_reader
#            wac_reader pcx_reader psd_reader instance_message library_rows library_records large_settings
#            picture_file picture_loader clipboard_picture library_file instance_channel
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
((${#targets[@]})) || targets=(bmp_reader jpeg_decoder decompress mvk_reader face_blob mvk_edit config_ini update_check mvz_reader
  wac_reader pcx_reader psd_reader instance_message library_rows library_records large_settings picture_file picture_loader
  clipboard_picture library_file instance_channel)
build="$here/build-fuzz"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -g -O1"

# libjpeg for the fuzz build: Debian's own source of libjpeg-turbo, fetched
# through apt from the machine's Debian sources (as source packages, into
# build-fuzz only) and built with the fuzzer's instrumentation, without
# SIMD code, which the fuzzer cannot follow: the JPEG targets then see the
# decoder's branches, not only ours.
jpeg="$build/libjpeg"
if [ ! -f "$jpeg/lib/libjpeg.a" ]; then
  apt="$build/apt"
  mkdir -p "$apt/lists/partial" "$apt/parts" "$apt/source"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$apt/parts/debian.sources"
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt/parts/debian.list"
  fi
  opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/parts" -o Dir::State::Lists="$apt/lists"
    -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=)
  apt-get "${opts[@]}" update -qq
  (cd "$apt/source" && apt-get "${opts[@]}" source -qq libjpeg-turbo)
  src="$(find "$apt/source" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)"
  CC=clang cmake -S "$src" -B "$build/libjpeg-build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$flags" -DWITH_SIMD=0 -DENABLE_SHARED=0 -DENABLE_STATIC=1 -DWITH_TURBOJPEG=0 \
    -DCMAKE_INSTALL_PREFIX="$jpeg" -DCMAKE_INSTALL_LIBDIR="$jpeg/lib"
  cmake --build "$build/libjpeg-build" --target install
fi

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVRIN_CORE_ONLY=ON -DTAVRIN_FUZZ=ON -DTAVRIN_BENCH=OFF \
    -DJPEG_INCLUDE_DIR="$jpeg/include" -DJPEG_LIBRARY="$jpeg/lib/libjpeg.a"
fi
# Each target on its own: one that does not build is reported, and the
# others still run.
built=()
failed=()
for t in "${targets[@]}"; do
  if cmake --build "$build" --target "fuzz_$t"; then built+=("$t"); else failed+=("$t"); fi
done

declare -A seeds=([bmp_reader]=bmp [jpeg_decoder]=jpeg [decompress]=compressed [mvk_reader]=mvk
  [face_blob]=face [mvk_edit]=mvk [config_ini]=ini [update_check]=update [mvz_reader]=mvz
  [wac_reader]=wac [pcx_reader]=pcx [psd_reader]=psd [instance_message]=instance [library_rows]=library
  [library_records]=records [large_settings]=settings [picture_file]=picture [picture_loader]="picture picture_toolkit"
  [clipboard_picture]=clipboard [library_file]=library_file [instance_channel]=instance_channel)
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p "$build/artifacts"
for t in "${built[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  for folder in ${seeds[$t]}; do cp -n "$here/tests/data/fuzz_seeds/$folder"/* "$corpus/"; done
  echo "== fuzz_$t for ${seconds}s"
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2560 -timeout=30 \
    -artifact_prefix="$build/artifacts/$t-" "$corpus"
done
if ((${#failed[@]})); then
  echo "These fuzz targets did not build: ${failed[*]}" >&2
  exit 1
fi
