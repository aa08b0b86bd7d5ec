#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` under another prefix than the configured one: the manual page it installs
# names the folders under that prefix, and man breaks neither a file name nor an option across
# lines at any width. The link stempocards, its page and the help are installed too.
set -uo pipefail
exe=$1
build=$(dirname "$exe")
command -v man >/dev/null || { echo "SKIP: man missing (Debian package man-db)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
prefix=$work/own-prefix # a minus sign, which the page must escape
cmake --install "$build" --prefix "$prefix" >"$work/log" 2>&1 || fail "cmake --install: $(tail -3 "$work/log")"
page=$prefix/share/man/man1/StempoCards.1.gz
[[ -f $page ]] || fail "no $page"
# The lower-case command and its page are links; the help is there in every language, with its
# pictures.
[[ $(readlink "$prefix/bin/stempocards") == StempoCards ]] || fail "no link bin/stempocards"
[[ $(readlink "$prefix/share/man/man1/stempocards.1.gz") == StempoCards.1.gz ]] ||
  fail "no link share/man/man1/stempocards.1.gz"
for file in README.md README.nl.md README.de.md README.fr.md docs/screenshot-main.png \
  docs/stack-turns.png; do
  [[ -f $prefix/share/stempocards/help/$file ]] || fail "no share/stempocards/help/$file"
done
shown() { MANWIDTH=$1 man -l "$page" 2>/dev/null; }
wide=$(shown 300)
for folder in "$prefix/bin" "$prefix/share/stempocards" "$prefix/share/stempocards/locale/"; do
  grep -qF "$folder" <<<"$wide" || fail "the page does not name $folder"
done
configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
! grep -qF "$configured/share" <<<"$wide" || fail "the page names the configured prefix $configured"
names=(StempoCards.ini -portable)
declare -A count
for name in "${names[@]}"; do
  count[$name]=$(grep -oF -- "$name" <<<"$wide" | wc -l)
  ((count[$name] >= 2)) || fail "the page names $name ${count[$name]} times"
done
for width in 30 40 50 60 70 80; do
  narrow=$(shown $width)
  for name in "${names[@]}"; do
    n=$(grep -oF -- "$name" <<<"$narrow" | wc -l)
    ((n == count[$name])) || fail "at $width columns $name is whole $n times of ${count[$name]}"
  done
done
echo "PASS: the page names $prefix; StempoCards.ini and -portable whole at 30 to 80 columns"
