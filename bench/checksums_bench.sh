#!/usr/bin/env bash
# SHA-256 of a collection of large files, side by side in one run: the modern site with
# --checksums (an emptied site folder, so every file is read) against sha256sum over the same
# files, in one process and in one per core (xargs -P), then the modern site again over the
# unchanged collection (sums taken from the site's manifest). Wall, user and system seconds,
# medians of RUNS, alternating. The files are read from the page cache by every contender:
# the cache cannot be dropped without root, so all of them are read once untimed first.
# Usage: bench/checksums_bench.sh [files] [MB each]     (default 40 files of 50 MB: 2 GB)
# Environment: RUNS (default 3), BUILD_DIR (default build-cli-rel), BENCH_DIR, ZENTROVA_CLI.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${RUNS:-3}"
build="${BUILD_DIR:-$here/build-cli-rel}"
work="${BENCH_DIR:-/tmp/zentrova-sums-bench}"
n="${1:-40}"
mb="${2:-50}"
cores="$(nproc)"

# shellcheck source=bench/cli_tree.sh
source "$here/bench/cli_tree.sh"
build_cli "$here" "$build"

# Random bytes, so that nothing below the hash (compression, sparse files) helps anyone.
files="$work/files-$n-$mb"
if [[ ! -f "$files/.complete" ]]; then
  rm -rf "$files"
  mkdir -p "$files"
  echo "generating $n files of $mb MB in $files"
  for ((i = 0; i < n; i++)); do
    head -c "$((mb << 20))" /dev/urandom >"$files/$(printf 'part_%03d' "$i").bin"
  done
  touch "$files/.complete"
fi
list=("$files"/*.bin)

site="$work/site"
zentrova=("$cli" --source "$files" --html "$site" --site modern --checksums --force --quiet)

first_run() { rm -rf "$site" && "${zentrova[@]}"; }
one_process() { sha256sum "${list[@]}"; }
per_core() { printf '%s\0' "${list[@]}" | xargs -0 -n 1 -P "$cores" sha256sum; }

cat "${list[@]}" >/dev/null
first_run >/dev/null
declare -A wall user sys
names=(sha256sum per-core zentrova-first zentrova-second)
contender() {
  case $1 in
    sha256sum) one_process ;;
    per-core) per_core ;;
    zentrova-first) first_run ;;
    zentrova-second) "${zentrova[@]}" ;;
  esac
}
alternate "$runs" "${names[@]}"

printf '%d files of %d MB (%d MB), %d runs each, %d cores; load average at the end: %s\n' \
  "$n" "$mb" "$((n * mb))" "$runs" "$cores" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-16s %8s %8s %8s   %s\n' what wall user sys "wall of each run"
for name in "${names[@]}"; do
  printf '%-16s %8.3f %8.3f %8.3f   %s\n' "$name" "$(med "${wall[$name]}")" \
    "$(med "${user[$name]}")" "$(med "${sys[$name]}")" "${wall[$name]}"
done
ratio() { awk -v a="$(med "${wall[$1]}")" -v b="$(med "${wall[$2]}")" 'BEGIN { printf "%.3f", a / b }'; }
printf 'first run / sha256sum: %s; first run / sha256sum per core: %s; second / first: %s\n' \
  "$(ratio zentrova-first sha256sum)" "$(ratio zentrova-first per-core)" \
  "$(ratio zentrova-second zentrova-first)"
# The site's sums are those sha256sum finds.
(cd "$files" && sha256sum --quiet -c "$site/SHA256SUMS") && echo "sha256sum -c SHA256SUMS: all OK"
