#!/usr/bin/env bash
# zentrova-cli --check against the run it checks, same options, same generated tree: the
# check must cost no more than the run.
# Usage: bench/check_bench.sh [files ...]   (default: 100000)
# Environment: RUNS (default 7), BUILD_DIR (default build-cli-rel), BENCH_DIR, ZENTROVA_CLI,
# SEPARATE=1 to time both with --separate (one page per file).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${RUNS:-7}"
build="${BUILD_DIR:-$here/build-cli-rel}"
work="${BENCH_DIR:-/tmp/zentrova-check-bench}"
sizes=("$@")
((${#sizes[@]})) || sizes=(100000)

command -v perl >/dev/null || { echo "missing perl" >&2; exit 1; }

# shellcheck source=bench/cli_tree.sh
source "$here/bench/cli_tree.sh"
build_cli "$here" "$build"

# Runs a command with its output thrown away; prints the seconds it took. The pages of the
# run are left in place, so that every run replaces pages (--force) and every check meets
# the same HTML folder.
measure() {
  local t0 t1
  t0=$(now)
  "$@" >/dev/null 2>&1 || [[ $? == 1 ]]
  t1=$(now)
  awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }'
}

mkdir -p "$work"
echo "runs of each: $runs"
for n in "${sizes[@]}"; do
  dir="$work/tree-$n"
  generate "$n" "$dir"
  out="$work/out-$n"
  opts=(--source "$dir/files" --subdirs --texts "$dir/texts" --html "$out" --force --quiet)
  [[ "${SEPARATE:-}" == 1 ]] && opts+=(--separate)
  rcmd=("$cli" "${opts[@]}")
  ccmd=("$cli" --check "${opts[@]}")
  # One untimed pass of each fills the page cache (and makes the pages the check looks at).
  measure "${rcmd[@]}" >/dev/null
  measure "${ccmd[@]}" >/dev/null
  rt=() ct=()
  for ((i = 0; i < runs; i++)); do
    rt+=("$(measure "${rcmd[@]}")")
    ct+=("$(measure "${ccmd[@]}")")
  done
  rmed=$(printf '%s\n' "${rt[@]}" | median)
  cmed=$(printf '%s\n' "${ct[@]}" | median)
  printf '\n%d files%s, %s findings\n' "$n" "${SEPARATE:+ (--separate)}" \
    "$("${ccmd[@]}" 2>/dev/null | wc -l)"
  printf '  run      median %.3f s  (runs: %s)\n' "$rmed" "$(printf '%.3f ' "${rt[@]}")"
  printf '  --check  median %.3f s  (runs: %s)\n' "$cmed" "$(printf '%.3f ' "${ct[@]}")"
  printf '  ratio check / run: %.2f\n' "$(awk -v a="$cmed" -v b="$rmed" 'BEGIN { print a / b }')"
done
