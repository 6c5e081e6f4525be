#!/bin/bash
# Saving and loading a list of ROWS rows (default 1,000,000) in the list file (UTF-8 CSV)
# and in DIRINFO, RUNS times each (default 5), one process an operation so that each peak
# resident size is that operation's. Prints the median seconds and the largest peak.
set -euo pipefail
ROWS=${1:-1000000}
RUNS=${2:-5}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD_DIR:-$ROOT/build-rel}
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DZENTROVA_GUI=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
ninja -C "$BUILD" list_files >/dev/null
BIN=$BUILD/bench/list_files
WORK=$(mktemp -d /tmp/zentrova-list-bench.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# Each line of a run's output: "... seconds S cpu C peak_kib K ..."; the medians of S and C
# and the largest K.
median_of() {
  awk -v key="$1" '{ for (i = 1; i < NF; i++) if ($i == key) print $(i + 1) }' |
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
summarise() {
  local lines peak
  lines=$(cat)
  peak=$(awk '{ for (i = 1; i < NF; i++) if ($i == "peak_kib" && $(i + 1) > k) k = $(i + 1) } END { print k + 0 }' <<<"$lines")
  printf '%8.3f s wall  %8.3f s cpu  %6d MiB\n' "$(median_of seconds <<<"$lines")" \
    "$(median_of cpu <<<"$lines")" "$((peak / 1024))"
}

for kind in csv dirinfo; do
  file=$WORK/list.$kind
  printf 'save %-8s' "$kind"
  for _ in $(seq "$RUNS"); do "$BIN" save "$kind" "$ROWS" "$file"; done | summarise
  printf 'load %-8s' "$kind"
  for _ in $(seq "$RUNS"); do "$BIN" load "$file"; done | summarise
  printf '  %s: %s bytes\n' "$kind" "$(stat -c %s "$file")"
done
# What reading the bytes alone costs (page cache warm).
printf 'cat both    '
for _ in $(seq "$RUNS"); do
  start=$(date +%s.%N); cat "$WORK"/list.* >/dev/null; end=$(date +%s.%N)
  echo "seconds $(echo "$end - $start" | bc) cpu 0 peak_kib 0"
done | summarise
