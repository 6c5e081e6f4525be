#!/usr/bin/env bash
# Thumbnails of a collection of pictures, side by side in one run: the modern site's first run
# (an emptied site folder: every thumbnail made) less the same run with --no-thumbnails,
# against vipsthumbnail making thumbnails of the same pictures at the same size and quality
# (one process, which threads by itself, and one process per core), then the modern site
# again over the unchanged pictures (every thumbnail kept). Wall, user and system seconds,
# medians of RUNS, alternating, the pictures read from the page cache by all (read once
# untimed first). Then the folder page that shows the most thumbnails: what headless chromium
# loads for it on opening and once scrolled to its end (bench/page_loads.js).
# Usage: bench/thumbnails_bench.sh [pictures]     (default 5000)
# Environment: RUNS (default 3), BUILD_DIR (default build-cli-rel), BENCH_DIR, ZENTROVA_CLI.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${RUNS:-3}"
build="${BUILD_DIR:-$here/build-cli-rel}"
work="${BENCH_DIR:-/tmp/zentrova-thumbs-bench}"
n="${1:-5000}"
cores="$(nproc)"
per_folder=500

# shellcheck source=bench/cli_tree.sh
source "$here/bench/cli_tree.sh"
build_cli "$here" "$build"

# files/dNN/pic_NNNNN.dat, 500 to a folder, each with its picture pics/pic_NNNNN.jpg (800 x
# 600, every tenth a 480 x 360 .png instead). The pictures are copies of 20 made with vips
# (smooth colour blobs, about what a photo costs to decode, about 45 KB as JPEG): a
# thumbnail's work does not depend on whether another picture looks the same.
tree="$work/tree-$n"
if [[ ! -f "$tree/.complete" ]]; then
  rm -rf "$tree"
  mkdir -p "$tree/files" "$tree/pics" "$tree/base"
  echo "generating $n pictures in $tree/pics"
  for ((k = 0; k < 20; k++)); do
    for band in r g b; do
      vips gaussnoise "$tree/base/$band.v" 25 19 --mean 128 --sigma 60
    done
    vips bandjoin "$tree/base/r.v $tree/base/g.v $tree/base/b.v" "$tree/base/rgb.v"
    vips cast "$tree/base/rgb.v" "$tree/base/u8.v" uchar
    vips resize "$tree/base/u8.v" "$tree/base/big.v" 32 --kernel linear
    vips crop "$tree/base/big.v" "$tree/base/$k.jpg[Q=85]" 0 0 800 600
    vips crop "$tree/base/big.v" "$tree/base/$k.png" 0 0 480 360
  done
  for ((i = 0; i < n; i++)); do
    sub="$tree/files/$(printf 'd%02d' "$((i / per_folder))")"
    mkdir -p "$sub"
    base=$(printf 'pic_%05d' "$i")
    printf '%d\n' "$i" >"$sub/$base.dat"
    if ((i % 10 == 9)); then
      cp "$tree/base/$((i % 20)).png" "$tree/pics/$base.png"
    else
      cp "$tree/base/$((i % 20)).jpg" "$tree/pics/$base.jpg"
    fi
  done
  rm -rf "$tree/base"
  touch "$tree/.complete"
fi
pictures=("$tree"/pics/pic_*)

site="$work/site"
zentrova=("$cli" --source "$tree/files" --subdirs --images "$tree/pics" --image-exts ".jpg .png"
          --columns title,file,size,date,picture --html "$site" --site modern --force --quiet)
out="$work/vipsthumbnail"

first_run() { rm -rf "$site" && "${zentrova[@]}"; }
no_thumbnails() { rm -rf "$site" && "${zentrova[@]}" --no-thumbnails; }
# The size and coding the site's thumbnails have: within 160 x 160, JPEG quality 65.
as_site="$out/%s.jpg[Q=65,strip,optimize_coding]"
vips_one() {
  rm -rf "$out" && mkdir -p "$out"
  vipsthumbnail -s 160 -o "$as_site" "${pictures[@]}"
}
vips_per_core() {
  rm -rf "$out" && mkdir -p "$out"
  printf '%s\0' "${pictures[@]}" |
    VIPS_CONCURRENCY=1 xargs -0 -n 250 -P "$cores" vipsthumbnail -s 160 -o "$as_site"
}

cat "${pictures[@]}" >/dev/null
first_run >/dev/null
declare -A wall user sys
names=(vipsthumbnail vips-per-core no-thumbnails zentrova-first zentrova-second)
contender() {
  case $1 in
    vipsthumbnail) vips_one ;;
    vips-per-core) vips_per_core ;;
    no-thumbnails) no_thumbnails ;;
    zentrova-first) first_run ;;
    zentrova-second) "${zentrova[@]}" ;;
  esac
}
alternate "$runs" "${names[@]}"

printf '%d pictures (%s bytes), %d runs each, %d cores; load average at the end: %s\n' \
  "$n" "$(du -sb "$tree/pics" | cut -f1)" "$runs" "$cores" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-16s %8s %8s %8s %14s   %s\n' what wall user sys "ms/picture" "wall of each run"
for name in "${names[@]}"; do
  printf '%-16s %8.3f %8.3f %8.3f %14.3f   %s\n' "$name" "$(med "${wall[$name]}")" \
    "$(med "${user[$name]}")" "$(med "${sys[$name]}")" \
    "$(awk -v w="$(med "${wall[$name]}")" -v n="$n" 'BEGIN { print w * 1000 / n }')" \
    "${wall[$name]}"
done
thumbs=$(awk -v a="$(med "${wall[zentrova-first]}")" -v b="$(med "${wall[no-thumbnails]}")" \
  'BEGIN { print a - b }')
printf 'thumbnails alone (first run less the run without): %.3f s, %.3f ms a picture\n' \
  "$thumbs" "$(awk -v t="$thumbs" -v n="$n" 'BEGIN { print t * 1000 / n }')"
printf 'thumbnails kept by the site: %s, %s bytes\n' "$(find "$site/thumbs" -type f | wc -l)" \
  "$(du -sb "$site/thumbs" | cut -f1)"

printf 'thumbnails of vipsthumbnail: %s, %s bytes\n' "$(find "$out" -type f | wc -l)" \
  "$(du -sb "$out" | cut -f1)"

# The page with the most thumbnails, as a browser loads it.
page=$(grep -c 'thumbs/' -r "$site" --include='*.html' | sort -t: -k2 -n | tail -1 | cut -d: -f1)
printf 'page with the most thumbnails: %s, %d thumbnails; page %d bytes (gzip %d)\n' \
  "${page#"$site"/}" "$(grep -o 'src="[^"]*thumbs/[^"]*"' "$page" | sort -u | wc -l)" \
  "$(stat -c %s "$page")" "$(gzip -c "$page" | wc -c)"
bash "$here/tests/browser/run.sh" --install-only >/dev/null
node "$here/bench/page_loads.js" "$page"
