#!/usr/bin/env bash
# Sets up and builds the program, installs it into its program folder and
# starts it from there. The program folder is $KAZETOVNA_HOME, or else
# Kazetovna2000 in the user's data folder ($XDG_DATA_HOME, or
# ~/.local/share): outside the checkout, so that deleting the build folder
# never deletes the user's catalogues. Installing replaces the program's own
# files and only adds what is missing of the user's data.
set -euo pipefail
# A relative $KAZETOVNA_HOME is meant from the folder the script is run in.
caller=$PWD
cd "$(dirname "$0")/.."
scripts/setup.sh
build_dir=${KAZETOVNA_BUILD_DIR:-build}
home=${KAZETOVNA_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/Kazetovna2000}
case $home in
  /*) ;;
  *) home=$caller/$home ;;
esac
cmake --install "$build_dir" --prefix "$home" >/dev/null
program=$home/Kazetovna2000
if [ ! -x "$program" ]; then
  echo "The program was not installed: $program is missing." >&2
  exit 1
fi
# Balloons and the assistant stand at absolute screen positions, which only
# X11 allows: on a Wayland desktop the program runs through XWayland.
if [ -z "${QT_QPA_PLATFORM:-}" ] && { [ -n "${WAYLAND_DISPLAY:-}" ] || [ "${XDG_SESSION_TYPE:-}" = wayland ]; }; then
  export QT_QPA_PLATFORM=xcb
fi
exec "$program" "$@"
