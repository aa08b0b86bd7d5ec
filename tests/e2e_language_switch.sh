#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program in English under a private X server, with the built catalogues
# beside it, and switches through the language list to Dutch, German and French with the
# keyboard, as a user would; after each switch the main window's caption and the settings
# dialog's caption must be in the chosen language.
set -uo pipefail
exe=$1
command -v xdotool >/dev/null || { echo "SKIP: xdotool missing"; exit 77; }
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
# LANG alone chooses the language: these would come before it.
unset LC_ALL LC_MESSAGES LANGUAGE
# A private runtime folder, as a desktop session has one.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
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
# Until no window's caption starts with the text, within 5 s.
gone() {
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name "^$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
focus() { xdotool windowfocus --sync "$1" 2>/dev/null; }
win=$(window 'Stempo Cards') || fail "no window 'Stempo Cards'"
# The list holds English first, then the languages in the order the file system lists their
# folders.
mapfile -t codes < <(echo en; ls -U "$work/locale" | while read -r c; do
  [[ -f "$work/locale/$c/LC_MESSAGES/default.mo" && "${c,,}" != en ]] && echo "${c,,}"; done)
position() { local i; for i in "${!codes[@]}"; do [[ ${codes[$i]} == "$1" ]] && echo "$i"; done; }
current=0 # the start-up language C is English
# Only the keyboard, along the designed tab order: btnPrintAll (the first focus),
# btnPrintFront, btnPrintBack, cmbLanguage, cmbCarts, btnSettings.
focus "$win"
xdotool key Tab Tab Tab
choose() { # code; the language list has the focus
  local target key
  target=$(position "$1")
  [[ -n "$target" ]] || fail "$1 is not installed"
  # Each step of the closed list switches the language; the product name in the caption
  # stays the same in every language, so the settings dialog's caption tells the language.
  while ((current != target)); do
    if ((target > current)); then key=Down current=$((current + 1)); else key=Up current=$((current - 1)); fi
    xdotool key "$key"
  done
}
check() { # code, main caption, settings caption
  choose "$1"
  window "$2" >/dev/null || fail "$1: main window caption is '$(xdotool getwindowname "$win")', not '$2'"
  xdotool key Tab Tab space # "Settings..."
  local dialog
  dialog=$(window "$3") || fail "$1: no settings dialog '$3'"
  focus "$dialog"
  xdotool key Escape
  gone "$3" || fail "$1: the settings dialog did not close"
  kill -0 $pid 2>/dev/null || fail "$1: the program ended"
  focus "$win"
  xdotool key shift+Tab shift+Tab # back to the language list
  echo "PASS: $1: '$2', '$3'"
}
check nl 'Stempo Cards' 'Instellingen'
check en 'Stempo Cards' 'Settings'
check de 'Stempo Cards' 'Einstellungen'
# WM_NAME holds "Paramètres" in Latin-1, which a pattern with the è would not match.
check fr 'Stempo Cards' 'Param'
check nl 'Stempo Cards' 'Instellingen'
INNER
chmod +x "$work/inner.sh"
"$(dirname "$0")/../scripts/with-xserver" "$work/inner.sh" "$work"
