# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmark scripts that time whole processes.
# elapsed COMMAND...: runs it (output dropped; a failure ends the script) and prints its wall
# time in milliseconds.
elapsed() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 || { echo "$(basename "$0"): failed: $*" >&2; exit 1; }
  awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.3f\n", (e - s) * 1000 }'
}
# median: the median of the numbers on standard input, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# class_of_1000 FILE: a class list of 1,000 names with long family names.
class_of_1000() { for ((i = 1; i <= 1000; i++)); do echo "Pupil $i van der Berg-Oudenaarde"; done >"$1"; }
