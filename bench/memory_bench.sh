#!/usr/bin/env bash
# Peak memory and time of the batch program on inputs of 2 GB: a sparse description file (no
# line end in it), a sparse DIRINFO file, and a 60 MB descript.ion with --import-descriptions;
# the modern site on the 2 GB description and on 1,000 descriptions of 1 MiB each.
# Usage: bench/memory_bench.sh        Environment: BUILD_DIR (default build-cli-rel),
# BENCH_DIR (default /tmp/zentrova-memory-bench), ZENTROVA_CLI (a program to measure instead).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build-cli-rel}"
work="${BENCH_DIR:-/tmp/zentrova-memory-bench}"
command -v /usr/bin/time >/dev/null || { echo "missing /usr/bin/time (Debian package time)" >&2; exit 1; }

# shellcheck source=bench/cli_tree.sh
source "$here/bench/cli_tree.sh"
build_cli "$here" "$build"

rm -rf "$work"
mkdir -p "$work/files" "$work/texts" "$work/import"
# Sparse: the disk holds nothing, reading gives 2 GB of zero bytes.
printf 'x' >"$work/files/big.zip"
printf 'Big\r\n' >"$work/texts/big.txt"
truncate -s 2G "$work/texts/big.txt"
printf '"Big","big.zip","1","01.01.2024","","big.txt"\r\n' >"$work/files/list.txt"
truncate -s 2G "$work/files/list.txt"
# 600,000 entries of a descript.ion, one listed file.
perl -e 'for my $i (0 .. 599999) { printf "file%06d.zip Description of file number %06d, some words\r\n", $i, $i }' \
  >"$work/import/descript.ion"
printf 'x' >"$work/import/file000001.zip"
# 1,000 listed files, each with a description of 1 MiB in lines of 64 bytes.
mkdir -p "$work/many/files" "$work/many/texts"
perl -e 'print "Title\r\n"; print "x" x 62, "\r\n" for 1 .. 16383' >"$work/many/one.txt"
for i in $(seq -w 0 999); do
  printf 'x' >"$work/many/files/f$i.zip"
  cp "$work/many/one.txt" "$work/many/texts/f$i.txt"
done

# Prints "what seconds peak-MiB status".
measure() {
  local what=$1
  shift
  rm -rf "$work/html" "$work/import-texts" "$work/many/html"
  mkdir -p "$work/import-texts"
  /usr/bin/time -f '%e %M %x' -o "$work/time" "$@" >/dev/null 2>"$work/err" || true
  read -r seconds kib status < <(tail -1 "$work/time")
  printf '%-36s %8s s %8d MiB  status %s\n' "$what" "$seconds" $((kib / 1024)) "$status"
}

cd "$work"
measure "2 GB description (list page)" "$cli" --source files --texts texts --html html
measure "2 GB description (--check)" "$cli" --check --source files --texts texts --html html
measure "2 GB DIRINFO file" "$cli" --dirinfo files/list.txt --texts texts --html html
measure "60 MB descript.ion, one file" "$cli" --source import --texts import-texts --html html \
  --import-descriptions
measure "2 GB description (modern site)" "$cli" --site modern --source files --texts texts \
  --html html
measure "1,000 x 1 MiB (modern site)" "$cli" --site modern --source many/files \
  --texts many/texts --html many/html
measure "1,000 x 1 MiB (modern, --separate)" "$cli" --site modern --separate \
  --source many/files --texts many/texts --html many/html
