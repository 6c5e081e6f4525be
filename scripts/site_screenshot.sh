#!/usr/bin/env bash
# The generated site as a browser shows it, for the README: docs/site.png (900x600).
# Builds a site from the test fixture with zentrova-cli and photographs its frameset page
# with headless Chromium (Debian package chromium).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
out="${1:-$here/docs/site.png}"
browser="$(command -v chromium || true)"
if [[ -z "$browser" ]]; then
  echo "headless Chromium is needed: apt-get install chromium" >&2
  exit 1
fi
cmake --build "$build" --target zentrova-cli

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp -r "$here/tests/data/site" "$scratch/site"
SOURCE_DATE_EPOCH=1700000000 "$build/src/cli/zentrova-cli" --quiet --force \
  --source "$scratch/site/files" --subdirs --texts "$scratch/site/texts" \
  --images "$scratch/site/images" --html "$scratch/html" --columns title,file,size,date,description \
  --colors title=#1F3B73,titleback=#DCE6F5,other=#202020,otherback=#F4F6FA \
  --top-title "Download archive" --english >/dev/null

mkdir -p "$(dirname "$out")"
# A fresh profile and no background traffic: the picture depends on the pages alone.
flags=(--headless --disable-gpu --disable-background-networking --disable-component-update
       --disable-sync --no-first-run --hide-scrollbars "--user-data-dir=$scratch/profile"
       --window-size=900,600 "--screenshot=$out")
[[ $(id -u) -eq 0 ]] && flags+=(--no-sandbox)
"$browser" "${flags[@]}" "file://$scratch/html/index.htm" 2>/dev/null
ls -l "$out"
