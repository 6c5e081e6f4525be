#!/usr/bin/env bash
# Builds everything and runs every test (GUI tests headless).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
bash "$here/scripts/setup.sh" "$@"
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

# The tests of permissions skip themselves as root, whom permissions do not bind; run as
# root, they run once more as nobody, when that user can reach the build and the test data.
if [[ $(id -u) == 0 ]] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
  as_nobody=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
  if "${as_nobody[@]}" test -x "$build/tests/test_base" -a -r "$here/tests/data/archives"; then
    scratch=$(mktemp -d)
    chmod 1777 "$scratch"
    echo "== the tests of permissions, as nobody"
    for t in test_base test_filelist test_html test_settings test_gui; do
      [[ -x "$build/tests/$t" ]] || continue  # a build without it (no GUI, say)
      "${as_nobody[@]}" env TMPDIR="$scratch" HOME="$scratch" "$build/tests/$t" --gtest_brief=1 \
        --gtest_filter='*CannotBeListed*:*ReadOnly*:*CannotBeLookedAt*:*CannotBeRead*:*IniWriteFailure*' ||
        { rm -rf "$scratch"; exit 1; }
    done
    rm -rf "$scratch"
  else
    echo "the tests of permissions stay skipped: nobody cannot reach $build"
  fi
fi
