#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program under a private X server through its lower-case link
# "stempocards", waits for its main window, checks that it is mapped with its caption and
# with the window class that the desktop entry's StartupWMClass names; makes the window smaller
# and picks a layout by keyboard, presses Esc and expects a clean exit; started again, the
# window has its size back.
set -uo pipefail
exe=$1
command -v xdotool >/dev/null || { echo "SKIP: xdotool missing"; exit 77; }
command -v xprop >/dev/null || { echo "SKIP: xprop missing (Debian package x11-utils)"; exit 77; }
entry=$(dirname "$exe")/data/org.example.stempocards.desktop
class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[[ -n $class ]] || { echo "FAIL: no StartupWMClass in $entry"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
exe=$1 work=$2 class=$3
cp "$exe" "$work/StempoCards"
ln -s StempoCards "$work/stempocards"
unset QT_QPA_PLATFORM
# LANG alone chooses the language: these would come before it.
unset LC_ALL LC_MESSAGES LANGUAGE
# A private runtime folder, as a desktop session has one.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Starts the program through the link and sets win to its window.
start() {
  LANG=C "$work/stempocards" &
  pid=$!
  win=""
  for _ in $(seq 1 100); do
    win=$(xdotool search --onlyvisible --name '^Stempo Cards$' 2>/dev/null | head -1)
    [[ -n "$win" ]] && break
    sleep 0.1
  done
  [[ -n "$win" ]] || { echo "FAIL: no window 'Stempo Cards'"; kill $pid; exit 1; }
  state=$(xwininfo -id "$win" | awk -F': ' '/Map State/ {print $2}')
  [[ "$state" == "IsViewable" ]] || { echo "FAIL: window not mapped ($state)"; kill $pid; exit 1; }
  xdotool windowfocus --sync "$win" 2>/dev/null
}
# Presses Esc and expects the program to end cleanly.
close() {
  xdotool key Escape
  for _ in $(seq 1 50); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 $pid 2>/dev/null; then echo "FAIL: still running 5 s after Esc"; kill $pid; exit 1; fi
  wait $pid; status=$?
  [[ $status -eq 0 ]] || { echo "FAIL: exit status $status"; exit 1; }
}
size() { xwininfo -id "$win" | awk -F': *' '/^ *Width/ {w=$2} /^ *Height/ {h=$2} END {print w "x" h}'; }

start
# WM_CLASS(STRING) = "instance", "class": the class is the program's, whatever name started it.
wm_class=$(xprop -id "$win" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
[[ $wm_class == "$class" ]] || { echo "FAIL: window class '$wm_class', the desktop entry says '$class'"; kill $pid; exit 1; }
# A smaller window and, from the keyboard, the third layout: Tab to the layout list (after the
# three print buttons and the language list), two steps down.
xdotool windowsize --sync "$win" 800 480
for _ in $(seq 1 50); do [[ $(size) == 800x480 ]] && break; sleep 0.1; done
xdotool key Tab Tab Tab Tab Down Down
close
ini=$work/StempoCards.ini
grep -q '^Layout=3' "$ini" || { echo "FAIL: the layout was not kept:"; cat "$ini"; exit 1; }
grep -q '^Window_' "$ini" || { echo "FAIL: the window's place was not kept:"; cat "$ini"; exit 1; }

# Started again, the window has the size it had.
start
[[ $(size) == 800x480 ]] || { echo "FAIL: started again at $(size), not 800x480"; kill $pid; exit 1; }
close
echo "PASS: window shown with the class $class, Esc closed it, exit status 0; layout 3 and 800x480 kept"
INNER
chmod +x "$work/inner.sh"
"$(dirname "$0")/../scripts/with-xserver" "$work/inner.sh" "$exe" "$work" "$class"
