#!/usr/bin/env bash
# Fuzzes the reply decoder, the property-list readers (both forms), the
# stand-in server's request handlers and its snapshot parser, each for a
# bounded time, in a separate clang build (build/fuzz), seeded from the
# tests' fixtures and lists; then walks the bound script interface at random
# under AddressSanitizer (build/asan's script_walk) for a bounded time. A finding fails the run and leaves its input in
# build/fuzz/findings/. Progress streams as it goes (libFuzzer's periodic
# lines; the per-input NEW/REDUCE lines and the dictionary are left out).
set -uo pipefail
cd "$(dirname "$0")/.."

reply_seconds=${FUZZ_SECONDS:-50}
plist_seconds=${FUZZ_PLIST_SECONDS:-40}
standin_seconds=${FUZZ_STANDIN_SECONDS:-30}
snapshot_seconds=${FUZZ_SNAPSHOT_SECONDS:-15}
walk_seconds=${FUZZ_WALK_SECONDS:-35}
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
fuzz standin make_standin_seeds "$standin_seconds" 8192
fuzz snapshot make_snapshot_seeds "$snapshot_seconds" 8192

# The script interface's random walk runs in the sanitizer build of the
# tests (build/asan, which ./test.sh has just built); its seeds go to a log,
# the last of which replays a finding (script_walk --seed S --seconds 0).
walk_log=build/asan/script-walk.log
echo "fuzz: script walk for $walk_seconds s"
if { [ -f build/asan/build.ninja ] || cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=address >/dev/null; } &&
   cmake --build build/asan -j "$jobs" --target script_walk >/dev/null; then
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     build/asan/script_walk --seconds "$walk_seconds" >"$walk_log" 2>&1; then
    tail -n 1 "$walk_log"
    passed=$((passed + 1))
  else
    grep -v '^walk seed' "$walk_log" | head -n 60
    echo "fuzz: script walk failed; $(grep '^walk seed' "$walk_log" | tail -n 1) replays it (log: $walk_log)"
    failed=$((failed + 1))
  fi
else
  echo "fuzz: the script walk could not be built"
  failed=$((failed + 1))
fi

echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
