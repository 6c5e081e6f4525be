#!/usr/bin/env bash
# Times ScanDirectory over a generated tree of 100,000 files in 100 folders (empty
# descriptions and pictures directories) next to
#   find DIR -type f -printf '%s %T@ %p\n' > /dev/null
# Both run warm and alternate; prints every run, the medians and the ratios of the
# elapsed (wall) and the CPU (user + system) times. Needs /usr/bin/time and python3.
#
# usage: bench/scan_bench.sh [BUILD_DIR] [RUNS]
#   BUILD_DIR  a Release build with bench/scan_tree (default: build-scan-rel beside bench/)
#   RUNS       timed runs of each (default 9)
#   ZENTROVA_BENCH_DIR  where the tree is made (default /tmp/zentrova-scan-bench); it is
#                       kept for later runs and removed by hand.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build-scan-rel}"
runs="${2:-9}"
work="${ZENTROVA_BENCH_DIR:-/tmp/zentrova-scan-bench}"
scan="$build/bench/scan_tree"
[[ -x "$scan" ]] || { echo "no $scan: build it with -DCMAKE_BUILD_TYPE=Release" >&2; exit 1; }

if [[ ! -f "$work/.complete" ]]; then
  rm -rf "$work"
  mkdir -p "$work/tree" "$work/texts" "$work/pics"
  # 100 folders of 1,000 files, with sizes and change times spread over ten years.
  python3 - "$work/tree" <<'PY'
import os, random, sys
root = sys.argv[1]
rng = random.Random(1)
now = 1700000000
for d in range(100):
    folder = os.path.join(root, "folder%03d" % d)
    os.mkdir(folder)
    for f in range(1000):
        path = os.path.join(folder, "file%03d_%04d.zip" % (d, f))
        with open(path, "wb") as out:
            out.truncate(rng.randrange(0, 1 << 20))
        t = now - rng.randrange(0, 10 * 365 * 86400)
        os.utime(path, (t, t))
PY
  touch "$work/.complete"
fi

files=$(find "$work/tree" -type f | wc -l)
echo "tree: $work/tree ($files files)"

median() { sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# Warm the cache with one untimed run of each, then alternate the timed runs so that both
# see the same machine load.
find "$work/tree" -type f -printf '%s %T@ %p\n' > /dev/null
"$scan" "$work/tree" "$work/texts" "$work/pics" 1 > /dev/null
find_times=()
find_cpu=()
scan_times=()
scan_cpu=()
cpu_file=$(mktemp)
trap 'rm -f "$cpu_file"' EXIT
for ((i = 0; i < runs; i++)); do
  start=$(date +%s.%N)
  /usr/bin/time -f '%U %S' -o "$cpu_file" find "$work/tree" -type f -printf '%s %T@ %p\n' > /dev/null
  end=$(date +%s.%N)
  find_times+=("$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.6f", b - a}')")
  find_cpu+=("$(awk '{printf "%.2f", $1 + $2}' "$cpu_file")")
  # scan_tree times the ScanDirectory call itself (sort by title included).
  read -r wall cpu < <("$scan" "$work/tree" "$work/texts" "$work/pics" 1)
  scan_times+=("$wall")
  scan_cpu+=("$cpu")
done

report() {  # name, find values, scan values
  local f s
  f=$(printf '%s\n' $2 | median)
  s=$(printf '%s\n' $3 | median)
  echo "$1: find median $f s, scan median $s s, ratio scan/find $(awk -v s="$s" -v f="$f" 'BEGIN {printf "%.2f", s / f}')"
}
echo "find wall (s): ${find_times[*]}"
echo "scan wall (s): ${scan_times[*]}"
echo "find cpu  (s): ${find_cpu[*]}"
echo "scan cpu  (s): ${scan_cpu[*]}"
report "wall" "${find_times[*]}" "${scan_times[*]}"
report "cpu " "${find_cpu[*]}" "${scan_cpu[*]}"
