#!/usr/bin/env bash
# Builds everything and starts the wizard.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
bash "$here/scripts/setup.sh"
cmake --build "$build" --target zentrova
exec "$build/src/app/zentrova" "$@"
