#!/usr/bin/env bash
# The modern site at a million rows, side by side in one run: the writer from the DIRINFO
# list and from the tree on disk (wall time and peak memory, /usr/bin/time) beside
# `find -printf` over the same tree, then what a reader loads and waits for in headless
# chromium (bench/browser_bench.js). The collection is bench/million_tree.sh's.
# Usage: bench/million_bench.sh ZENTROVA_CLI [N] [WORDS]   (defaults 1000000, 100)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cli="${1:?usage: million_bench.sh ZENTROVA_CLI [N] [WORDS]}"
n="${2:-1000000}"
words="${3:-100}"
dir="$(bash "$here/bench/million_tree.sh" "$cli" "$n" "${BENCH_DIR:-/tmp/zentrova-million}")"
bash "$here/tests/browser/run.sh" --install-only

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
timed() {
  /usr/bin/time -f '%e s, peak %M KiB' "$@" 2>&1 >/dev/null | tail -1
}
find "$dir/files" -type f -printf '%s %T@ %p\n' >/dev/null  # warm the cache
echo "find -printf over the tree:        $(timed find "$dir/files" -type f -printf '%s %T@ %p\n')"
rm -rf "$dir/site-list"
echo "modern site from the DIRINFO list: $(timed "$cli" --dirinfo "$dir/list.dirinfo" --texts "$dir/texts" \
  --html "$dir/site-list" --site modern --force --quiet)"
rm -rf "$dir/site-tree"
echo "modern site from the tree:         $(timed "$cli" --source "$dir/files" --subdirs --texts "$dir/texts" \
  --html "$dir/site-tree" --site modern --force --quiet)"
echo "load average after the writers: $(cut -d' ' -f1-3 /proc/loadavg)"
site="$dir/site-list"
echo "largest file of the site: $(find "$site" -type f -printf '%s %P\n' | sort -n | tail -1)"
echo "site: $(du -sb "$site" | cut -f1) bytes in $(find "$site" -type f | wc -l) files"
node "$here/bench/browser_bench.js" "$site" "$words"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
