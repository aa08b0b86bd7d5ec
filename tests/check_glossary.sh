#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/check-glossary: a catalogue that uses a forbidden word or drops the product name
# fails, naming each entry at fault; one that keeps to the glossary passes, and so do the
# shipped catalogues with their glossaries.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
check=$root/scripts/check-glossary
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$work/glossary.txt" <<'G'
# a note
Stempo Cards | !Stempo Cards | Stempo-Karten
header | Kopfzeilen | Kopfgröße
G
catalogue() { # msgid/msgstr pairs
  printf 'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n'
  while (($#)); do printf '\nmsgid "%s"\nmsgstr "%s"\n' "$1" "$2"; shift 2; done
}
catalogue "Stempo Cards" "Stempo-Karten" "&Header Size" "Anzahl &Kopfgröße" \
  "About Stempo Cards" "Über Stempo Cards" "Close" "Schließen" >"$work/bad.po"
"$check" "$work/glossary.txt" "$work/bad.po" 2>"$work/err" && fail "a forbidden word passed"
grep -q '"Stempo Cards" -> "Stempo-Karten": "Stempo-Karten" is not used' "$work/err" ||
  fail "the translated product name is not named: $(cat "$work/err")"
grep -q '"Stempo Cards" -> "Stempo-Karten": lacks "Stempo Cards"' "$work/err" ||
  fail "the missing product name is not named: $(cat "$work/err")"
grep -q '"&Header Size" -> "Anzahl &Kopfgröße": "Kopfgröße" is not used' "$work/err" ||
  fail "a forbidden word behind a mnemonic is not named: $(cat "$work/err")"
(($(wc -l <"$work/err") == 3)) || fail "entries that keep to the glossary reported: $(cat "$work/err")"

catalogue "Stempo Cards" "Stempo Cards" "&Header Size" "Anzahl &Kopfzeilen" \
  "Kopfgrößen" "Kopfgrößen" >"$work/good.po"
"$check" "$work/glossary.txt" "$work/good.po" || fail "a catalogue that keeps to the glossary failed"

printf '# Hilfe\n\nDie Kopfzeilen\nund die Kopfgröße.\n' >"$work/help.md"
"$check" "$work/glossary.txt" "$work/help.md" 2>"$work/err" && fail "a forbidden word in a help passed"
grep -q 'help.md:4: "Kopfgröße" is not used' "$work/err" ||
  fail "the help's line is not named: $(cat "$work/err")"
printf '# Hilfe\n\nDie Kopfzeilen.\n' >"$work/help.md"
"$check" "$work/glossary.txt" "$work/help.md" || fail "a help that keeps to the glossary failed"

for glossary in "$root"/po/glossary/*.txt; do
  code=$(basename "$glossary" .txt)
  "$check" "$glossary" "$root/po/$code.po" || fail "po/$code.po breaks its glossary"
  if [[ -f $root/README.$code.md ]]; then
    "$check" "$glossary" "$root/README.$code.md" || fail "README.$code.md breaks its glossary"
  fi
done
echo "PASS: forbidden words and the product name caught, the shipped catalogues and helps keep to their glossaries"
