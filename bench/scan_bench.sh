#!/usr/bin/env bash
# Times ScanDirectory over a generated tree of 100,000 files in 100 folders (empty
# descriptions and pictures directories) next to
#   find DIR -type f -printf '%s %T@ %p\n' > /dev/null
# Both run warm (one untimed run each first); prints every run, the medians and the ratio.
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

find "$work/tree" -type f -printf '%s %T@ %p\n' > /dev/null  # warm the cache
find_times=()
for ((i = 0; i < runs; i++)); do
  start=$(date +%s.%N)
  find "$work/tree" -type f -printf '%s %T@ %p\n' > /dev/null
  end=$(date +%s.%N)
  find_times+=("$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.6f", b - a}')")
done

# One untimed scan first, then the timed ones, all in one process.
mapfile -t scan_out < <("$scan" "$work/tree" "$work/texts" "$work/pics" $((runs + 1)))
scan_times=("${scan_out[@]:1:$runs}")
echo "scan_tree: ${scan_out[-1]}"

echo "find runs (s): ${find_times[*]}"
echo "scan runs (s): ${scan_times[*]}"
find_median=$(printf '%s\n' "${find_times[@]}" | median)
scan_median=$(printf '%s\n' "${scan_times[@]}" | median)
echo "find median: $find_median s"
echo "scan median: $scan_median s"
awk -v s="$scan_median" -v f="$find_median" 'BEGIN {printf "ratio scan/find: %.2f\n", s / f}'
