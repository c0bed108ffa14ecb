#!/usr/bin/env bash
# Installs what is missing and builds the program with everything it loads
# at run time (the target tavrin) in $BUILD_DIR (default: build). What
# ./run.sh builds before it starts the program.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
build="${BUILD_DIR:-$here/build}"
cmake --build "$build" --target tavrin
