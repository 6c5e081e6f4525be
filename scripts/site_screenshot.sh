#!/usr/bin/env bash
# The generated site as a browser shows it, for the README: docs/site.png (900x480).
# Builds a small site with zentrova-cli and photographs its frameset page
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
# A small download archive with a description file for most programs (CR LF lines, as the
# wizard writes them).
mkdir -p "$scratch/files/games" "$scratch/texts"
while read -r name size; do
  head -c "$size" /dev/zero >"$scratch/files/$name"
done <<'LIST'
brickfall.zip 48211
chess.zip 181042
editor.exe 96530
games/blockdrop.zip 20480
games/lines.zip 35120
player.zip 240917
LIST
printf '%s\r\n' "Brickfall" "The classic bat-and-ball game, with 33 levels." >"$scratch/texts/brickfall.txt"
printf '%s\r\n' "Chess" "Play against the computer or a friend." >"$scratch/texts/chess.txt"
printf '%s\r\n' "Text editor" "A small editor for plain text files." >"$scratch/texts/editor.txt"
printf '%s\r\n' "Blockdrop" "Falling blocks." >"$scratch/texts/blockdrop.txt"
printf '%s\r\n' "Lines" "Five in a row clears the line." >"$scratch/texts/lines.txt"
printf '%s\r\n' "Music player" "Plays MP3 and OGG files, with a playlist." >"$scratch/texts/player.txt"
touch -d 2026-06-02T12:00 "$scratch"/files/* "$scratch"/files/games/*
SOURCE_DATE_EPOCH=1780401600 "$build/src/cli/zentrova-cli" --quiet --force \
  --source "$scratch/files" --subdirs --texts "$scratch/texts" --images "$scratch/texts" \
  --html "$scratch/html" --english --top-title "Download archive" \
  --colors title=#1F3B73,titleback=#DCE6F5,other=#202020,otherback=#F4F6FA >/dev/null

mkdir -p "$(dirname "$out")"
# A fresh profile and no background traffic: the picture depends on the pages alone.
flags=(--headless --disable-gpu --disable-background-networking --disable-component-update
       --disable-sync --no-first-run --hide-scrollbars "--user-data-dir=$scratch/profile"
       --window-size=900,480 "--screenshot=$out")
[[ $(id -u) -eq 0 ]] && flags+=(--no-sandbox)
"$browser" "${flags[@]}" "file://$scratch/html/index.htm" 2>/dev/null
ls -l "$out"
