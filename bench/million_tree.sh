#!/usr/bin/env bash
# A generated collection of N files (default 1,000,000) for the benchmarks at scale, made
# once and kept: DIR/files/dNNNN/ with 100 files each (sparse, 0 to about 3 MB, change times
# over ten years), a description for every tenth file in DIR/texts/ (a title of two words
# and a version, a Cyrillic line, an English line), and DIR/list.dirinfo, the same list as a
# DIRINFO file written by zentrova-cli.
# File names and titles draw their words from a vocabulary of 20,000 made-up words, the
# lower ranks far more often (as the words of real titles are), so that a query finds a few
# rows or thousands.
# Usage: bench/million_tree.sh ZENTROVA_CLI [N] [DIR]   (DIR default /tmp/zentrova-million-N)
set -euo pipefail
cli="${1:?usage: million_tree.sh ZENTROVA_CLI [N] [DIR]}"
n="${2:-1000000}"
dir="${3:-/tmp/zentrova-million-$n}"
if [[ -f "$dir/.complete" && "$(cat "$dir/.complete")" == "$n" ]]; then
  echo "$dir"
  exit 0
fi
rm -rf "$dir"
mkdir -p "$dir/files" "$dir/texts"
echo "generating $n files in $dir/files" >&2
perl -e '
  my ($n, $dir) = @ARGV;
  my @syl = qw(ka lo mi re su ta ne vo pi ru za de bo fi gu ha je ky lu mo);
  my @cyr = ("ка", "ло", "ми", "ре", "су", "та", "не", "во", "пи", "ру");
  my $seed = 7;
  sub rnd { $seed = ($seed * 1103515245 + 12345) % 4294967296; return $seed / 4294967296; }
  # Word k of the vocabulary: its digits in base 20 as syllables.
  sub word { my $k = shift; my $w = ""; do { $w .= $syl[$k % 20]; $k = int($k / 20) } while ($k > 0); return $w; }
  # A rank drawn with weight about 1/rank.
  sub rank { return int(exp(rnd() * log(20000))) - 1; }
  my $now = 1700000000;
  for my $i (0 .. $n - 1) {
    my $sub = sprintf("%s/files/d%04d", $dir, int($i / 100));
    mkdir $sub if $i % 100 == 0;
    my $base = word(rank()) . "_" . $i;
    my $name = "$sub/$base." . ("zip", "exe", "rar", "doc")[$i % 4];
    open(my $f, ">", $name) or die "$name: $!";
    truncate($f, ($i * 7919) % 3000000) or die;
    close($f);
    my $t = $now - int(rnd() * 315360000);
    utime($t, $t, $name);
    next if $i % 10;
    my $title = ucfirst(word(rank())) . " " . word(rank()) . " " . (1 + $i % 9) . "." . ($i % 13);
    my $ru = join("", map { $cyr[int(rnd() * 10)] } 1 .. 4);
    open(my $d, ">", "$dir/texts/$base.txt") or die;
    print $d "$title\r\nПрограмма $ru\r\nDoes <b>useful</b> things &amp; more, number $i.\r\n";
    close($d);
  }' "$n" "$dir"
echo "writing $dir/list.dirinfo" >&2
"$cli" --source "$dir/files" --subdirs --texts "$dir/texts" --html "$dir/first-site" --site modern \
  --save-dirinfo "$dir/list.dirinfo" --force --quiet >/dev/null
rm -rf "$dir/first-site"
echo "$n" >"$dir/.complete"
echo "$dir"
