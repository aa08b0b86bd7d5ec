#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program prints under Wine to a private CUPS server (CUPS_SERVER), whose queues
# Wine's spooler lists as Windows printers: --print --printer NAME (in any case) puts one job
# per page into that server's spool, with the words of the Linux export's pages in the order
# of --print; --duplex puts both sides of a sheet into one job; --by-hand prints the fronts,
# waits for Enter on the terminal and prints the backs; the pages are on the queue's own
# default paper. Needs root for the server. What Wine cannot show (a paused or rejecting
# queue) is said at the end.
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/cups-server.sh"
[[ $(id -u) == 0 ]] || skip "needs root: a private CUPS server"
for tool in cupsd lpadmin ps2pdf script; do
  command -v "$tool" >/dev/null || [[ -x /usr/sbin/$tool ]] || skip "$tool missing"
done
linux=$(linux_program)
# A Wine prefix of this test's own: each program that starts in a prefix lists the printers of
# its own print server there, so another test's program in a shared prefix would take these
# queues away from the spooler in the middle of this test.
export WINEPREFIX=$work/wine
cleanup_steps+=('"$(command -v wineserver || echo /usr/lib/wine/wineserver64)" -k 2>/dev/null || true')
cups_start "$work/cups" || fail "cupsd did not start: $(cat "$work/cups/log/"* 2>/dev/null)"
cleanup_steps+=(cups_stop)
{ cups_queue Office -d && cups_queue A4 && lpadmin -p A4 -o PageSize=A4; } 2>/dev/null ||
  fail "queues: $(cat "$work/cups/log/error_log")"
write_class "$work/class.csv"
# The Linux export of the same run, on each queue's paper: the words of each page.
for paper in Letter A4; do
  "$linux" --export "$work/linux-$paper.pdf" --names "$work/class.csv" --layout 3 --paper "$paper" \
    -platform offscreen || fail "Linux export"
done
words_of_page() { # pdf page: the words, one a line, sorted
  pdftotext -f "$2" -l "$2" "$1" - | tr -s ' \n\f' '\n\n\n' | grep -v '^$' | LC_ALL=C sort
}
seen=0
# The jobs since the last check, as PDF files job-N.pdf, N counting all jobs of the test.
new_jobs() {
  local file jobs=()
  mapfile -t jobs < <(cups_jobs)
  for file in "${jobs[@]:$seen}"; do
    ((++seen))
    ps2pdf "$file" "$work/job-$seen.pdf" || fail "ps2pdf of job $seen"
  done
}
# expect FIRST-JOB PAPER PAGES...: the jobs from FIRST-JOB on carry these pages of the Linux
# export, in this order; "3+4" is one job of two pages.
expect() {
  local job=$1 paper=$2 job_pages page number
  shift 2
  for job_pages in "$@"; do
    [[ -f $work/job-$job.pdf ]] || fail "no job $job (the jobs: $(cups_jobs | wc -l))"
    number=0
    for page in ${job_pages//+/ }; do
      ((++number))
      cmp -s <(words_of_page "$work/job-$job.pdf" "$number") \
        <(words_of_page "$work/linux-$paper.pdf" "$page") ||
        fail "job $job page $number is not page $page of the Linux export: $(words_of_page "$work/job-$job.pdf" "$number" | head -3 | tr '\n' ' ')"
    done
    [[ $(pdfinfo "$work/job-$job.pdf" | awk '/^Pages:/ { print $2 }') == "$number" ]] ||
      fail "job $job has not $number pages"
    size=$(pdfinfo "$work/job-$job.pdf" | sed -n 's/^Page size: *\([0-9.]* x [0-9.]*\).*/\1/p')
    case $paper in
      Letter) [[ $size == "612 x 792" ]] ;;
      A4) [[ $size == "595 x 842" || $size == "595.276 x 841.89" ]] ;;
    esac || fail "job $job is on $size, not on the queue's $paper"
    ((++job))
  done
}

# Front and back after each other, sheet by sheet; the queue named in another case.
win --print --printer office --names "$(windows_path "$work/class.csv")" --layout 3 ||
  fail "--print: $(cat "$work/err")"
new_jobs
expect 1 Letter 1 2 3 4
[[ $seen == 4 ]] || fail "$seen jobs for two sheets, front and back; want 4"
# One two-sided job per sheet, on the other queue's own paper.
win --print --printer A4 --duplex --names "$(windows_path "$work/class.csv")" --layout 3 ||
  fail "--duplex: $(cat "$work/err")"
new_jobs
expect 5 A4 1+2 3+4
[[ $seen == 6 ]] || fail "$((seen - 4)) duplex jobs for two sheets; want 2"
# By hand: the fronts, the instruction on the terminal, Enter, the backs, then the two
# questions of a printer whose way is not confirmed yet, answered yes (the backs came out
# right). The program reads from a terminal (script gives it one), where Wine's console wants
# a carriage return for Enter. Wine's console takes the terminal into its raw mode only when
# the program first reads: a key typed before then is cooked by the terminal (Enter becomes a
# line feed, which the console takes for Ctrl+Enter) and the read never ends. So each key
# waits for the terminal's raw mode as well as for the words.
mkfifo "$work/keys"
# The text on the terminal, without Wine's console's control sequences and line breaks.
shown() { sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$work/by-hand.log" 2>/dev/null | tr -d '\r\n'; }
(
  exec 3>"$work/keys"
  raw() { [[ -s $work/tty ]] && stty -F "$(<"$work/tty")" -a 2>/dev/null | grep -qw -- -icanon; }
  # answer WORDS KEYS: waits (a minute at most) until the terminal shows WORDS and is read by
  # the console, then types KEYS.
  answer() {
    for _ in $(seq 1 600); do
      [[ $(shown) == *"$1"* ]] && raw && { printf '%s' "$2" >&3; return 0; }
      sleep 0.1
    done
    return 1
  }
  answer "print the back pages, or Ctrl+C" $'\r' &&
    answer "on the other side of the paper?" $'yes\r' &&
    answer "same way up as the front pages?" $'yes\r'
) &
keys=$!
timeout 120 script -qfec "tty >'$work/tty' && exec '$wine_run' '$exe' --print --printer Office --by-hand --names '$(windows_path "$work/class.csv")' --layout 3" \
  "$work/by-hand.log" <"$work/keys" >/dev/null 2>&1 || fail "--by-hand: $(tr -d '\r' <"$work/by-hand.log")"
wait "$keys" || fail "--by-hand never asked for Enter or its two questions: $(tr -d '\r' <"$work/by-hand.log")"
[[ $(shown) == *"back into the printer"* ]] ||
  fail "no instruction for the stack"
new_jobs
expect 7 Letter 1 3 2 4
[[ $seen == 10 ]] || fail "$((seen - 6)) jobs by hand; want 4"

# What Wine cannot do: its spooler reports every CUPS queue as ready (PRINTER_INFO_2 Status
# 0, whatever the queue's state), and a job the server refuses is dropped without a word to
# the program. So under Wine a paused queue takes the jobs and a rejecting one loses them,
# where Windows reports a paused printer (PRINTER_STATUS_PAUSED) and the program stops with
# "The printer ... is stopped."; this is shown on Linux (test_printing) and by the spooler's
# states on Windows (test_print_queue_windows).
echo "WINE CANNOT: tell a paused or a rejecting CUPS queue from a ready one (its spooler reports Status 0 for every queue and does not pass on a refused job)"
echo "PASS: $seen jobs with the Linux export's pages: sheet by sheet, two-sided, by hand; on each queue's own paper"
