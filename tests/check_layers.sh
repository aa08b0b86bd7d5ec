#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/check-layers: trees made to break the layers fail with a line naming each include at
# fault (upward, between peers, round a circle of files or of folders, from a folder without a
# layer); a tree that keeps them passes, and so does src/.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
check=$root/scripts/check-layers
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# tree NAME FILE:INCLUDE... — a source tree of empty files, each including those named.
tree() {
  local dir=$work/$1 file
  shift
  mkdir -p "$dir"
  for entry in "$@"; do
    file=${entry%%:*}
    [[ $file == */* ]] && mkdir -p "$dir/${file%/*}"
    : >>"$dir/$file"
    [[ $entry == *:* ]] || continue
    IFS=, read -ra included <<<"${entry#*:}"
    for name in "${included[@]}"; do printf '#include "%s"\n' "$name" >>"$dir/$file"; done
  done
}

# expect NAME LINE... — the check fails on the tree and prints exactly these lines before its
# summary. The trees are checked together at the end, in one run of the check.
expected=()
expect() {
  local name=$1
  shift
  expected+=("$name")
  printf 'check-layers: %s\n' "$@" >"$work/$name.want"
}

tree clean util/UA.h util/UA.cpp:util/UA.h render/UB.h:util/UA.h render/UB.cpp:render/UB.h,util/UA.h \
  layouts/UL.h:i18n/UI.h classlist/UC.cpp:util/UA.h i18n/UI.h app/main.cpp:render/UB.h

tree upward util/UA.cpp:render/UB.h render/UB.h
expect upward 'util/UA.cpp:1: includes render/UB.h: render/ is a layer above util/'

tree peers layouts/UL.cpp:classlist/UC.h classlist/UC.h
expect peers 'layouts/UL.cpp:1: includes classlist/UC.h: classlist/ is a peer of layouts/, which includes none of its peers'

# The sources call each other through each other's headers; the headers include nothing. An
# include is found beside the including file too.
tree calls render/UP.h render/UP.cpp:render/UP.h,render/UQ.h render/UQ.h \
  render/UQ.cpp:render/UQ.h,UP.h
expect calls \
  'render/UP.cpp:2: includes render/UQ.h: a circle between files: render/UP -> render/UQ -> render/UP' \
  'render/UQ.cpp:2: includes render/UP.h: a circle between files: render/UQ -> render/UP -> render/UQ'

tree round render/U0.h:render/UE.h render/UE.h render/UA.h:render/UB.h render/UB.h render/UB.cpp:render/UC.h render/UC.h \
  render/UC.cpp:render/UA.h render/UD.h:render/UA.h
expect round \
  'render/UA.h:1: includes render/UB.h: a circle between files: render/UA -> render/UB -> render/UC -> render/UA' \
  'render/UB.cpp:1: includes render/UC.h: a circle between files: render/UB -> render/UC -> render/UA -> render/UB' \
  'render/UC.cpp:1: includes render/UA.h: a circle between files: render/UC -> render/UA -> render/UB -> render/UC'

# No two files include each other, but the folders do.
tree folders classlist/UC1.cpp:settings/US1.h settings/US1.h settings/US2.cpp:classlist/UC2.h \
  classlist/UC2.h
expect folders \
  'classlist/UC1.cpp:1: includes settings/US1.h: settings/ is a layer above classlist/' \
  'classlist/UC1.cpp:1: includes settings/US1.h: a circle between folders: classlist/ -> settings/ -> classlist/' \
  'settings/US2.cpp:1: includes classlist/UC2.h: a circle between folders: settings/ -> classlist/ -> settings/'

# A platform's source is part of the header it implements, whatever it includes first.
tree platform util/UPlatform.h util/UErr.h util/UPlatformLinux.cpp:util/UErr.h,UPlatform.h,render/UR.h \
  render/UR.h render/UR.cpp:render/UR.h,util/UPlatform.h
expect platform \
  'util/UPlatformLinux.cpp:3: includes render/UR.h: render/ is a layer above util/' \
  'render/UR.cpp:2: includes util/UPlatform.h: a circle between files: render/UR -> util/UPlatform -> render/UR' \
  'util/UPlatformLinux.cpp:3: includes render/UR.h: a circle between files: util/UPlatform -> render/UR -> util/UPlatform' \
  'render/UR.cpp:2: includes util/UPlatform.h: a circle between folders: render/ -> util/ -> render/' \
  'util/UPlatformLinux.cpp:3: includes render/UR.h: a circle between folders: util/ -> render/ -> util/'

# Another source without a header of its name is part of the first header of its folder that
# it includes.
tree own util/UErr.h util/UFont.cpp:util/UErr.h,render/UR.h render/UR.h \
  render/UR.cpp:render/UR.h,util/UErr.h
expect own \
  'util/UFont.cpp:2: includes render/UR.h: render/ is a layer above util/' \
  'render/UR.cpp:2: includes util/UErr.h: a circle between files: render/UR -> util/UErr -> render/UR' \
  'util/UFont.cpp:2: includes render/UR.h: a circle between files: util/UErr -> render/UR -> util/UErr' \
  'render/UR.cpp:2: includes util/UErr.h: a circle between folders: render/ -> util/ -> render/' \
  'util/UFont.cpp:2: includes render/UR.h: a circle between folders: util/ -> render/ -> util/'

tree unplaced gadgets/UG.h:util/UA.h util/UA.h
expect unplaced 'gadgets/UG.h: the folder gadgets/ has no layer in scripts/check-layers'

"$check" "$work/clean" "$root/src" >"$work/clean.out" 2>&1 ||
  fail "a tree that keeps the layers, or src/, failed: $(cat "$work/clean.out")"
[[ $(grep -c 'no include upward, no circle' "$work/clean.out") == 2 ]] ||
  fail "not both trees that keep the layers passed: $(cat "$work/clean.out")"
trees=()
for name in "${expected[@]}"; do trees+=("$work/$name"); done
"$check" "${trees[@]}" >"$work/all.out" 2>"$work/all.err" && fail "trees that break the layers passed"
for name in "${expected[@]}"; do
  grep -F "$work/$name/" "$work/all.err" | sed "s#$work/$name/##" >"$work/$name.got"
  diff -u "$work/$name.want" "$work/$name.got" || fail "$name: not the lines expected"
  grep -qE "^check-layers: $work/$name: [0-9]+ includes against the layers " "$work/all.err" ||
    fail "$name: no summary of its faults"
done
echo "PASS: upward, peer, file and folder circles and folders without a layer named; src/ keeps its layers"
