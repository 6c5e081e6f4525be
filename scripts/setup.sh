#!/usr/bin/env bash
# Installs what the build needs on Debian when it is missing (as root), then configures.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(cmake ninja-build g++ qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev
          libarchive-dev liblzma-dev libzstd-dev libssl-dev libvips-dev libvips-tools pkgconf clang-format xvfb xauth tree fonts-dejavu-core appstream dpkg-dev file
          nodejs chromium python3-feedparser libxml2-utils qt6-translations-l10n)
# The browser tests need npm; a Node.js installed from elsewhere brings its own.
command -v npm >/dev/null || packages+=(npm)
# shellcheck source=scripts/packages.sh
source "$here/scripts/packages.sh"
ensure_packages "${packages[@]}"

build="${BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
