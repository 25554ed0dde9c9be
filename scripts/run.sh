#!/usr/bin/env bash
# Sets up, builds and starts the program from its program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
program=${KAZETOVNA_BUILD_DIR:-build}/Kazetovna2000/Kazetovna2000
if [ -x "$program" ]; then
  exec "$program" "$@"
fi
echo "Built; the program itself is not there yet."
