#!/usr/bin/env bash
# The batch program against `tree -H` on the same generated trees: wall time and peak memory.
# Usage: bench/cli_bench.sh [files ...]     (default: 10000 100000)
# Environment: RUNS (default 5), BUILD_DIR (default build-cli-rel), BENCH_DIR, ZENTROVA_CLI
# (a program to time instead of building one).
# With SEPARATE=1 it times instead one page per file: a first run into an empty folder
# against a second run of the same command over the unchanged tree and pages.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${RUNS:-5}"
build="${BUILD_DIR:-$here/build-cli-rel}"
work="${BENCH_DIR:-/tmp/zentrova-cli-bench}"
sizes=("$@")
((${#sizes[@]})) || sizes=(10000 100000)

for tool in tree /usr/bin/time perl; do
  command -v "$tool" >/dev/null || { echo "missing $tool (Debian packages tree, time, perl)" >&2; exit 1; }
done

# shellcheck source=bench/cli_tree.sh
source "$here/bench/cli_tree.sh"
build_cli "$here" "$build"

# Runs a command after emptying out (unless KEEP_OUT=1); prints "seconds peak-KiB".
measure() {
  local out=$1
  shift
  [[ "${KEEP_OUT:-0}" == 1 ]] || rm -rf "$out"
  mkdir -p "$out"
  local t0 t1
  t0=$(now)
  /usr/bin/time -f '%M' -o "$work/mem" "$@" >/dev/null
  t1=$(now)
  printf '%s %s\n' "$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" "$(tail -1 "$work/mem")"
}

mkdir -p "$work"
echo "runs per program: $runs"
for n in "${sizes[@]}"; do
  dir="$work/tree-$n"
  generate "$n" "$dir"
  out="$work/out-$n"
  zcmd=("$cli" --source "$dir/files" --subdirs --texts "$dir/texts" --html "$out" --force --quiet)
  if [[ "${SEPARATE:-0}" == 1 ]]; then
    zcmd+=(--separate)
    measure "$out" "${zcmd[@]}" >/dev/null
    ft=() st=()
    for ((i = 0; i < runs; i++)); do
      read -r s m < <(measure "$out" "${zcmd[@]}")
      ft+=("$s")
      read -r s m < <(KEEP_OUT=1 measure "$out" "${zcmd[@]}")
      st+=("$s")
    done
    fmed=$(printf '%s\n' "${ft[@]}" | median)
    smed=$(printf '%s\n' "${st[@]}" | median)
    printf '\n%d files, --separate (%d pages)\n' "$n" "$(find "$out" -type f | wc -l)"
    printf '  first run   median %.3f s  (runs: %s)\n' "$fmed" "$(printf '%.3f ' "${ft[@]}")"
    printf '  second run  median %.3f s  (runs: %s)\n' "$smed" "$(printf '%.3f ' "${st[@]}")"
    printf '  ratio second / first: %.2f\n' "$(awk -v a="$smed" -v b="$fmed" 'BEGIN { print a / b }')"
    continue
  fi
  tcmd=(tree -H . -o "$out/tree.html" "$dir/files")
  # One untimed pass of each fills the page cache.
  measure "$out" "${zcmd[@]}" >/dev/null
  measure "$out" "${tcmd[@]}" >/dev/null
  zt=() zm=() tt=() tm=()
  for ((i = 0; i < runs; i++)); do
    read -r s m < <(measure "$out" "${zcmd[@]}")
    zt+=("$s") zm+=("$m")
    read -r s m < <(measure "$out" "${tcmd[@]}")
    tt+=("$s") tm+=("$m")
  done
  measure "$out" "${zcmd[@]}" >/dev/null
  zmed=$(printf '%s\n' "${zt[@]}" | median)
  tmed=$(printf '%s\n' "${tt[@]}" | median)
  printf '\n%d files (%s bytes of list page, %s bytes of tree page)\n' "$n" \
    "$(stat -c %s "$out/list.htm")" "$(tree -H . -o /dev/stdout "$dir/files" | wc -c)"
  printf '  zentrova-cli  median %.3f s  peak %d KiB  (runs: %s)\n' "$zmed" \
    "$(printf '%s\n' "${zm[@]}" | sort -n | tail -1)" "$(printf '%.3f ' "${zt[@]}")"
  printf '  tree -H       median %.3f s  peak %d KiB  (runs: %s)\n' "$tmed" \
    "$(printf '%s\n' "${tm[@]}" | sort -n | tail -1)" "$(printf '%.3f ' "${tt[@]}")"
  printf '  ratio zentrova-cli / tree: %.2f\n' "$(awk -v a="$zmed" -v b="$tmed" 'BEGIN { print a / b }')"
done
