#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, skipping what is already there.
#   scripts/install-deps.sh          the build, the tests (sigrok-cli decodes the bus traces) and
#                                    the benchmarks, the Windows
#                                    cross-build with its tests under Wine (nsis makes its
#                                    installer, zip its archive), and the Debian
#                                    package with its checks
#   scripts/install-deps.sh fuzz     also clang with its sanitizer and libFuzzer runtimes
# qt6-svg-dev and fonts-dejavu-core: the build draws the SVG artwork (its texts set in DejaVu Sans)
# into PNG files; the programs themselves need neither Qt Svg nor the font.
# qt6-translations-l10n gives Qt's own texts (file dialog, buttons) in the chosen language;
# without it the program runs with them in English.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config
          qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev fonts-liberation2 fonts-dejavu-core
          qt6-translations-l10n
          zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev clang-format-14
          g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 googletest
          nsis zip
          ccache librsvg2-bin dpkg-dev file lintian desktop-file-utils appstream man-db bash-completion
          xvfb openbox xdotool x11-utils imagemagick sigrok-cli)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
