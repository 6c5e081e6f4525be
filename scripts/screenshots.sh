#!/usr/bin/env bash
# Pictures of the wizard, made headless.
#   screenshots.sh OUTPUT_DIR   every page at 640x420 and 900x600, and each preview picture
#   screenshots.sh --docs       the six pages at 640x420 for the README, as docs/wizard-*.png,
#                               and the first save dialog of "Generate All Files" and the
#                               Check window, as docs/dialog-*.png
# Under Xvfb (QT_QPA_PLATFORM=xcb xvfb-run ...) each dialog's picture is the whole screen.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
out="${1:?usage: screenshots.sh OUTPUT_DIR | --docs}"
cmake --build "$build" --target zentrova-screenshots
run() { QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/src/gui/zentrova-screenshots" "$1"; }

if [[ "$out" != --docs ]]; then
  run "$out"
  ls "$out"
  exit 0
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
run "$scratch"
mkdir -p "$here/docs"
for page in 0-directory 1-text 2-list 3-color 4-output 5-finish; do
  cp "$scratch/page$page-640x420.png" "$here/docs/wizard-$page.png"
done
cp "$scratch/dialog-russian-1.png" "$here/docs/dialog-save.png"
cp "$scratch/dialog-english-4.png" "$here/docs/dialog-check.png"
ls -l "$here"/docs/wizard-*.png "$here"/docs/dialog-*.png
