#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program's command line under Wine, from its portable zip: an export with a class
# list gives the pages of the Linux build, word for word and place for place (both draw with
# the same faces, which the test names); a name outside ASCII is written as given; messages
# and exit statuses are those of Linux, also started from the Windows command prompt; the
# settings file beside the program is read, and in portable mode (the switch, or the program
# on a removable drive) the background picture is found under the fixed key.
source "$(dirname "$0")/common.sh"
linux=$(linux_program)
write_class "$work/class.csv"

# The pages.
output="$work/Klas 3b – Zoë.pdf"
win --export "$(windows_path "$output")" --names "$(windows_path "$work/class.csv")" --layout 3 ||
  fail "export under Wine: $(cat "$work/err")"
[[ -s $output ]] || fail "no PDF under the name given"
"$linux" --export "$work/linux.pdf" --names "$work/class.csv" --layout 3 -platform offscreen ||
  fail "export of the Linux build"
echo "faces: Windows $(pdffonts "$output" | awk 'NR > 2 { print $1 }' | tr '\n' ' ')/ Linux $(pdffonts "$work/linux.pdf" | awk 'NR > 2 { print $1 }' | tr '\n' ' ')"
pages=$(pdfinfo "$output" | awk '/^Pages:/ { print $2 }')
[[ $pages == 4 ]] || fail "$pages pages for 7 names on 6 cards a sheet, front and back; want 4"
pdf_words "$output" >"$work/windows.words"
pdf_words "$work/linux.pdf" >"$work/linux.words"
# The same words on the same pages, in the same order, within a tenth of a point.
paste "$work/windows.words" "$work/linux.words" | awk -F'\t' '
  NF != 8 || $1 != $5 || $2 != $6 || ($3 - $7) ^ 2 > 0.01 || ($4 - $8) ^ 2 > 0.01 { print; bad = 1 }
  END { exit bad }' >"$work/differ" || fail "pages differ from Linux: $(head -5 "$work/differ")"
[[ $(wc -l <"$work/windows.words") == $(wc -l <"$work/linux.words") ]] || fail "word counts differ"
grep -q $'^1\tZoë' "$work/windows.words" || fail "no Zoë on the first page"

# Messages and exit statuses, run directly and from the command prompt; the lines end in CR LF
# on Windows.
first_line() { grep -v '^\r\?$' "$1" | head -1 | tr -d '\r'; }
for arguments in "--version" "--exprt x" "--export x.txt" "--layout 11 --export a.pdf" \
  "--print --export a.pdf"; do
  # shellcheck disable=SC2086 # the arguments are split as a shell splits a command line
  win $arguments
  status=$?
  windows_err=$(first_line "$work/err") windows_out=$(first_line "$work/out")
  # shellcheck disable=SC2086
  (cd "$work" && "$linux" $arguments -platform offscreen) >"$work/out" 2>"$work/err"
  [[ $status == "$?" ]] || fail "$arguments: exit status $status under Wine, not that of Linux"
  [[ $windows_err == "$(first_line "$work/err")" && $windows_out == "$(first_line "$work/out")" ]] ||
    fail "$arguments: '$windows_out$windows_err' under Wine, not '$(first_line "$work/out")$(first_line "$work/err")'"
  (cd "$copy" && "$wine_run" cmd /c "StempoCards.exe $arguments") >"$work/out" 2>"$work/err"
  [[ $status == "$?" ]] || fail "$arguments from cmd: another exit status than $status"
  [[ "$windows_err$windows_out" == "$(first_line "$work/err")$(first_line "$work/out")" ]] ||
    fail "$arguments from cmd: '$(cat "$work/out" "$work/err")'"
done

# Portable mode: the picture of a settings file under the fixed key is drawn only in portable
# mode, chosen by the switch or by a removable drive; elsewhere that key belongs to no one.
convert -size 40x40 xc:black "$copy/picture.png"
printf '[Settings]\r\nImageName_Portable=%s\r\nOpacity=100\r\n' "$(windows_path "$copy/picture.png")" \
  >"$copy/StempoCards.ini"
pictures() { pdfimages -list "$1" | tail -n +3 | wc -l; }
win --export "$(windows_path "$work/fixed.pdf")" || fail "export from a fixed drive"
[[ $(pictures "$work/fixed.pdf") == 0 ]] || fail "the portable key was read on a fixed drive"
win -portable --export "$(windows_path "$work/switch.pdf")" || fail "export with -portable"
[[ $(pictures "$work/switch.pdf") -gt 0 ]] || fail "-portable did not read the portable key"
# Drive R: of the Wine prefix is removable (scripts/wine-run makes it).
removable=$WINEPREFIX/removable/$(basename "$work")
mkdir -p "$removable"
cleanup_steps+=("rm -rf '$removable'")
cp -r "$copy" "$removable/"
on_r="R:\\$(basename "$work")\\StempoCards"
"$wine_run" "$on_r\\StempoCards.exe" --export "$(windows_path "$work/removable.pdf")" >"$work/out" 2>"$work/err" ||
  fail "export from drive R: $(cat "$work/err")"
[[ $(pictures "$work/removable.pdf") -gt 0 ]] || fail "a copy on a removable drive is not portable"
echo "PASS: pages as on Linux, messages and statuses as on Linux, portable by switch and by drive"
