# What the batch program's benchmarks share (sourced by cli_bench.sh and check_bench.sh):
# generate N DIR makes the tree once and keeps it for later runs; build_cli HERE BUILD sets
# cli to a Release zentrova-cli (or to $ZENTROVA_CLI, a program built elsewhere, e.g. from
# an earlier commit to compare with); now and median time the runs.

build_cli() {
  local here=$1 build=$2
  if [[ -n "${ZENTROVA_CLI:-}" ]]; then
    cli=$ZENTROVA_CLI
    return
  fi
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTROVA_GUI=OFF \
    -DZENTROVA_TESTS=OFF -DZENTROVA_BENCH=OFF >/dev/null
  cmake --build "$build" --target zentrova-cli -j 2 >/dev/null
  cli="$build/src/cli/zentrova-cli"
}

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# alternate RUNS NAME...: runs `contender NAME` (defined by the caller) for every name, RUNS
# rounds, alternating, and appends each run's wall, user and system seconds (children
# included) to the caller's associative arrays wall, user and sys; med gives their median.
alternate() {
  local rounds=$1 i name w u s TIMEFORMAT='%R %U %S'
  shift
  for ((i = 0; i < rounds; i++)); do
    for name in "$@"; do
      read -r w u s <<<"$({ time contender "$name" >/dev/null 2>&1; } 2>&1)"
      wall[$name]+="$w "
      user[$name]+="$u "
      sys[$name]+="$s "
    done
  done
}
med() { tr ' ' '\n' <<<"$1" | grep . | median; }

# files/dNNN/ with 100 files each, sizes spread from 0 to about 3 MB (sparse, so the tree
# costs no disk); a description for every tenth file in texts/, outside the listed tree so
# both programs walk exactly the same files.
generate() {
  local n=$1 dir=$2
  [[ -f "$dir/.complete" && "$(cat "$dir/.complete")" == "$n" ]] && return
  rm -rf "$dir"
  # The script makes only the last folder of the path.
  mkdir -p "$dir"
  echo "generating $n files in $dir/files"
  perl -e '
    my ($n, $dir) = @ARGV;
    mkdir "$dir"; mkdir "$dir/files"; mkdir "$dir/texts";
    for my $i (0 .. $n - 1) {
      my $sub = sprintf("%s/files/d%04d", $dir, int($i / 100));
      mkdir $sub if $i % 100 == 0;
      my $base = sprintf("prog_%06d", $i);
      my $name = "$sub/$base." . ("zip", "exe", "rar", "doc")[$i % 4];
      open(my $f, ">", $name) or die "$name: $!";
      truncate($f, ($i * 7919) % 3000000) or die;
      close($f);
      next if $i % 10;
      open(my $t, ">", "$dir/texts/$base.txt") or die;
      print $t "Program $i\r\n\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD0\xB0 $i\r\n";
      print $t "Does <b>useful</b> things &amp; more.\r\n";
      close($t);
    }' "$n" "$dir"
  echo "$n" >"$dir/.complete"
}
