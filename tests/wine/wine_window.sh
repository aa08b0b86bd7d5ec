#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program's window under Wine and an X server (the Windows leg of ./test.sh runs
# under scripts/with-xserver): it opens with both panes drawn (its screenshot is kept beside
# the test, window.png); Ctrl+P opens the print dialog, which is the system's own; Esc closes
# it and then the program, which keeps the window's place in the settings file beside itself
# (a copy in a folder it can write), not in %APPDATA%. The print dialog needs a printer: a
# private CUPS server, which needs root.
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/cups-server.sh"
[[ -n ${DISPLAY:-} ]] || skip "needs an X server (run the Windows tests under scripts/with-xserver)"
for tool in xdotool xwininfo import convert; do
  command -v "$tool" >/dev/null || skip "$tool missing"
done
shots=${STEMPO_SCREENSHOTS:-$(pwd)}
printing=false
if [[ $(id -u) == 0 ]]; then
  cups_start "$work/cups" || fail "cupsd did not start"
  cleanup_steps+=(cups_stop)
  cups_queue Office -d 2>/dev/null || fail "queue"
  printing=true
fi
# A double-sided layout, so that both panes hold a page.
printf '[Settings]\r\nLayout=3\r\n' >"$copy/StempoCards.ini"

# Waits up to 60 s for a visible window whose title matches, and prints its id.
window_named() {
  local id
  for _ in $(seq 1 600); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    kill -0 "$program" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# escape_while WINDOW SECONDS COMMAND...: types Esc into WINDOW while COMMAND succeeds, for
# SECONDS at most; fails if it still does. A window Wine has just mapped may not take keys yet,
# so the key is typed again every two seconds.
escape_while() {
  local window=$1 seconds=$2 i
  shift 2
  for ((i = 0; i < seconds * 10; ++i)); do
    "$@" >/dev/null 2>&1 || return 0
    ((i % 20 == 0)) && xdotool windowfocus --sync "$window" key Escape 2>/dev/null
    sleep 0.1
  done
  ! "$@" >/dev/null 2>&1
}
"$wine_run" "$exe" >"$work/out" 2>"$work/err" &
program=$!
cleanup_steps+=("kill $program 2>/dev/null")
win=$(window_named '^Stempo Cards$') || fail "no window 'Stempo Cards': $(cat "$work/err")"
# Drawn once the window is shown; the panes have their pages when the background has lines.
pane_lines() { # image x y width height: the share of dark pixels there, in thousandths
  convert "$1" -crop "$4x$5+$2+$3" -colorspace Gray -threshold 40% -format '%[fx:int(1000*(1-mean))]' info:
}
read -r width height < <(xwininfo -id "$win" | awk -F': *' '/^ *Width/ {w=$2} /^ *Height/ {h=$2} END {print w, h}')
for _ in $(seq 1 100); do
  import -window "$win" "$work/window.png" 2>/dev/null
  front=$(pane_lines "$work/window.png" $((width / 10)) $((height / 4)) $((width * 3 / 10)) $((height / 3)))
  back=$(pane_lines "$work/window.png" $((width * 6 / 10)) $((height / 4)) $((width * 3 / 10)) $((height / 3)))
  ((front > 5 && back > 5)) && break
  sleep 0.2
done
cp "$work/window.png" "$shots/window.png"
echo "screenshot: $shots/window.png (${width}x$height; dark share front $front, back $back ‰)"
((front > 5 && back > 5)) || fail "the panes are not both drawn (front $front, back $back ‰)"

if $printing; then
  xdotool windowfocus --sync "$win" key --clearmodifiers ctrl+p
  dialog=$(window_named '^Print$') || fail "Ctrl+P opened no print dialog"
  import -window "$dialog" "$shots/print-dialog.png" 2>/dev/null
  echo "print dialog: $shots/print-dialog.png"
  escape_while "$dialog" 20 xdotool search --onlyvisible --name '^Print$' ||
    fail "Esc did not close the print dialog"
fi
escape_while "$win" 30 kill -0 "$program" || fail "still running 30 s after Esc"
wait "$program" || fail "exit status $? after Esc"
grep -q '^Window_' "$copy/StempoCards.ini" || fail "the window's place is not in the settings file beside the program"
[[ ! -e $WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/StempoCards ]] ||
  fail "a copy in a folder it can write kept its settings in %APPDATA%"
$printing || skip "needs root: a private CUPS server for the print dialog (the window passed)"
echo "PASS: window with both panes, the print dialog, settings beside the program"
