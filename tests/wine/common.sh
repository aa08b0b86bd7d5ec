# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the Wine tests (tests/wine/*.sh ZIP): unzips the portable copy that
# scripts/package-windows made into a folder of the test, and runs its program under Wine
# (scripts/wine-run, which keeps the Wine prefix of the run). The Linux build's program, for
# comparisons, is STEMPO_LINUX_PROGRAM.
set -uo pipefail
zip_file=$1
here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
wine_run=$here/../../scripts/wine-run
fail() { echo "FAIL: $*"; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }
[[ -f $zip_file ]] || skip "no Windows package $zip_file (scripts/package-windows makes it)"
work=$(mktemp -d)
cleanup_steps=()
cleanup() {
  local step
  for step in "${cleanup_steps[@]}"; do eval "$step"; done
  rm -rf "$work"
}
trap cleanup EXIT
unzip -q "$zip_file" -d "$work"
copy=$work/StempoCards
exe=$copy/StempoCards.exe
# The Windows name of a Linux path: Wine's drive Z: is the Linux root.
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }
# Runs the Windows program: its status, its output in $work/out and $work/err.
win() { "$wine_run" "$exe" "$@" >"$work/out" 2>"$work/err"; }
linux_program() {
  [[ -x ${STEMPO_LINUX_PROGRAM:-} ]] ||
    skip "no Linux build to compare with (STEMPO_LINUX_PROGRAM; ./test.sh gives build/StempoCards)"
  echo "$STEMPO_LINUX_PROGRAM"
}
# The words of each page of a PDF, one line "page<TAB>word<TAB>x<TAB>y" each, in reading order.
pdf_words() {
  pdftotext -bbox "$1" - | awk -F'"' '
    /<page / { ++page }
    /<word / { w = $0; sub(/.*">/, "", w); sub(/<\/word>.*/, "", w); print page "\t" w "\t" $2 "\t" $4 }'
}
# A class of seven pupils whose names go beyond ASCII.
write_class() {
  printf 'Naam;Klas\nAnna de Vries;3b\nBram Jansen;3b\nZoë Müller;3b\nJürgen Öztürk;3b\nFatima El Amrani;3b\nLiam O’Brien;3b\nSøren Ågård;3b\n' >"$1"
}
