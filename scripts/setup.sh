#!/usr/bin/env bash
# Installs what the build, the program and the tests need on a Debian machine
# (only what is missing), then configures and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n
  qt6-multimedia-dev libqt6multimedia6 gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  qt6-svg-dev libqt6svg6 libqt6svgwidgets6
  libgtest-dev libgmock-dev libbenchmark-dev
  libxcb1-dev
  fonts-liberation xvfb xauth poppler-utils
  python3 python3-dbfread
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -q
  $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
fi

build_dir=${KAZETOVNA_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja ${KAZETOVNA_CMAKE_ARGS:-}
cmake --build "$build_dir"
