#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, everything again under AddressSanitizer
# and UndefinedBehaviorSanitizer (the windows under the offscreen platform too), and each fuzz
# target for a short fixed time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
# Every build of the test command is strict: a compiler warning stops it.
strict=-DTESSEL_WERROR=ON

echo "== build and test (build/)"
scripts/build.sh build "$strict"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== everything again under sanitizers (build-asan/)"
scripts/build.sh build-asan "$strict" -DTESSEL_SANITIZE=ON -DTESSEL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzz targets (build-fuzz/)"
scripts/build.sh build-fuzz "$strict" -DTESSEL_CORE_ONLY=ON -DTESSEL_FUZZ=ON -DTESSEL_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
scripts/fuzz.sh build-fuzz "${TESSEL_FUZZ_SECONDS:-20}"
echo "== all tests passed"
