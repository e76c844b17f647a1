#!/usr/bin/env bash
# Builds and runs every test: the warnings-as-errors release build with g++, then the
# AddressSanitizer + UndefinedBehaviorSanitizer build with clang (both run the content checker and
# the executable itself as tests), and each
# fuzzer for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

for fuzzer in build/asan/tests/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  corpus="tests/fuzz/corpus/$(basename "$fuzzer")"
  mkdir -p "build/asan/fuzz-work/$(basename "$fuzzer")"
  "$fuzzer" -max_total_time="${DRAPA_FUZZ_SECONDS:-15}" -rss_limit_mb=2048 \
    "build/asan/fuzz-work/$(basename "$fuzzer")" $( [ -d "$corpus" ] && echo "$corpus" ) 2>&1 | tail -n 2
done
echo "drapa: all tests passed"
