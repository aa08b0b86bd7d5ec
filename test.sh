#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up the build and test tools, builds with warnings as errors, and runs every test; then a
# short smoke run of each fuzzer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps --test
scripts/check-format
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTEMPO_WERROR=ON -DSTEMPO_TESTS=ON >/dev/null
cmake --build build
scripts/check-catalogues build
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2)
scripts/mingw-check
# Fuzzers: clang with libFuzzer and the sanitizers, in their own build tree.
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSTEMPO_FUZZ=ON -DSTEMPO_WERROR=ON >/dev/null
cmake --build build-fuzz
for f in build-fuzz/fuzz/fuzz_*; do
  [[ -f "$f" && -x "$f" ]] || continue # not the autogen folders
  scripts/fuzz "$(basename "$f")" "${STEMPO_FUZZ_SECONDS:-4}" build-fuzz
done
echo "test.sh: all tests passed"
