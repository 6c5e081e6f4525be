#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/, then runs each for FUZZ_SECONDS (default 30)
# starting from its seed corpus in fuzz/corpus/<target>. Inputs found on the way go into
# build-fuzz/corpus/<target>, never into the repository; a crash leaves its input in
# build-fuzz/crashes/ and fails the script. Prints the executions of every target and their sum.
#   bash scripts/fuzz.sh [target...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# libclang-rt-14-dev holds libFuzzer and the sanitizer runtimes for Debian's clang 14.
packages=(cmake ninja-build clang libclang-rt-14-dev libarchive-dev liblzma-dev libzstd-dev libssl-dev)
# shellcheck source=scripts/packages.sh
source "$here/scripts/packages.sh"
ensure_packages "${packages[@]}"

build="${FUZZ_BUILD_DIR:-$here/build-fuzz}"
seconds="${FUZZ_SECONDS:-30}"
CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZENTROVA_FUZZ=ON -DZENTROVA_SANITIZE=ON -DZENTROVA_GUI=OFF -DZENTROVA_TESTS=OFF \
  -DZENTROVA_BENCH=OFF >/dev/null

targets=("$@")
if ((${#targets[@]} == 0)); then
  for seeds in "$here"/fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi
cmake --build "$build" --target "${targets[@]/%/_fuzz}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/crashes"
total=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  log="$build/$target.log"
  echo "== $target ($seconds s)"
  if ! "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/crashes/$target-" \
      "$corpus" "$here/fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "$target: the fuzzer found a fault; its input is in $build/crashes/" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  echo "$target: ${runs:-0} executions, no fault"
  total=$((total + ${runs:-0}))
done
echo "all targets: $total executions, no fault"
