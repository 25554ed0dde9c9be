#!/usr/bin/env bash
# Sets up, builds and starts the program from its program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
program=${KAZETOVNA_BUILD_DIR:-build}/Kazetovna2000/Kazetovna2000
if [ ! -x "$program" ]; then
  echo "The program was not built: $program is missing." >&2
  exit 1
fi
# Balloons and the assistant stand at absolute screen positions, which only
# X11 allows: on a Wayland desktop the program runs through XWayland.
if [ -z "${QT_QPA_PLATFORM:-}" ] && { [ -n "${WAYLAND_DISPLAY:-}" ] || [ "${XDG_SESSION_TYPE:-}" = wayland ]; }; then
  export QT_QPA_PLATFORM=xcb
fi
exec "$program" "$@"
