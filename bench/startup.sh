#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time: from starting the process to both panes showing their first page, under a
# private X server. The program ends itself after that paint (STEMPO_QUIT_AFTER_FIRST_PAINT),
# so each figure also holds its short teardown: an upper bound.
# usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
runs=${2:-15}
exe="$(pwd)/$build/StempoCards"
[[ -x "$exe" ]] || { echo "build $exe first (Release)" >&2; exit 1; }
inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat >"$inner" <<'INNER'
exe=$1 runs=$2
unset QT_QPA_PLATFORM
times=()
for i in $(seq 0 "$runs"); do
  start=$(date +%s%N)
  STEMPO_QUIT_AFTER_FIRST_PAINT=1 LANG=C "$exe" >/dev/null 2>&1
  end=$(date +%s%N)
  ((i > 0)) && times+=($(((end - start) / 1000000)))   # the first run only warms the caches
done
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "start-up to both pages painted: median %d ms (min %d, max %d, %d runs)\n", a[int((NR+1)/2)], a[1], a[NR], NR}'
INNER
scripts/with-xserver bash "$inner" "$exe" "$runs"
