#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs what is needed, builds everything and runs every test:
#   1. the full build (programs, tool, tests) with CTest;
#   2. the Debian package of that build, installed, run from /usr/bin and removed
#      (scripts/package-test.sh; needs root, as CI has);
#   3. the plain C++ layers again under AddressSanitizer and UndefinedBehaviorSanitizer;
#   4. the fuzz targets, built from the engine's libraries with the fuzzer's
#      coverage and the sanitizers (clang), each run over its seeds and our
#      regression corpus (fuzz/corpus/) for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONSA_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600
bash scripts/package-test.sh build

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTONSA_BUILD_GUI=OFF \
  -DTONSA_BUILD_BENCHMARKS=OFF -DTONSA_SANITIZE=ON -DTONSA_WERROR=ON
cmake --build build-asan -j "$jobs"
# tests/lsan.supp: what libraries keep for the life of the process.
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900

# About a minute per target plus the build; scripts/fuzz.sh SECONDS for longer runs.
bash scripts/fuzz.sh --ci "${TONSA_FUZZ_SECONDS:-30}"
