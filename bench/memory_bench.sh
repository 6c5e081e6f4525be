#!/usr/bin/env bash
# Peak memory and time of the batch program on inputs of 2 GB: a sparse description file (no
# line end in it), a sparse DIRINFO file, and a 60 MB descript.ion with --import-descriptions.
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

# Prints "what seconds peak-MiB status".
measure() {
  local what=$1
  shift
  rm -rf "$work/html" "$work/import-texts"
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
