#!/usr/bin/env bash
# Makes the Windows distribution from a Windows build of the whole program (build-win/, made by
# scripts/build-and-test-windows.sh) and the Qt it was built with:
#   <build>/dist/ZUNProgrammer-<version>-win64/       the deploy folder: the programs, lang/, the
#                                                     Qt and mingw runtime DLLs they load, the
#                                                     platforms/, styles/ and imageformats/ plugins,
#                                                     Qt's own translations, qt.conf
#   <build>/dist/ZUNProgrammer-<version>-win64.zip    that folder zipped
#   <build>/dist/ZUNProgrammer-<version>-win64-setup.exe  the installer (NSIS)
#   scripts/build-windows-dist.sh BUILD QT_PREFIX
# Prints the installer's path on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
qt=$(realpath "$2")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=ZUNProgrammer-$version-win64
dist=$build/dist
deploy=$dist/$name
rm -rf "$deploy" "$dist/$name.zip" "$dist/$name-setup.exe" "$dist/nsis"
mkdir -p "$deploy/lang" "$deploy/platforms" "$deploy/styles" "$deploy/imageformats" "$deploy/translations"

objdump=x86_64-w64-mingw32-objdump
gxx=x86_64-w64-mingw32-g++-posix
# Where the DLLs a program names are looked for: Qt's, then the compiler's runtime. A DLL found in
# neither is the system's own (KERNEL32.dll and the like) and is not shipped.
dll_dirs=("$qt/bin" "$(dirname "$($gxx -print-file-name=libstdc++-6.dll)")"
          "$(dirname "$($gxx -print-file-name=libwinpthread-1.dll)")")

ship_with_dlls() {  # FILE TARGET_FOLDER: copies FILE, and every DLL it needs into the deploy folder
  cp "$1" "$2/"
  local queue=("$1") file dll dir
  while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    for dll in $($objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
      [ -e "$deploy/$dll" ] && continue
      for dir in "${dll_dirs[@]}"; do
        if [ -e "$dir/$dll" ]; then
          cp "$dir/$dll" "$deploy/"
          queue+=("$dir/$dll")
          break
        fi
      done
    done
  done
}

ship_with_dlls "$build/app/ZUNProgrammer.exe" "$deploy"
# zunprog.exe lies in the build's top folder when Qt's project set-up gathers the programs there.
zunprog=$build/app/zunprog/zunprog.exe
[ -e "$zunprog" ] || zunprog=$build/zunprog.exe
ship_with_dlls "$zunprog" "$deploy"
ship_with_dlls "$qt/plugins/platforms/qwindows.dll" "$deploy/platforms"
ship_with_dlls "$qt/plugins/styles/qwindowsvistastyle.dll" "$deploy/styles"
for format in qgif qico; do
  ship_with_dlls "$qt/plugins/imageformats/$format.dll" "$deploy/imageformats"
done
cp lang/*.lng "$deploy/lang/"
cp "$qt"/translations/qtbase_*.qm "$deploy/translations/"
# Qt finds its plugins and translations beside the program.
printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' > "$deploy/qt.conf"
x86_64-w64-mingw32-strip --strip-unneeded "$deploy"/*.exe "$deploy"/*.dll "$deploy"/*/*.dll

(cd "$dist" && zip -qr9 "$name.zip" "$name")

# The installer installs exactly the deploy folder's files, and its uninstaller removes exactly them.
nsis=$dist/nsis
mkdir -p "$nsis"
(
  cd "$deploy"
  find . -type d | sort | while read -r d; do
    [ "$d" = . ] && continue
    echo "CreateDirectory \"\$INSTDIR\\${d#./}\"" | tr '/' '\\'
  done
  find . -type f | sort | while read -r f; do
    rel=${f#./}
    dir=$(dirname "$rel")
    if [ "$dir" = . ]; then echo 'SetOutPath "$INSTDIR"'; else echo "SetOutPath \"\$INSTDIR\\${dir//\//\\}\""; fi
    echo "File \"$deploy/$rel\""
  done
  echo 'SetOutPath "$INSTDIR"'
) > "$nsis/install-files.nsh"
(
  cd "$deploy"
  find . -type f | sort | while read -r f; do
    rel=${f#./}
    echo "Delete \"\$INSTDIR\\${rel//\//\\}\""
  done
  find . -mindepth 1 -type d | sort -r | while read -r d; do
    rel=${d#./}
    echo "RMDir \"\$INSTDIR\\${rel//\//\\}\""
  done
) > "$nsis/uninstall-files.nsh"
size_kb=$(du -sk "$deploy" | cut -f1)
makensis -V2 -DVERSION="$version" -DDEPLOY_DIR="$deploy" -DFILES_DIR="$nsis" -DSIZE_KB="$size_kb" \
  -DICON="$build/app/zunprogrammer/ZUNProgrammer.ico" \
  -DOUTFILE="$dist/$name-setup.exe" packaging/windows/ZUNProgrammer.nsi
echo "Windows distribution: $dist/$name.zip, $dist/$name-setup.exe" >&2
echo "$dist/$name-setup.exe"
