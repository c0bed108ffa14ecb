#!/usr/bin/env bash
# Installs what the build and the tests need (Debian 12) and configures the
# build folder. Safe to run again: it installs only missing packages and
# reconfigures only when there is no build yet.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev
  libbenchmark-dev zlib1g-dev libjpeg-dev libpng-dev libstb-dev libsqlite3-dev qt6-base-dev
  libqt6opengl6-dev qt6-charts-dev qt6-image-formats-plugins libqt6svg6
  qt6-qpa-plugins qt6-translations-l10n fonts-wqy-microhei fonts-wqy-zenhei xvfb xauth clang libclang-rt-14-dev
  xdg-utils desktop-file-utils libfile-mimeinfo-perl shared-mime-info)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Missing packages: ${missing[*]}" >&2
      echo "Installing the missing packages needs root: run ./run.sh or ./test.sh as root, or as a user who may use sudo." >&2
      exit 1
    fi
    sudo_cmd=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build="${BUILD_DIR:-$here/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
fi
