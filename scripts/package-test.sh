#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package from a build tree, checks it with lintian, installs
# it into this machine with apt, runs the installed programs from /usr/bin in an
# X11 desktop session
# (TonsaXP opens a bitmap given on its command line and shows it, its help
# opens on F1; Mirel starts with a metafile; tonsa --version), removes the
# package again and checks that none of its files is left.
#   scripts/package-test.sh [BUILD_DIR]
# Installs and removes as root (CI), else through sudo. Screenshots and logs go
# to BUILD_DIR/package-test/.
# Environment: TONSA_CORPUS_DIR (default ../shared/corpus beside the checkout).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
corpus="${TONSA_CORPUS_DIR:-$root/../shared/corpus}"
out="$build/package-test"
picture="$corpus/bmpsuite/g/rgb24.bmp"
metafile="$corpus/wmf/fulltest.wmf"

step() { echo "== package test: $*"; }
fail() {
  echo "package test FAILED: $*" >&2
  exit 1
}

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || fail "needs root or sudo, to install and remove the package with apt-get"
  SUDO=(sudo)
fi
[ -f "$build/CPackConfig.cmake" ] || fail "$build is not a configured build tree (no CPackConfig.cmake)"
[ -f "$picture" ] || fail "test picture $picture missing (set TONSA_CORPUS_DIR)"
[ -f "$metafile" ] || fail "test metafile $metafile missing (set TONSA_CORPUS_DIR)"
rm -rf "$out"
mkdir -p "$out"

# apt waits for another apt or dpkg run on this machine instead of failing.
apt_get() {
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 "$@"
}

installed() {
  dpkg-query -W -f='${Status}' tonsa 2>/dev/null | grep -q "install ok installed"
}

# shellcheck source=lib/desktop-session.sh
source "$root/scripts/lib/desktop-session.sh"
program_pids=()
cleanup() {
  local pid
  for pid in "${program_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  stop_session
  # A failed run leaves no package behind.
  if installed; then
    apt_get remove --purge -y -qq tonsa >/dev/null 2>&1 || true
  fi
}
trap cleanup EXIT

step "building the package"
if installed; then
  fail "a tonsa package is installed already; remove it first (apt-get remove --purge tonsa)"
