#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what building and running need on a fresh Debian 12 machine, builds the program and
# its catalogues (Release; no tests, benchmarks or fuzzers) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTEMPO_BENCH=OFF \
  -DSTEMPO_TESTS=OFF >/dev/null
cmake --build build-release --target StempoCards translations
exec build-release/StempoCards "$@"
