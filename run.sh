#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/build_program.sh"
build="${BUILD_DIR:-$here/build}"
exec "$build/src/shell/tavrin" "$@"
