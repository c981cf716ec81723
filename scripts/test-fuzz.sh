#!/usr/bin/env bash
# Fuzzes the reply decoder for about a minute in a separate clang build
# (build/fuzz), seeded from the tests' fixtures. A finding fails the run and
# leaves its input in build/fuzz/findings/.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-50}
tree=build/fuzz

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: skipped, clang++ not found"
  echo "fuzz: 0 passed, 0 failed"
  exit 0
fi

mkdir -p "$tree"
if ! cmake -S fuzz -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
     -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >"$tree/configure.log" 2>&1; then
  cat "$tree/configure.log"
  echo "fuzz: 0 passed, 1 failed"
  exit 1
fi
if ! cmake --build "$tree" -j "$(nproc 2>/dev/null || echo 4)"; then
  echo "fuzz: 0 passed, 1 failed"
  exit 1
fi

rm -rf "$tree/seeds" "$tree/corpus"
mkdir -p "$tree/seeds" "$tree/corpus" "$tree/findings"
if ! "$tree/make_seeds" "$tree/seeds"; then
  echo "fuzz: 0 passed, 1 failed"
  exit 1
fi

ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$tree/reply_fuzzer" -max_total_time="$seconds" -timeout=10 -max_len=12000 -print_final_stats=1 \
  -artifact_prefix="$tree/findings/" "$tree/corpus" "$tree/seeds" 2>&1 | tail -n 25
rc=${PIPESTATUS[0]}

if [ "$rc" -eq 0 ]; then
  echo "fuzz: 1 passed, 0 failed"
else
  echo "fuzz: the decoder failed on an input kept in $tree/findings/"
  echo "fuzz: 0 passed, 1 failed"
  exit 1
fi
