#!/usr/bin/env bash
# The modern site against the classic pages of the same list, side by side in one run: wall
# time of writing each (median of RUNS, alternating), the largest page of each and the total
# size of each site.
# Usage: bench/modern_bench.sh [files]      (default 100000)
# Environment: RUNS (default 5), BUILD_DIR (default build-cli-rel), BENCH_DIR, ZENTROVA_CLI.
# The tree is the one bench/cli_tree.sh makes (a description for every tenth file), with a
# picture for every hundredth file in pics/. The sites stay in BENCH_DIR/site-classic and
# BENCH_DIR/site-modern for the browser benchmarks.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${RUNS:-5}"
build="${BUILD_DIR:-$here/build-cli-rel}"
work="${BENCH_DIR:-/tmp/zentrova-cli-bench}"
n="${1:-100000}"

# shellcheck source=bench/cli_tree.sh
source "$here/bench/cli_tree.sh"
build_cli "$here" "$build"

mkdir -p "$work"
dir="$work/tree-$n"
generate "$n" "$dir"
if [[ ! -f "$dir/pics/.complete" ]]; then
  mkdir -p "$dir/pics"
  for ((i = 0; i < n; i += 100)); do
    printf 'GIF89a' >"$dir/pics/$(printf 'prog_%06d' "$i").gif"
  done
  touch "$dir/pics/.complete"
fi

common=(--source "$dir/files" --subdirs --texts "$dir/texts" --images "$dir/pics"
        --columns title,file,size,date,picture,description --force --quiet)
classic=("$cli" "${common[@]}" --html "$work/site-classic")
modern=("$cli" "${common[@]}" --site modern --html "$work/site-modern")

# One run into an emptied folder; prints its seconds.
timed() {
  local out=$1
  shift
  rm -rf "$out"
  local t0 t1
  t0=$(now)
  "$@" >/dev/null
  t1=$(now)
  awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }'
}

# Warm the page cache with one untimed run of each.
timed "$work/site-classic" "${classic[@]}" >/dev/null
timed "$work/site-modern" "${modern[@]}" >/dev/null
ct=() mt=()
for ((i = 0; i < runs; i++)); do
  ct+=("$(timed "$work/site-classic" "${classic[@]}")")
  mt+=("$(timed "$work/site-modern" "${modern[@]}")")
done
cmed=$(printf '%s\n' "${ct[@]}" | median)
mmed=$(printf '%s\n' "${mt[@]}" | median)

largest() { find "$1" -type f -name "$2" -printf '%s %P\n' | sort -n | tail -1; }
total() { du -sb "$1" | cut -f1; }

printf '%d files, %d runs each, load average at the end: %s\n' "$n" "$runs" \
  "$(cut -d' ' -f1-3 /proc/loadavg)"
printf 'classic  median %.3f s  (runs: %s)\n' "$cmed" "$(printf '%.3f ' "${ct[@]}")"
printf 'modern   median %.3f s  (runs: %s)\n' "$mmed" "$(printf '%.3f ' "${mt[@]}")"
printf 'ratio modern / classic: %.2f\n' "$(awk -v a="$mmed" -v b="$cmed" 'BEGIN { print a / b }')"
printf 'classic  largest page: %s bytes; site: %s bytes in %s files\n' \
  "$(largest "$work/site-classic" '*.htm')" "$(total "$work/site-classic")" \
  "$(find "$work/site-classic" -type f | wc -l)"
printf 'modern   largest page: %s bytes; site: %s bytes in %s files\n' \
  "$(largest "$work/site-modern" '*.html')" "$(total "$work/site-modern")" \
  "$(find "$work/site-modern" -type f | wc -l)"
printf 'modern   data/: %s bytes in %s pieces, feed.xml: %s bytes\n' \
  "$(total "$work/site-modern/data")" "$(find "$work/site-modern/data" -type f | wc -l)" \
  "$(stat -c %s "$work/site-modern/feed.xml")"
