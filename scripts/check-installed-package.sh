#!/usr/bin/env bash
# Checks the Debian package as Debian checks its own, installs it on this machine (as root,
# through apt-get), uses it from the installed paths, and purges it again:
#   lintian (no errors, no warnings), no dependency on Qt Svg or Qt Serial Port,
#   desktop-file-validate, appstreamcli validate --no-net;
#   zunprog write then read on a virtual programmer round-trips an image;
#   ZUNProgrammer --no-window /z packs a folder;
#   the window starts under Xvfb and takes its languages from /usr/share/zun-programmer/lang/
#   (the first start's language request lists that folder; the choice and the fallback to
#   English.lng are recorded in the settings file, which an installed program keeps in
#   ~/.config/ZUNProgrammer/);
#   man finds both pages; the shell completion offers zunprog's commands;
#   after the purge nothing of the package is left. A zun-programmer installed before is purged
#   first.
#   scripts/check-installed-package.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
package=zun-programmer
[ "$(id -u)" -eq 0 ] || { echo "check-installed-package: run as root (it installs $deb)" >&2; exit 1; }
step() { echo "== $*"; }
work=$(mktemp -d)
xvfb=""; wm=""; program=""
cleanup() {
  for pid in $program $wm $xvfb; do kill "$pid" 2> /dev/null || true; done
  rm -rf "$work"
  # A failed check leaves nothing installed either.
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    apt-get purge -y -qq "$package" > /dev/null 2>&1 || true
  fi
}
trap cleanup EXIT

step "lintian"
lintian --fail-on error,warning --info "$deb"
# The artwork is compiled in as PNG and the serial devices come from the system: neither Qt Svg
# nor Qt Serial Port is needed.
if dpkg-deb -f "$deb" Depends | grep -qiE 'svg|serialport'; then
  echo "the package depends on Qt Svg or Qt Serial Port: $(dpkg-deb -f "$deb" Depends)" >&2; exit 1
fi

if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
  apt-get purge -y -qq "$package" > /dev/null
fi
step "apt-get install $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" > /dev/null
mapfile -t files < <(dpkg -L "$package")

step "desktop-file-validate, appstreamcli validate"
desktop-file-validate /usr/share/applications/pl.com.zun.ZUNProgrammer.desktop
appstreamcli validate --no-net /usr/share/metainfo/pl.com.zun.ZUNProgrammer.metainfo.xml
for size in 16 32 48 64 128 256; do
  identify -format "%w %h\n" "/usr/share/icons/hicolor/${size}x${size}/apps/pl.com.zun.ZUNProgrammer.png" \
    | grep -qx "$size $size"
done
test -s /usr/share/icons/hicolor/scalable/apps/pl.com.zun.ZUNProgrammer.svg
grep -q 'TAG+="uaccess"' /usr/lib/udev/rules.d/70-zun-programmer.rules

# A user of the installed programs: a home of their own, the working folder inside it.
export HOME="$work/home"
unset XDG_CONFIG_HOME
mkdir -p "$HOME/work"
cd "$HOME/work"

step "zunprog write and read on a virtual programmer"
{ printf 'QXAT1 '; head -c 2042 /dev/urandom; } > TV.eep
zunprog write --port SIM:memory.bin TV.eep
zunprog read --port SIM:memory.bin backup.eep
cmp TV.eep backup.eep

step "ZUNProgrammer --no-window /z"
mkdir -p images
cp TV.eep images/
printf '%%PDF-1.4\n' > images/TV.pdf
ZUNProgrammer --no-window /z images pack
zunprog list pack.eez | grep -q 'TV.eep'
zunprog list pack.eez | grep -q 'TV.pdf'

step "the window under Xvfb"
settings="$HOME/.config/ZUNProgrammer/ZUNProgrammer.ini"
export DISPLAY=:95
Xvfb "$DISPLAY" -screen 0 900x760x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
openbox > /dev/null 2>&1 &
wm=$!
unset QT_QPA_PLATFORM
wait_for_setting() {  # the settings file's language entry, as the window writes it
  for _ in $(seq 100); do
    grep -qxE "Lang=$1"$'\r?' "$settings" 2> /dev/null && return 0
    sleep 0.1
  done
  echo "the settings file does not name $1:" >&2
  cat "$settings" >&2 || true
  return 1
}
start_window() {
  ZUNProgrammer > "$work/window.log" 2>&1 &
  program=$!
}
# A visible window whose title matches; searched again while windows come and go (a search that
# meets a window closing at that moment fails with BadWindow, and is simply repeated).
find_window() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n 1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window titled $1 appeared; the program said:" >&2
  cat "$work/window.log" >&2 || true
  return 1
}
stop_window() {
  kill "$program" 2> /dev/null || true; wait "$program" 2> /dev/null || true; program=""
}
# The first start, without a settings file, asks for a language file in the language folder:
# the installed one, where Polski.lng is chosen by its name. The window then shows in Polish and
# records the file in ~/.config/ZUNProgrammer/.
start_window
chooser=$(find_window '^Open$')
xdotool windowactivate --sync "$chooser" 2> /dev/null || true
xdotool type --delay 20 Polski.lng
xdotool key Return
find_window '^ZUN Programmer' > /dev/null
wait_for_setting /usr/share/zun-programmer/lang/Polski.lng
stop_window
# A recorded language file that is gone: the window falls back to the installed English.lng.
printf '[Language]\r\nLang=%s\r\n' "$HOME/gone.lng" > "$settings"
start_window
find_window '^ZUN Programmer' > /dev/null
wait_for_setting /usr/share/zun-programmer/lang/English.lng
stop_window
test ! -e /usr/bin/ZUNProgrammer.ini

step "man, completion"
for page in zunprog ZUNProgrammer; do
  man -w "$page"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$(man -w "$page")" 2>&1 > /dev/null)
  [ -z "$warnings" ] || { echo "$warnings" >&2; exit 1; }
done
bash -c 'source /usr/share/bash-completion/bash_completion
         source /usr/share/bash-completion/completions/zunprog
         COMP_WORDS=(zunprog ve); COMP_CWORD=1; COMP_LINE="zunprog ve"; COMP_POINT=${#COMP_LINE}
         _zunprog zunprog ve zunprog; [ "${COMPREPLY[*]}" = verify ]'

step "apt-get purge"
cd /
apt-get purge -y -qq "$package" > /dev/null
if dpkg-query -W "$package" > /dev/null 2>&1; then
  echo "$package is still known to dpkg" >&2; exit 1
fi
left=()
for path in "${files[@]}"; do
  # Folders other packages share (/usr/share/icons/...) stay; the package's files and own folders go.
  if [ -f "$path" ] || [ -L "$path" ] || { [ -d "$path" ] && [[ $path == *zun-programmer* ]]; }; then
    left+=("$path")
  fi
done
if [ ${#left[@]} -gt 0 ]; then
  printf 'left after the purge: %s\n' "${left[@]}" >&2; exit 1
fi
echo "the package installed, worked from its installed paths and was purged without leftovers"
