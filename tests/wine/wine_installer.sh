#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer under Wine, silent (/S), as a user without administrator's rights: the program
# in %LOCALAPPDATA%\Programs\StempoCards, a Start-menu entry, an entry in the list of installed
# programs with the package's version; the installed copy reads its settings from
# %APPDATA%\StempoCards; the uninstaller removes what was installed and keeps the settings
# unless given /REMOVESETTINGS.
source "$(dirname "$0")/common.sh"
setup=$2
[[ -f $setup ]] || skip "no installer $setup (scripts/package-windows makes it)"
version=$(basename "$setup" | sed -n 's/^StempoCards-\(.*\)-setup\.exe$/\1/p')
# A Windows folder of the Wine prefix as a Linux path.
unix_path() { "$wine_run" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
environment() { "$wine_run" cmd /c "echo %$1%" 2>/dev/null | tr -d '\r'; }
installed=$(unix_path "$(environment LOCALAPPDATA)\\Programs\\StempoCards")
settings=$(unix_path "$(environment APPDATA)\\StempoCards")
menu=$(unix_path "$(environment APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\StempoCards'
[[ -n $installed && ! -e $installed ]] || fail "a copy is installed already in '$installed'"
cleanup_steps+=("rm -rf '$installed' '$settings'")

install() {
  "$wine_run" "$setup" /S >/dev/null 2>&1 || fail "the installer failed"
  [[ -f $installed/StempoCards.exe && -f $installed/Uninstall.exe ]] || fail "nothing installed"
}
# The uninstaller copies itself elsewhere and runs from there: its work is done when the
# folder has gone.
uninstall() {
  "$wine_run" "$installed/Uninstall.exe" /S "$@" >/dev/null 2>&1 || fail "the uninstaller failed"
  for _ in $(seq 1 600); do
    [[ -e $installed ]] || return 0
    sleep 0.1
  done
  fail "still installed after 60 s: $(ls "$installed")"
}

install
cmp -s "$installed/Qt6Core.dll" "$copy/Qt6Core.dll" && [[ -f $installed/locale/fr/LC_MESSAGES/default.mo ]] ||
  fail "the installed files are not those of the zip"
[[ -f "$menu/Stempo Cards.lnk" ]] || fail "no Start-menu entry"
"$wine_run" reg query "$key" /v DisplayVersion 2>/dev/null | grep -q "$version" ||
  fail "no entry with version $version in the list of installed programs"

# The installed copy's settings are the user's, in %APPDATA%: a background picture named
# there under this computer's and user's key is drawn; nothing is read beside the program.
machine_key=$(environment COMPUTERNAME)/$(environment USERNAME)
convert -size 40x40 xc:black "$work/picture.png"
mkdir -p "$settings"
printf '[Settings]\r\nImageName_%s=%s\r\nOpacity=100\r\n' "${machine_key:0:40}" \
  "$(windows_path "$work/picture.png")" >"$settings/StempoCards.ini"
"$wine_run" "$installed/StempoCards.exe" --export "$(windows_path "$work/installed.pdf")" \
  >/dev/null 2>&1 || fail "the installed program did not export"
[[ $(pdfimages -list "$work/installed.pdf" | tail -n +3 | wc -l) -gt 0 ]] ||
  fail "the installed copy did not read %APPDATA%\\StempoCards\\StempoCards.ini"

uninstall
[[ ! -e "$menu/Stempo Cards.lnk" ]] || fail "the Start-menu entry stayed"
! "$wine_run" reg query "$key" >/dev/null 2>&1 || fail "the entry of installed programs stayed"
[[ -f $settings/StempoCards.ini ]] || fail "the uninstaller took the settings without being asked"
install
uninstall /REMOVESETTINGS
[[ ! -e $settings ]] || fail "/REMOVESETTINGS left $(ls "$settings")"
echo "PASS: installed for the user, settings in %APPDATA%, uninstalled with and without them"
