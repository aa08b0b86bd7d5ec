#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program under a private X server, waits for its main window, checks
# that it is mapped with its caption, presses Esc and expects a clean exit.
set -uo pipefail
exe=$1
command -v xdotool >/dev/null || { echo "SKIP: xdotool missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
exe=$1 work=$2
cp "$exe" "$work/StempoCards"
unset QT_QPA_PLATFORM
# LANG alone chooses the language: these would come before it.
unset LC_ALL LC_MESSAGES LANGUAGE
# A private runtime folder, as a desktop session has one.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
LANG=C "$work/StempoCards" &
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
xdotool key Escape
for _ in $(seq 1 50); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
if kill -0 $pid 2>/dev/null; then echo "FAIL: still running 5 s after Esc"; kill $pid; exit 1; fi
wait $pid; status=$?
[[ $status -eq 0 ]] || { echo "FAIL: exit status $status"; exit 1; }
echo "PASS: window shown, Esc closed it, exit status 0"
INNER
chmod +x "$work/inner.sh"
"$(dirname "$0")/../scripts/with-xserver" "$work/inner.sh" "$exe" "$work"
