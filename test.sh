#!/usr/bin/env bash
# Installs what is missing, builds with sanitizers and runs every test.
# Ends with one summary line: "tests: N passed, N failed".
# JOBS=n caps the parallel jobs of every build and test run (default: the
# number of processors); the extra suites get it too.
set -uo pipefail
cd "$(dirname "$0")"

jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "test.sh: JOBS must be a positive whole number, not \"$jobs\"" >&2
  exit 2
fi
export JOBS=$jobs
passed=0
failed=0
status=0

scripts/install-deps.sh || exit 1

# Runs ctest in a build tree and adds its counts to the totals.
run_ctest() {
  local tree=$1; shift
  local log
  log=$(mktemp)
  ctest --test-dir "$tree" --output-on-failure -j "$jobs" --timeout 600 "$@" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  local line total bad
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -n "$line" ]; then
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
    bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  elif [ "$rc" -ne 0 ]; then
    failed=$((failed + 1))
  fi
  [ "$rc" -eq 0 ] || status=1
  rm -f "$log"
}

build() {
  local tree=$1; shift
  cmake -S . -B "$tree" -G Ninja "$@" >/dev/null || return 1
  cmake --build "$tree" -j "$jobs" || return 1
}

# 1. Everything under AddressSanitizer + UndefinedBehaviorSanitizer.
if build build/asan -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=address; then
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_ctest build/asan
else
  echo "test.sh: the sanitizer build failed" >&2
  failed=$((failed + 1)); status=1
fi

# 2. The threaded tests again under ThreadSanitizer.
if build build/tsan -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=thread -DBUILD_BENCH=OFF; then
  if ctest --test-dir build/tsan -N -L threads | grep -q 'Total Tests: [1-9]'; then
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 run_ctest build/tsan -L threads
  fi
else
  echo "test.sh: the thread-sanitizer build failed" >&2
  failed=$((failed + 1)); status=1
fi

# 3. Extra suites (fuzzing, the JVM host test) have their own scripts.
for extra in scripts/test-*.sh; do
  [ -x "$extra" ] || continue
  echo "== $extra"
  # Streamed as it runs; the copy gives the suite's counts at the end.
  log=$(mktemp)
  "$extra" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  counts=$(grep -E '^[a-z-]+: [0-9]+ passed, [0-9]+ failed' "$log" | tail -n 1)
  rm -f "$log"
  if [ -n "$counts" ]; then
    p=$(sed -E 's/.*: ([0-9]+) passed.*/\1/' <<<"$counts")
    f=$(sed -E 's/.* ([0-9]+) failed.*/\1/' <<<"$counts")
    passed=$((passed + p)); failed=$((failed + f))
  elif [ "$rc" -ne 0 ]; then
    failed=$((failed + 1))
  fi
  [ "$rc" -eq 0 ] || status=1
done

echo "tests: $passed passed, $failed failed"
exit $status
