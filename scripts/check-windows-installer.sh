#!/usr/bin/env bash
# Runs the Windows installer under Wine as a technician would, and undoes it:
#   the installer, silent (/S), puts the program into Program Files with its Start-menu entry and
#   its uninstaller; the installed zunprog packs a folder into a package; the installed window
#   program, started under Xvfb in that folder (its first start asks for a language file, Polski.lng
#   is chosen), shows its window titled "ZUN Programmer - [<version>]"; a click on the package
#   shows its remote's picture (screenshot kept as <out>/installed-window.png); the window closes;
#   the silent uninstaller removes the program's folder, its Start-menu entry and its registration.
#   scripts/check-windows-installer.sh SETUP.EXE OUT_FOLDER
# WINEPREFIX is used as it is set (scripts/build-and-test-windows.sh sets it to its build folder's).
set -euo pipefail
setup=$(realpath "$1")
out=$(realpath -m "$2")
mkdir -p "$out"
version=$(basename "$setup" | sed -n 's/^ZUNProgrammer-\(.*\)-win64-setup\.exe$/\1/p')
step() { echo "== $*"; }
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
: "${WINEPREFIX:?set WINEPREFIX to the Wine folder to install into}"
program_files="$WINEPREFIX/drive_c/Program Files/ZUN Programmer"
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/ZUN Programmer"
work=$(mktemp -d)
xvfb=""; wm=""; program=""
cleanup() {
  for pid in $program $wm $xvfb; do kill "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# One X display for the whole check (Wine's windows need one, even the silent installer's).
for display in $(seq 96 120); do
  [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] || break
done
export DISPLAY=:$display
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
openbox > /dev/null 2>&1 &
wm=$!

wait_until() {  # SECONDS COMMAND...: repeats COMMAND until it succeeds
  local tries=$(($1 * 10)); shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}
find_window() {  # a visible window whose title matches; repeated while windows come and go
  local id
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n 1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  import -window root "$out/no-window.png" 2> /dev/null || true
  echo "no window titled $1 appeared (the screen: $out/no-window.png); the program said:" >&2
  cat "$work/window.log" >&2 || true
  return 1
}

step "silent install: $(basename "$setup") /S"
rm -rf "$program_files"
wine "$setup" /S
wait_until 60 test -e "$program_files/Uninstall.exe"
for file in ZUNProgrammer.exe zunprog.exe qt.conf lang/Polski.lng lang/English.lng \
            platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
  test -s "$program_files/$file" || { echo "not installed: $file" >&2; exit 1; }
done
test -e "$start_menu/ZUN Programmer.lnk"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZUNProgrammer' /v DisplayVersion \
  | tr -d '\r' | grep -q "$version"

step "the installed zunprog packs a folder"
cd "$work"
mkdir images
{ printf 'QXAT1 '; head -c 2042 /dev/urandom; } > images/TV.eep
wine "$program_files/zunprog.exe" pack images TV.eez > /dev/null
test -s TV.eez

step "the installed window program"
# The technician's package in the program's folder, where the window's file lists start.
cp TV.eez "$program_files/"
(cd "$program_files" && exec wine ./ZUNProgrammer.exe > "$work/window.log" 2>&1) &
program=$!
# The first start asks which language file to use, in the installed lang folder: Wine's own file
# dialog, which has no title, is the program's first window.
program_window_shown() {
  [ -n "$(xdotool search --onlyvisible --class 'zunprogrammer' 2> /dev/null | head -n 1)" ]
}
main_window_shown() {
  [ -n "$(xdotool search --onlyvisible --name "^ZUN Programmer - \\[$version\\]$" 2> /dev/null | head -n 1)" ]
}
wait_until 60 program_window_shown
# The name is typed into the dialog's name box once the dialog takes keys; a dialog still being
# built when the keys came gets them again.
for _ in 1 2 3; do
  xdotool windowactivate --sync "$(xdotool search --onlyvisible --class 'zunprogrammer' | head -n 1)" \
    2> /dev/null || true
  sleep 1
  xdotool key ctrl+a
  xdotool type --delay 40 Polski.lng
  xdotool key Return
  wait_until 20 main_window_shown && break
done
window=$(find_window "^ZUN Programmer - \\[$version\\]$")
xdotool windowactivate --sync "$window" 2> /dev/null || true
wait_until 30 test -s "$program_files/ZUNProgrammer.ini"
grep -q 'Polski.lng' "$program_files/ZUNProgrammer.ini"
# The package list's first row: the package. Its image becomes current, its remote is shown.
xdotool mousemove --window "$window" "${ZUN_PACKAGE_ROW_X:-50}" "${ZUN_PACKAGE_ROW_Y:-198}" click 1
wait_until 30 test -s "$program_files/TV.eep"
sleep 2  # the picture is drawn after the unpacking
import -window root "$out/installed-window.png"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2> /dev/null || true
wait_until 30 bash -c "! kill -0 $program 2> /dev/null"
program=""
# What the technician put there and what the click unpacked are theirs: they go before the
# uninstaller, which leaves other people's files alone.
rm -f "$program_files"/TV.*

step "silent uninstall"
wine "$program_files/Uninstall.exe" /S
wait_until 60 bash -c "! test -e '$program_files'"
test ! -e "$start_menu"
if wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZUNProgrammer' > /dev/null 2>&1; then
  echo "the uninstaller left its registration" >&2; exit 1
fi
echo "the installer installed the program, it ran from Program Files, and the uninstaller removed it"
