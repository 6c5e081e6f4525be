#!/usr/bin/env bash
# Times the scan that makes missing descriptions from FILE_ID.DIZ inside 10,000 small ZIP
# files against the same scan without it, and one 1 GiB stored (sparse) ZIP on its own.
#
# usage: bench/import_bench.sh [BUILD_DIR] [RUNS]
#   BUILD_DIR  a Release build with bench/import_scan (default: build-import-rel beside
#              bench/, configured and built when missing)
#   RUNS       timed runs of each (default 5)
#   ZENTROVA_BENCH_DIR  where the tree is made (default /tmp/zentrova-import-bench); kept
#                       for later runs and removed by hand.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build-import-rel}"
runs="${2:-5}"
work="${ZENTROVA_BENCH_DIR:-/tmp/zentrova-import-bench}"
if [[ ! -x "$build/bench/import_scan" ]]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTROVA_GUI=OFF \
    -DZENTROVA_TESTS=OFF > /dev/null
  cmake --build "$build" --target import_scan
fi
if [[ ! -f "$work/.complete" ]]; then
  "$build/bench/import_scan" make "$work" 10000
  touch "$work/.complete"
fi
"$build/bench/import_scan" run "$work" "$runs"
"$build/bench/import_scan" big "$work" "$runs"
