#!/usr/bin/env bash
# The Windows build: the core, zentrova-cli.exe and their tests cross-built with MinGW-w64
# into build-mingw/ (static, no DLLs needed), then run under Wine without a display: every
# test program, and one run of the batch program over a small tree with Cyrillic names,
# pictures and descriptions, whose pages are compared with the golden pages of the tests.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${WINDOWS_BUILD_DIR:-$here/build-mingw}"

# wine itself (the wine and wineserver commands) is only a recommendation of wine64.
packages=(cmake ninja-build ccache g++-mingw-w64-x86-64-posix googletest wine64 wine)
# shellcheck source=scripts/packages.sh
source "$here/scripts/packages.sh"
ensure_packages "${packages[@]}"

export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
tests=(test_base test_filelist test_html test_settings test_cli)
cmake --build "$build" -j "$(nproc)" --target zentrova-cli "${tests[@]}"

# A Wine of our own inside the build folder; no display, no first-run dialogs.
export WINEPREFIX="$build/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export DISPLAY=
wine=$(command -v wine || command -v wine64)
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  "$wine" wineboot --init >/dev/null 2>&1
  wineserver -w
fi

failed=0
for t in "${tests[@]}"; do
  echo "-- $t.exe"
  if ! "$wine" "$build/tests/$t.exe" --gtest_brief=1 2>&1 | tr -d "\r" | tail -n 30; then failed=1; fi
done

echo "-- zentrova-cli.exe over a tree with Cyrillic names"
work=$(mktemp -d)
trap 'rm -rf "$work"; wineserver -k 2>/dev/null || true' EXIT
site="$here/tests/data/site"
cp -r "$site" "$work/site"
mkdir -p "$work/site/files/Документы"
printf 'Отчёт за год\r\nСводка по всем отделам\r\n' >"$work/site/texts/отчёт.txt"
printf 'PDF' >"$work/site/files/Документы/отчёт.pdf"
cp "$site/images/"*.gif "$work/site/images/отчёт.gif" 2>/dev/null || true
colours=(--colors "fontback=#FFFFCC,title=#800000,titleback=#99CCFF"
         --colors=other=#004000,otherback=#DDEECC)
(cd "$work" && SOURCE_DATE_EPOCH=1700000000 "$wine" "$build/src/cli/zentrova-cli.exe" \
  --source site/files --subdirs --texts site/texts --images site/images --html out \
  --top-title "Архив программ" "${colours[@]}" >/dev/null)
# The frameset and title pages hold no path and no date: byte for byte as on Linux.
for pair in index.htm:index_default.htm top.htm:top_default.htm; do
  page=${pair%%:*} golden=${pair#*:}
  if ! cmp -s "$work/out/$page" "$here/tests/data/golden/$golden"; then
    echo "FAILED: $page differs from tests/data/golden/$golden"
    failed=1
  fi
done
if ! grep -q '%D0%94%D0%BE%D0%BA%D1%83%D0%BC%D0%B5%D0%BD%D1%82%D1%8B/%D0%BE%D1%82%D1%87%D1%91%D1%82.pdf' "$work/out/list.htm"; then
  echo "FAILED: list.htm has no link to Документы/отчёт.pdf"
  failed=1
fi
if ! iconv -f CP1251 -t UTF-8 "$work/out/list.htm" | grep -q 'Отчёт за год'; then
  echo "FAILED: list.htm lacks the Cyrillic title read from отчёт.txt"
  failed=1
fi
((failed == 0)) && echo "Windows tests passed"
exit "$failed"
