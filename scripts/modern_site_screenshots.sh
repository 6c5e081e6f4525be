#!/usr/bin/env bash
# The modern site's folder page with thumbnails, for the README: docs/site-folder-1280.png and
# docs/site-folder-375.png (headless chromium through puppeteer-core, Debian packages
# chromium and libvips-tools). See modern_site_screenshots.js.
# Usage: scripts/modern_site_screenshots.sh [OUT_DIR]   (default docs/)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
cmake --build "$build" --target zentrova-cli >/dev/null
bash "$here/tests/browser/run.sh" --install-only >/dev/null
node "$here/scripts/modern_site_screenshots.js" "$build/src/cli/zentrova-cli" "${1:-$here/docs}"
