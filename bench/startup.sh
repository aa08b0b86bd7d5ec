#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time, under a private X server: from starting the process to both panes showing
# their first page (bench/startup_probe: the program's own main and libraries, ended by an
# observer after that paint), against a bare Qt Widgets window of the same size ended at its
# first paint (bench/bare_window), run alternately. Each program writes the moment of its paint
# on stdout. Prints the medians of the time to that paint, of the whole process (with its
# teardown and whatever ran between the paint and the end) and of its processor time, and
# their ratios.
# usage: bench/startup.sh [BUILD_DIR] [PAIRS]   (a Release tree; default build-bench 15)
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
build=${1:-build-bench}
pairs=${2:-15}
probe="$(pwd)/$build/bench/startup_probe"
bare="$(pwd)/$build/bench/bare_window"
[[ -x "$probe" && -x "$bare" ]] || { echo "startup: build $build first (Release)" >&2; exit 1; }
inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat >"$inner" <<'INNER'
set -euo pipefail
probe=$1 bare=$2 pairs=$3
# shellcheck source=bench/timing.sh
source "$4"
unset QT_QPA_PLATFORM
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# One run; appends the wall time to its paint, its whole wall time and its processor time (user
# and system) in milliseconds.
measure() {
  local name=$1 start end
  shift
  start=$EPOCHREALTIME
  /usr/bin/time -f '%U %S' -o times.txt "$@" >painted.txt 2>/dev/null || { echo "startup: failed: $*" >&2; exit 1; }
  end=$EPOCHREALTIME
  [[ -s painted.txt ]] || { echo "startup: no paint from $*" >&2; exit 1; }
  awk -v s="$start" '{ printf "%.3f\n", ($1 / 1e6 - s) * 1000 }' painted.txt >>"$name.paint"
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", (e - s) * 1000 }' >>"$name.ms"
  awk '{ printf "%.3f\n", ($1 + $2) * 1000 }' times.txt >>"$name.cpu"
}
# The first runs only warm the caches.
LANG=C "$probe" >/dev/null 2>&1
"$bare" >/dev/null 2>&1
for ((i = 0; i < pairs; i++)); do
  LANG=C measure probe "$probe"
  measure bare "$bare"
done
awk -v p="$(median <probe.paint)" -v b="$(median <bare.paint)" -v n="$pairs" 'BEGIN {
  printf "start-up to both panes painted: median %.1f ms; bare window %.1f ms; ratio %.2f (%d pairs; goal <= 1.3)\n", p, b, p / b, n }'
awk -v p="$(median <probe.ms)" -v b="$(median <bare.ms)" 'BEGIN {
  printf "whole process, to its end: %.1f ms against %.1f ms, ratio %.2f\n", p, b, p / b }'
awk -v p="$(median <probe.cpu)" -v b="$(median <bare.cpu)" 'BEGIN {
  printf "processor time: %.0f ms against %.0f ms, ratio %.2f\n", p, b, (b > 0 ? p / b : 0) }'
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
INNER
scripts/with-xserver bash "$inner" "$probe" "$bare" "$pairs" "$(pwd)/bench/timing.sh"
