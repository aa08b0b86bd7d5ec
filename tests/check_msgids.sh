#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/check-msgids: a template that holds one text spelt two ways (another letter case, the
# & elsewhere) fails, naming the spellings; the & elsewhere passes where a note gives the
# control an Alt+letter of its own, and a text with and without a mnemonic are two texts. The
# shipped template passes.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
check=$root/scripts/check-msgids
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

template() { # entries as "note|msgid"; an empty note gives none
  printf 'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n'
  while (($#)); do
    [[ -n ${1%%|*} ]] && printf '\n#. %s' "${1%%|*}"
    printf '\nmsgid "%s"\nmsgstr ""\n' "${1#*|}"
    shift
  done
}
expect() { # name, whether it passes (0/1), the words its report must hold, entries...
  local name=$1 passes=$2 words=$3
  shift 3
  template "$@" >"$work/$name.pot"
  "$check" "$work/$name.pot" 2>"$work/$name.err"
  local status=$?
  if ((passes)); then
    ((status == 0)) || fail "$name failed: $(cat "$work/$name.err")"
  else
    ((status != 0)) || fail "$name passed"
    grep -qF -- "$words" "$work/$name.err" || fail "$name: not named: $(cat "$work/$name.err")"
  fi
}

expect case 0 '"&Ok", "&OK"' '|&Ok' '|&OK' '|Close'
expect case-without-mark 0 '"Print setup", "Print Setup"' '|Print setup' '|Print Setup'
expect case-despite-note 0 'letter case' '|&Ok' 'Alt+letter of its own|&OK'
expect place 0 '"Save &as...", "&Save as..."' '|Save &as...' '|&Save as...'
expect place-one-noted 0 '"&Select...", "S&elect..."' \
  '|&Select...' '|S&elect...' 'Alt+letter of its own|Se&lect...'
expect place-noted 1 '' '|&Select...' 'Alt+letter of its own|S&elect...' \
  'the third, with an Alt+letter of its own|Se&lect...'
expect with-and-without-mark 1 '' '|Help' '|&Help' '|Print the back pages' '|&Print the back pages'
expect ampersand-is-no-mark 1 '' '|Fish && Chips' '|F&ish && Chips'

"$check" "$root/po/default.pot" || fail "the shipped template holds a text spelt two ways"
echo "PASS: texts spelt two ways caught, deliberate Alt+letters and titles pass, the shipped template passes"
