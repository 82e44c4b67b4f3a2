#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's qt6-base source with Debian's mingw-w64, once per
# machine, into a cache folder keyed by the source version and this script's own hash (with the
# patches and the toolchain file it uses):
#   ~/.cache/zun-programmer/qt-<version>-mingw64-<hash>
# A second run with the cache present only prints the folder. The system's apt configuration is
# left as it is: the deb-src lines, the package lists and the download live in a private folder.
# Prints the cache folder on its last line of standard output.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
started=$(date +%s)

hash=$(cat scripts/build-qt-windows.sh cmake/mingw-w64-x86_64-qt.cmake \
           $(ls scripts/qt-windows-patches/*.patch 2>/dev/null) | sha256sum | cut -c1-12)
cache_root=${ZUN_QT_CACHE_ROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/zun-programmer}
work=$cache_root/qt-src-$hash
mkdir -p "$work"

# A private apt: the same archive and suites as the system's binary sources, as deb-src.
apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts"
: > "$apt_dir/sources.list"
{
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
         /(^|\n)Types:[^\n]*deb($|[ \n])/ {
           for (i = 1; i <= NF; i++) if ($i !~ /^(Types|#)/) print $i
           print "Types: deb-src\n"
         }' "$f"
  done
} > "$apt_dir/parts/zun-qt-src.sources"
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list > "$apt_dir/sources.list"
fi
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Debug::NoLocking=1")

version=$(cat "$work/version" 2>/dev/null || true)
if [ -z "$version" ]; then
  apt-get "${apt_opts[@]}" update -qq
  version=$(apt-cache "${apt_opts[@]}" showsrc qt6-base | sed -n 's/^Version: //p' | sort -V | tail -n 1)
  echo "$version" > "$work/version"
fi
upstream=${version%%+*}
upstream=${upstream%%-*}
prefix=$cache_root/qt-$upstream-mingw64-$hash
if [ -f "$prefix/.complete" ]; then
  echo "Qt for Windows already built ($(($(date +%s) - started)) s)" >&2
  echo "$prefix"
  exit 0
fi

source_dir=$work/qt6-base-$upstream
if [ ! -d "$source_dir" ]; then
  (cd "$work" && apt-get "${apt_opts[@]}" source --download-only "qt6-base=$version" >/dev/null)
  dsc=$(ls "$work"/qt6-base_*.dsc | head -n 1)
  rm -rf "$work/extract"
  dpkg-source --no-check -x "$dsc" "$work/extract" >/dev/null
  for p in $(ls "$repo"/scripts/qt-windows-patches/*.patch 2>/dev/null); do
    patch -d "$work/extract" -p1 < "$p" >/dev/null
  done
  mv "$work/extract" "$source_dir"
fi

# The toolchain file is copied into the work folder, so that the configured build does not depend on
# the checkout it was started from.
cp cmake/mingw-w64-x86_64-qt.cmake "$work/toolchain.cmake"
build=$work/build
host_cmake=$(dirname "$(dirname "$(find /usr/lib -path '*/cmake/Qt6HostInfo/Qt6HostInfoConfig.cmake' | head -n 1)")")
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths relative to the work folder: a build in the folder of another hash hits the same cache.
  export CCACHE_BASEDIR="$work" CCACHE_NOHASHDIR=true
fi
cmake -S "$source_dir" -B "$build" -G Ninja -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" "${launcher[@]}" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_xml=OFF \
  -DFEATURE_concurrent=OFF -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF \
  -DFEATURE_zstd=OFF -DFEATURE_jpeg=OFF -DFEATURE_tabletevent=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF \
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF \
  -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_printsupport=ON -DFEATURE_testlib=ON \
  -DFEATURE_gif=ON -DFEATURE_ico=ON -DFEATURE_style_windowsvista=ON \
  > "$work/configure.log"
cmake --build "$build"
rm -rf "$prefix"
cmake --install "$build" >/dev/null
# Qt's own texts (file dialog, buttons) in other languages: the same Qt version's catalogues from
# Debian's qt6-translations-l10n; they are the same on every system.
mkdir -p "$prefix/translations"
cp /usr/share/qt6/translations/qtbase_*.qm "$prefix/translations/"
touch "$prefix/.complete"
echo "Qt for Windows built into $prefix in $(($(date +%s) - started)) s" >&2
echo "$prefix"
