#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program's --custom: an offered layout is exported with exit status 0 and
# draws exactly what the equal preset draws; a layout the custom layout dialog does
# not offer is refused with exit status 1, a message that lists the offers, and no file.
set -uo pipefail
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy of its own, so that the settings file it looks for beside itself is ours.
cp "$exe" "$work/StempoCards"
export QT_QPA_PLATFORM=offscreen LANG=C XDG_RUNTIME_DIR=$work
# LANG alone chooses the language: these would come before it.
unset LC_ALL LC_MESSAGES LANGUAGE
fail() { echo "FAIL: $*"; exit 1; }

"$work/StempoCards" --export "$work/custom.pdf" --custom double-landscape,10,2,1 2>"$work/err"
status=$?
[[ $status -eq 0 ]] || fail "offered layout: exit status $status: $(cat "$work/err")"
[[ "$(head -c 5 "$work/custom.pdf")" == "%PDF-" ]] || fail "custom.pdf is no PDF"

# The fourth preset is double-landscape, 25 stamps, 3 header rows, 6 cards: the same pages.
"$work/StempoCards" --export "$work/preset.png" --layout 4 --dpi 40 || fail "preset export"
"$work/StempoCards" --export "$work/custom.png" --custom double-landscape,25,3,6 --dpi 40 ||
  fail "custom export"
cmp -s "$work/preset.png" "$work/custom.png" || fail "front pages differ"
cmp -s "$work/preset-back.png" "$work/custom-back.png" || fail "back pages differ"

"$work/StempoCards" --export "$work/refused.pdf" --custom double-portrait,7,2,1 2>"$work/err"
status=$?
[[ $status -eq 1 ]] || fail "refused layout: exit status $status"
want="stamps 7 is not offered for double-portrait; offered: 10, 15, 20,"
grep -qF "$want" "$work/err" || fail "message: $(cat "$work/err")"
[[ ! -e "$work/refused.pdf" ]] || fail "a refused layout wrote a file"

"$work/StempoCards" --export "$work/both.pdf" --layout 2 --custom double-landscape,10,2,1 \
  2>"$work/err"
status=$?
[[ $status -eq 1 ]] || fail "--layout with --custom: exit status $status"
echo "PASS: offered layout exported, equal to its preset; refused layouts exit 1 with the offers"
