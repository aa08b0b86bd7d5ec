#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process time of a class list of 1,000 names on preset 1 (334 sheets, 668 PDF pages)
# against the one-sheet export of the same preset, run alternately; prints both medians,
# their ratio, and the peak memory of the long export.
# usage: bench/names-export.sh [BUILD_DIR] [PAIRS]   (a Release tree; default build-bench 5)
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
source bench/timing.sh
build=${1:-build-bench}
pairs=${2:-5}
exe="$(pwd)/$build/StempoCards"
[[ -x "$exe" ]] || { echo "names-export: build $build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
class_of_1000 class.txt
printf '[Settings]\n' >cards.ini


one=(--export one.pdf --layout 1 --settings cards.ini)
run=(--export run.pdf --layout 1 --settings cards.ini --names class.txt)
"$exe" "${one[@]}" >/dev/null 2>&1
: >one.ms
: >run.ms
for ((i = 0; i < pairs; i++)); do
  elapsed "$exe" "${one[@]}" >>one.ms
  elapsed "$exe" "${run[@]}" >>run.ms
done
pages=$(pdfinfo run.pdf 2>/dev/null | awk '/^Pages:/ { print $2 }')
awk -v r="$(median <run.ms)" -v o="$(median <one.ms)" -v n="$pairs" -v p="${pages:-?}" 'BEGIN {
  printf "1000 names: median %.0f ms (%s pages); one sheet: median %.0f ms; ratio %.1f (%d pairs; goal <= 40)\n", r, p, o, r / o, n }'
if [[ -x /usr/bin/time ]]; then
  rss=$(/usr/bin/time -v "$exe" "${run[@]}" 2>&1 >/dev/null |
    awk -F': ' '/Maximum resident set size/ { print $2 }')
  awk -v k="$rss" 'BEGIN { printf "peak memory of the 1000-name export: %.0f MiB (goal < 150)\n", k / 1024 }'
fi
