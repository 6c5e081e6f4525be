#!/usr/bin/env bash
# The browser tests of the modern site: installs the locked Node packages when they are
# missing or stale (never a browser: Debian's chromium is used), then runs the tests
# against sites made by the given zentrova-cli (with --install-only, only installs).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
arg="${1:?usage: run.sh path/to/zentrova-cli | --install-only}"
[[ "$arg" == --install-only ]] || cli="$(realpath "$arg")"
cd "$here"
if [[ ! -f node_modules/.package-lock.json || package-lock.json -nt node_modules/.package-lock.json ]]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
[[ "$arg" == --install-only ]] && exit 0
ZENTROVA_CLI="$cli" exec node --test site.test.js hostile.test.js
