#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process time of `StempoCards --export x.pdf --layout 3` against a program that
# only starts an offscreen Qt application and writes an empty one-page PDF, run
# alternately; prints both medians and their ratio, then the export's peak memory
# and the size of its PDF.
# usage: bench/export-vs-floor.sh [BUILD_DIR] [PAIRS]   (a Release tree; default build-bench 20)
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
# shellcheck source=bench/timing.sh
source bench/timing.sh
build=${1:-build-bench}
pairs=${2:-20}
((pairs >= 10)) || { echo "export-vs-floor: at least 10 pairs" >&2; exit 1; }
exe="$(pwd)/$build/StempoCards"
floor="$(pwd)/$build/bench/floor_pdf"
[[ -x "$exe" && -x "$floor" ]] || { echo "export-vs-floor: build $build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# One run of the command; appends its wall time and its processor time (user and
# system), in milliseconds, to the files given.
measure() {
  local wall=$1 cpu=$2 start end
  shift 2
  start=$EPOCHREALTIME
  if [[ -x /usr/bin/time ]]; then
    /usr/bin/time -f '%U %S' -o times.txt "$@" >/dev/null 2>&1 || { echo "export-vs-floor: failed: $*" >&2; exit 1; }
  else
    "$@" >/dev/null 2>&1 || { echo "export-vs-floor: failed: $*" >&2; exit 1; }
    echo '0 0' >times.txt
  fi
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", (e - s) * 1000 }' >>"$wall"
  awk '{ printf "%.3f\n", ($1 + $2) * 1000 }' times.txt >>"$cpu"
}

# One run each first, so that both start from warm file caches.
"$exe" --export warm.pdf --layout 3 >/dev/null 2>&1
"$floor" warm-floor.pdf >/dev/null 2>&1
: >export.ms
: >floor.ms
: >export.cpu
: >floor.cpu
for ((i = 0; i < pairs; i++)); do
  measure export.ms export.cpu "$exe" --export x.pdf --layout 3
  measure floor.ms floor.cpu "$floor" floor.pdf
done
awk -v e="$(median <export.ms)" -v f="$(median <floor.ms)" -v n="$pairs" 'BEGIN {
  printf "export median %.1f ms, floor median %.1f ms, ratio %.2f (%d pairs; goal <= 1.4)\n", e, f, e / f, n }'
# Processor time moves less with the machine's load than wall time does (the
# clock of /usr/bin/time counts in steps of 10 ms).
awk -v e="$(median <export.cpu)" -v f="$(median <floor.cpu)" 'BEGIN {
  printf "processor time: export median %.0f ms, floor median %.0f ms\n", e, f }'
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"

if [[ -x /usr/bin/time ]]; then
  rss=$(/usr/bin/time -v "$exe" --export x.pdf --layout 3 2>&1 >/dev/null |
    awk -F': ' '/Maximum resident set size/ { print $2 }')
  floor_rss=$(/usr/bin/time -v "$floor" floor.pdf 2>&1 >/dev/null |
    awk -F': ' '/Maximum resident set size/ { print $2 }')
  awk -v e="$rss" -v f="$floor_rss" 'BEGIN {
    printf "export peak memory %.1f MiB (goal <= 30), floor %.1f MiB\n", e / 1024, f / 1024 }'
fi
printf 'PDF of preset 3: %d bytes (goal < 60 KB)\n' "$(stat -c %s x.pdf)"
