#!/usr/bin/env bash
# Writing the list page against `cat` of the same description files into one file.
# Usage: bench/list_page_bench.sh [rows] [runs]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rows="${1:-100000}"
runs="${2:-5}"
build="${BUILD_DIR:-$here/build-html-rel}"
work="${BENCH_DIR:-/tmp/zentrova-list-bench}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTROVA_GUI=OFF \
  -DZENTROVA_TESTS=OFF >/dev/null
cmake --build "$build" --target write_list -j 2 >/dev/null
prog="$build/bench/write_list"

rm -rf "$work"
echo "generating $rows description files in $work"
"$prog" generate "$work" "$rows"

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One untimed pass of each warms the page cache.
xargs -0 -a "$work/texts.lst" cat >"$work/all.txt"
"$prog" list "$work" "$rows" >/dev/null

writer=() wall=() cats=()
for ((i = 0; i < runs; i++)); do
  t0=$(now)
  writer+=("$("$prog" list "$work" "$rows")")
  t1=$(now)
  xargs -0 -a "$work/texts.lst" cat >"$work/all.txt"
  t2=$(now)
  wall+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')")
  cats+=("$(awk -v a="$t1" -v b="$t2" 'BEGIN { print b - a }')")
done

w=$(printf '%s\n' "${writer[@]}" | median)
p=$(printf '%s\n' "${wall[@]}" | median)
c=$(printf '%s\n' "${cats[@]}" | median)
printf 'rows %d, runs %d, page %s bytes, cat output %s bytes\n' "$rows" "$runs" \
  "$(stat -c %s "$work/html/list.htm")" "$(stat -c %s "$work/all.txt")"
printf 'WriteListPage  median %.3f s (runs: %s)\n' "$w" "${writer[*]}"
printf 'whole program  median %.3f s (grid set-up included)\n' "$p"
printf 'cat            median %.3f s (runs: %s)\n' "$c" "$(printf '%.3f ' "${cats[@]}")"
printf 'ratio WriteListPage / cat: %.2f\n' "$(awk -v a="$w" -v b="$c" 'BEGIN { print a / b }')"
