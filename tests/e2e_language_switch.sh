#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program in English under a private X server, with the built catalogues
# beside it, and switches through the language list to Dutch, German and French with the
# keyboard, as a user would; after each switch the main window's caption and the settings
# dialog's caption must be in the chosen language.
set -uo pipefail
exe=$1
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "SKIP: xvfb-run/xdotool missing"; exit 77; }
locale="$(dirname "$exe")/locale"
for code in nl de fr; do
  [[ -f "$locale/$code/LC_MESSAGES/default.mo" ]] || { echo "SKIP: no catalogue $code"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$exe" "$work/StempoCards"
cp -r "$locale" "$work/locale"
cat >"$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
work=$1
unset QT_QPA_PLATFORM
LANG=C "$work/StempoCards" &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# The window whose caption starts with the text, within 5 s.
window() {
  local w=""
  for _ in $(seq 1 50); do
    w=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -1)
    [[ -n "$w" ]] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
win=$(window 'Stempo Cards') || fail "no window 'Stempo Cards'"
# The list holds English first, then the languages in the order the file system lists their
# folders.
mapfile -t codes < <(echo en; ls -U "$work/locale" | while read -r c; do
  [[ -f "$work/locale/$c/LC_MESSAGES/default.mo" && "${c,,}" != en ]] && echo "${c,,}"; done)
position() { local i; for i in "${!codes[@]}"; do [[ ${codes[$i]} == "$1" ]] && echo "$i"; done; }
current=0 # the start-up language C is English
choose() { # code
  local target steps key
  target=$(position "$1")
  [[ -n "$target" ]] || fail "$1 is not installed"
  # cmbLanguage stands at 631,9 (145 × 22) in the designed window.
  xdotool mousemove --window "$win" 700 20 click 1
  sleep 0.5
  if ((target > current)); then steps=$((target - current)) key=Down; else steps=$((current - target)) key=Up; fi
  for ((i = 0; i < steps; i++)); do xdotool key "$key"; sleep 0.1; done
  xdotool key Return
  current=$target
}
check() { # code, main caption, settings caption
  choose "$1"
  window "$2" >/dev/null || fail "$1: main window caption is '$(xdotool getwindowname "$win")', not '$2'"
  # "Settings..." sits at 308,544 (190 × 25).
  xdotool mousemove --window "$win" 400 556 click 1
  window "$3" >/dev/null || fail "$1: no settings dialog '$3'"
  sleep 0.3
  xdotool key Escape # the open dialog has the focus
  sleep 0.5
  kill -0 $pid 2>/dev/null || fail "$1: the program ended"
  echo "PASS: $1: '$2', '$3'"
}
check nl 'Stempo-kaarten' 'Instellingen'
check en 'Stempo Cards' 'Settings'
check de 'Stempo-Karten' 'Einstellungen'
# WM_NAME holds "Paramètres" in Latin-1, which a pattern with the è would not match.
check fr 'Cartes Stempo' 'Param'
check nl 'Stempo-kaarten' 'Instellingen'
INNER
chmod +x "$work/inner.sh"
xvfb-run -a -s "-screen 0 1280x1024x24" "$work/inner.sh" "$work"
