#!/usr/bin/env bash
# Saves a PNG of every wizard page (at 640x420 and 900x600) into the given directory.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
out="${1:?usage: screenshots.sh OUTPUT_DIR}"
cmake --build "$build" --target zentrova-screenshots
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/src/gui/zentrova-screenshots" "$out"
ls "$out"
