#!/usr/bin/env bash
# The modern site in headless chromium from file:// at N files (default 100,000), beside the
# classic list page of the same list. Makes the tree as cli_bench.sh does (kept between
# runs), writes both sites with a Release zentrova-cli, then runs browser_bench.js.
# Usage: bench/browser_bench.sh [files] [runs]   (WORDS: random title words, default 100)
# Environment: BUILD_DIR (default build-cli-rel), BENCH_DIR, ZENTROVA_CLI, NO_CLASSIC=1
# (skip the classic page, whose load takes minutes).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
n="${1:-100000}"
runs="${2:-5}"
build="${BUILD_DIR:-$here/build-cli-rel}"
work="${BENCH_DIR:-/tmp/zentrova-cli-bench}"

# shellcheck source=bench/cli_tree.sh
source "$here/bench/cli_tree.sh"
build_cli "$here" "$build"
bash "$here/tests/browser/run.sh" --install-only

mkdir -p "$work"
dir="$work/tree-$n"
generate "$n" "$dir"
modern="$work/modern-$n"
classic="$work/classic-$n"
common=(--source "$dir/files" --subdirs --texts "$dir/texts" --html)
"$cli" "${common[@]}" "$modern" --site modern --force --quiet >/dev/null
classic_page=""
if [[ "${NO_CLASSIC:-0}" != 1 ]]; then
  "$cli" "${common[@]}" "$classic" --force --quiet >/dev/null
  classic_page="$classic/list.htm"
fi
echo "largest page of the modern site: $(find "$modern" -name '*.html' -printf '%s %p\n' | sort -n | tail -1)"
echo "modern site: $(du -sb "$modern" | cut -f1) bytes in $(find "$modern" -type f | wc -l) files"
node "$here/bench/browser_bench.js" "$modern" "${WORDS:-100}"
