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
# Says what is missing and how to install it, and stops.
needs_root() {
  echo "Missing packages: ${missing[*]}" >&2
  echo "Installing the missing packages needs root: run ./run.sh or ./test.sh as root, or as a user who may use sudo." >&2
  echo "As root: apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
}

if ((${#missing[@]})); then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || needs_root
    sudo_cmd=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  if ! "${sudo_cmd[@]}" apt-get update -qq ||
    ! DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
    # A user whom sudo refuses (not in the sudoers file, or no password
    # given) is told what to run; after a refusal of apt-get itself sudo
    # still lets the user in without asking again.
    if ((${#sudo_cmd[@]})) && ! sudo -n true 2>/dev/null; then needs_root; fi
    exit 1
  fi
fi

build="${BUILD_DIR:-$here/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
fi
