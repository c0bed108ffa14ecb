#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/setup.sh"
build="${BUILD_DIR:-$here/build}"
cmake --build "$build" --target tavrin
exec "$build/src/shell/tavrin" "$@"
