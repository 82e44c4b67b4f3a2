#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, skipping what is already there.
#   scripts/install-deps.sh          the build, the tests (sigrok-cli decodes the bus traces) and the
#                                    benchmarks, and the Windows
#                                    cross-build with its tests under Wine
#   scripts/install-deps.sh fuzz     also clang with its sanitizer and libFuzzer runtimes
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config
          qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-serialport-dev libgl-dev fonts-liberation2
          zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev clang-format-14
          g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 googletest
          sigrok-cli)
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
