#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process times of the Windows program under Wine against the Linux program on the same
# machine: the 1,000-name export of bench/names-export.sh and the one-sheet export, each run
# alternately on both, with Wine's server of a private prefix already running (as on a desktop
# where Wine has started before); prints the medians, the ratios (goal for 1,000 names: <= 2)
# and the size of the portable zip (goal <= 40 MB).
# usage: bench/windows-export.sh [LINUX_BUILD] [WINDOWS_BUILD] [PAIRS]
#   (defaults build-bench build-windows 5; scripts/package-windows makes WINDOWS_BUILD)
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
source bench/timing.sh
linux=$(realpath "${1:-build-bench}")/StempoCards
windows=$(realpath "${2:-build-windows}")
pairs=${3:-5}
[[ -x $linux ]] || { echo "windows-export: build the Linux program in ${1:-build-bench} first" >&2; exit 1; }
zip=$(ls "$windows"/package/StempoCards-*-windows-x64.zip 2>/dev/null | head -1)
[[ -f $zip ]] || { echo "windows-export: scripts/package-windows first" >&2; exit 1; }
wine_run=$PWD/scripts/wine-run
work=$(mktemp -d)
export WINEPREFIX=$work/wine
# The Wine session stays from the first run to the end, while the runs follow each other.
export STEMPO_WINE_KEEP_SESSION=1
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
exe=$work/StempoCards/StempoCards.exe
cd "$work"
class_of_1000 class.txt
printf '[Settings]\n' >cards.ini


one=(--export one.pdf --layout 1 --settings cards.ini)
run=(--export run.pdf --layout 1 --settings cards.ini --names class.txt)
# The first run makes the prefix and starts the session.
"$wine_run" "$exe" "${one[@]}" >/dev/null 2>&1
"$linux" "${one[@]}" -platform offscreen >/dev/null 2>&1
for kind in one run; do : >"linux-$kind.ms"; : >"wine-$kind.ms"; done
for ((i = 0; i < pairs; i++)); do
  elapsed "$linux" "${one[@]}" -platform offscreen >>linux-one.ms
  elapsed "$wine_run" "$exe" "${one[@]}" >>wine-one.ms
  elapsed "$linux" "${run[@]}" -platform offscreen >>linux-run.ms
  elapsed "$wine_run" "$exe" "${run[@]}" >>wine-run.ms
done
for kind in one run; do
  awk -v l="$(median <"linux-$kind.ms")" -v w="$(median <"wine-$kind.ms")" -v n="$pairs" \
    -v what="$([[ $kind == one ]] && echo "one sheet" || echo "1000 names")" 'BEGIN {
    printf "%s: Linux median %.0f ms, Wine median %.0f ms, ratio %.2f (%d pairs)\n", what, l, w, w / l, n }'
done
awk -v b="$(stat -c %s "$zip")" 'BEGIN { printf "portable zip: %.1f MB (goal <= 40)\n", b / 1e6 }'
