#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up the build and test tools, builds with warnings as errors, and runs every test (as
# root, the cases for an ordinary user once more as nobody); then the Windows version, built
# and tested under Wine when Qt for Windows is there; then a short smoke run of each fuzzer.
# Ends with what did not run and why.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scripts/install-deps --test
scripts/check-format
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTEMPO_WERROR=ON -DSTEMPO_TESTS=ON >/dev/null
cmake --build build
# The names' style, on every source, here as in CI.
scripts/check-names build
scripts/check-catalogues build
QT_QPA_PLATFORM=offscreen scripts/run-tests --skipped "$work/skipped" build
status=0
scripts/test-windows --skipped "$work/windows-skipped" build || status=$?
case $status in
  0) cat "$work/windows-skipped" >>"$work/skipped" ;;
  77)
    printf '%s\t%s\n' windows "the Windows version was not built nor tested under Wine: no Qt for Windows; scripts/windows-qt builds it (most of an hour)" >>"$work/skipped"
    # Without the Windows build, the Windows platform layer is at least compiled alone.
    status=0
    scripts/mingw-check || status=$?
    case $status in
      0) ;;
      77) printf '%s\t%s\n' mingw-check "the Windows platform layer was not compiled: no MinGW" >>"$work/skipped" ;;
      *) exit "$status" ;;
    esac
    ;;
  *) exit "$status" ;;
esac
# Fuzzers: clang with libFuzzer and the sanitizers, in their own build tree.
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSTEMPO_FUZZ=ON -DSTEMPO_WERROR=ON >/dev/null
cmake --build build-fuzz
for f in build-fuzz/fuzz/fuzz_*; do
  [[ -f "$f" && -x "$f" ]] || continue # not the autogen folders
  scripts/fuzz "$(basename "$f")" "${STEMPO_FUZZ_SECONDS:-4}" build-fuzz
done
if [[ -s $work/skipped ]]; then
  echo "test.sh: all tests passed; cases that did not run ($(wc -l <"$work/skipped")):"
  sed 's/^/  /; s/\t/: /' "$work/skipped"
  [[ $(id -u) -eq 0 ]] || echo "test.sh: the cases that need root run when ./test.sh runs as root"
else
  echo "test.sh: all tests passed, nothing skipped"
fi