fi
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out/deb" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; fail "cpack -G DEB"; }
debs=("$out"/deb/tonsa_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  fail "expected one tonsa_*.deb in $out/deb"
fi
deb="${debs[0]}"
dpkg-deb -c "$deb" >"$out/contents.txt"
echo "$(basename "$deb"): $(grep -vc '/$' "$out/contents.txt") files"

step "lintian"
# No error or warning; the informational tags left (lintian --display-info) are
# explained in docs/architecture.md (Packaging).
lintian --fail-on error,warning "$deb" >"$out/lintian.log" 2>&1 ||
  { cat "$out/lintian.log" >&2; fail "lintian found errors or warnings"; }
grep -E '^[EW]: ' "$out/lintian.log" && fail "lintian found errors or warnings"

step "installing it with apt"
apt_get install -y -qq --no-install-recommends "$deb" >"$out/apt-install.log" 2>&1 ||
  { cat "$out/apt-install.log" >&2; fail "apt-get install $deb"; }
installed || fail "the package is not installed after apt-get install"
dpkg -L tonsa >"$out/files.txt"
for program in TonsaXP Mirel tonsa; do
  [ -x "/usr/bin/$program" ] || fail "/usr/bin/$program missing after installing"
done
[ -f /usr/share/tonsa/TonsaXP.qch ] || fail "/usr/share/tonsa/TonsaXP.qch missing after installing"
if [ -n "$(ls "$build"/bin/translations/*.qm 2>/dev/null)" ]; then
  ls /usr/share/tonsa/translations/*.qm >/dev/null 2>&1 || fail "the package holds no translations"
  echo "translations: $(cd /usr/share/tonsa/translations && echo *.qm)"
fi

step "tonsa --version"
version="$(/usr/bin/tonsa --version)" || fail "tonsa --version exited with $?"
echo "$version"
[[ "${version%%$'\n'*}" =~ ^tonsa\ [0-9.]+$ ]] || fail "tonsa --version printed: $version"

# The programs run as a user would start them: own home, Japanese by default.
home="$out/home"
mkdir -p "$home"
chmod 700 "$home"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
  XDG_DATA_HOME="$home/.local/share" QT_QPA_PLATFORM=xcb
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8

step "starting an X11 desktop"
started=""
for offset in 0 1 2 3 4 5 6 7 8 9; do
  if start_x11_desktop ":$((200 + ($$ + offset) % 50))" 2>"$out/session.log"; then
    started=yes
    break
  fi
  stop_session
done
[ -n "$started" ] || { cat "$out/session.log" >&2; fail "no X11 desktop session could start"; }

# Prints the ids of the visible windows of process PID, one a line.
windows_of() {
  xdotool search --onlyvisible --pid "$1" --name '' 2>/dev/null || true
}

# Prints the first visible window of process PID whose name matches the
# extended regular expression PATTERN, waiting up to 20 s. Names are compared
# here because xdotool's own patterns miss Japanese captions.
wait_for_window() {
  local pid="$1" pattern="$2" window name
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || return 1
    for window in $(windows_of "$pid"); do
      name="$(xdotool getwindowname "$window" 2>/dev/null || true)"
      if [[ "$name" =~ $pattern ]]; then
        echo "$window"
        return 0
      fi
    done
    sleep 0.2
  done
  return 1
}

# Prints the distinct colours of an image, one "#RRGGBB" a line, sorted.
colours_of() {
  convert "$1" -alpha off -depth 8 -unique-colors txt:- | awk 'NR > 1 { print $3 }' | sort -u
}

step "TonsaXP opens $(basename "$picture") from its command line"
/usr/bin/TonsaXP "$picture" >"$out/TonsaXP.log" 2>&1 &
tonsaxp=$!
program_pids+=("$tonsaxp")
main="$(wait_for_window "$tonsaxp" "^Tonsa for XP -\[$(basename "$picture")\]$")" || {
  cat "$out/TonsaXP.log" >&2
  fail "TonsaXP's window with the picture's name in its caption did not appear (windows: $(
    for w in $(windows_of "$tonsaxp"); do printf '"%s" ' "$(xdotool getwindowname "$w")"; done))"
}
echo "caption: $(xdotool getwindowname "$main")"
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || xdotool windowfocus --sync "$main"
sleep 1
import -window root "$out/tonsaxp.png"
# The picture is drawn 1:1: nearly all of its colours are on the screen.
colours_of "$picture" >"$out/picture-colours.txt"
colours_of "$out/tonsaxp.png" >"$out/screen-colours.txt"
wanted=$(wc -l <"$out/picture-colours.txt")
shown=$(comm -12 "$out/picture-colours.txt" "$out/screen-colours.txt" | wc -l)
echo "colours of the picture on the screen: $shown of $wanted"
((shown * 10 >= wanted * 9)) || fail "TonsaXP does not show the picture (screenshot: $out/tonsaxp.png)"

step "TonsaXP's help opens on F1"
xdotool key F1
# "<help> - <page title>": the window shows a page of the help file (a help
# window without the file has no page title).
help="$(wait_for_window "$tonsaxp" '^(ヘルプ|Help) - .+')" || {
  cat "$out/TonsaXP.log" >&2
  fail "the help window with a page did not appear (windows: $(
    for w in $(windows_of "$tonsaxp"); do printf '"%s" ' "$(xdotool getwindowname "$w")"; done))"
}
echo "help window: $(xdotool getwindowname "$help")"
sleep 1
import -window root "$out/tonsaxp-help.png"
kill "$tonsaxp"
wait "$tonsaxp" 2>/dev/null || true

step "Mirel starts with $(basename "$metafile")"
/usr/bin/Mirel "$metafile" >"$out/Mirel.log" 2>&1 &
mirel=$!
program_pids+=("$mirel")
window="$(wait_for_window "$mirel" "^Mirel -\[.*$(basename "$metafile")\]$")" || {
  cat "$out/Mirel.log" >&2
  fail "Mirel's window with the metafile's name in its caption did not appear (windows: $(
    for w in $(windows_of "$mirel"); do printf '"%s" ' "$(xdotool getwindowname "$w")"; done))"
}
echo "caption: $(xdotool getwindowname "$window")"
sleep 1
import -window root "$out/mirel.png"
kill "$mirel"
wait "$mirel" 2>/dev/null || true
stop_session

step "removing the package"
apt_get remove --purge -y -qq tonsa >"$out/apt-remove.log" 2>&1 ||
  { cat "$out/apt-remove.log" >&2; fail "apt-get remove --purge tonsa"; }
! installed || fail "the package is still installed after apt-get remove --purge"
left=()
while read -r path; do
  # Folders such as /usr/share/icons are shared with other packages.
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    continue
  fi
  [ ! -e "$path" ] && [ ! -L "$path" ] || left+=("$path")
done <"$out/files.txt"
[ ! -e /usr/share/tonsa ] || left+=(/usr/share/tonsa)
((${#left[@]} == 0)) || fail "left behind after removal: ${left[*]}"
echo "removed; none of the $(wc -l <"$out/files.txt") paths it listed is left"
step "passed (screenshots in $out)"
