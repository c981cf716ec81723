#!/usr/bin/env bash
# Fuzzes the reply decoder and the property-list readers (both forms), each
# for a bounded time, in a separate clang build (build/fuzz), seeded from the
# tests' fixtures and lists. A finding fails the run and leaves its input in
# build/fuzz/findings/. Progress streams as it goes (libFuzzer's periodic
# lines; the per-input NEW/REDUCE lines and the dictionary are left out).
set -uo pipefail
cd "$(dirname "$0")/.."

reply_seconds=${FUZZ_SECONDS:-50}
plist_seconds=${FUZZ_PLIST_SECONDS:-40}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}
tree=build/fuzz
passed=0
failed=0

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: skipped, clang++ not found"
  echo "fuzz: 0 passed, 0 failed"
  exit 0
fi

mkdir -p "$tree"
echo "fuzz: building the fuzzers in $tree"
if ! cmake -S fuzz -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
     -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >"$tree/configure.log" 2>&1; then
  cat "$tree/configure.log"
  echo "fuzz: 0 passed, 1 failed"
  exit 1
fi
if ! cmake --build "$tree" -j "$jobs"; then
  echo "fuzz: 0 passed, 1 failed"
  exit 1
fi

# fuzz NAME SEEDER SECONDS MAX_LEN
fuzz() {
  local name=$1 seeder=$2 seconds=$3 max_len=$4
  local seeds=$tree/$name-seeds corpus=$tree/$name-corpus
  rm -rf "$seeds" "$corpus"
  mkdir -p "$seeds" "$corpus" "$tree/findings"
  if ! "$tree/$seeder" "$seeds"; then
    echo "fuzz: $name: the seeds could not be written"
    failed=$((failed + 1))
    return
  fi
  echo "fuzz: $name for $seconds s"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$tree/${name}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
    -print_final_stats=1 -artifact_prefix="$tree/findings/$name-" "$corpus" "$seeds" 2>&1 |
    awk '/^###### Recommended dictionary/ { skip = 1 } !skip && !/^#[0-9]+[ \t]+(NEW|REDUCE)/ { print; fflush() }
         /^###### End of recommended dictionary/ { skip = 0 }'
  if [ "${PIPESTATUS[0]}" -eq 0 ]; then
    passed=$((passed + 1))
  else
    echo "fuzz: $name failed on an input kept in $tree/findings/"
    failed=$((failed + 1))
  fi
}

fuzz reply make_seeds "$reply_seconds" 12000
fuzz plist make_plist_seeds "$plist_seconds" 4096

echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
