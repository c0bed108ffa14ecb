#!/usr/bin/env bash
# Regenerates resources/*.jpg, tests/data/jpeg/*.jpg and the fuzz seeds with
# tools/make_pictures.cpp (our own drawing code and libjpeg).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
cmake --build "$build" --target make_pictures
"$build/tools/make_pictures" "$here"
