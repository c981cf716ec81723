#!/usr/bin/env bash
# The real JVM test: builds the library the host loads (without sanitizers,
# in build/jvm), compiles the test-only Java host class with javac, loads the
# library into java and checks both directions of the bridge: the library's
# natives answer, and its calls into the host reach the host class's methods.
# Skips (exit 0) only when no JDK is installed. Last line:
# "jvm: N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."

passed=0
failed=0
pass() { echo "PASS $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1"; failed=$((failed + 1)); }
finish() {
  echo "jvm: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit $?
}

if ! command -v javac >/dev/null 2>&1 || ! command -v java >/dev/null 2>&1; then
  echo "jvm: skipped: no JDK here (javac and java are needed; Debian: openjdk-17-jdk-headless)"
  echo "jvm: 0 passed, 0 failed"
  exit 0
fi
java_home=$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")
jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}

tree=build/jvm
echo "jvm: building the library in $tree"
if ! { cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE= \
         -DBUILD_TESTING=OFF -DBUILD_BENCH=OFF >/dev/null &&
       cmake --build "$tree" --target game -j "$jobs"; }; then
  fail "the library builds"
  finish
fi
libdir=$(readlink -f "$tree/Classes")
lib=$libdir/libgame.so

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lib" "$work/classes" "$work/registered" "$work/missing"

exports=$(nm -D --defined-only "$lib")
if grep -qw JNI_OnLoad <<<"$exports"; then
  pass "the library exports JNI_OnLoad"
else
  fail "the library exports JNI_OnLoad"
fi
deps=$(ldd "$lib")
if grep -q libluajit <<<"$deps" && ! grep -q 'liblua5\.1' <<<"$deps"; then
  pass "one Lua runtime: LuaJIT, never liblua5.1"
else
  fail "one Lua runtime: LuaJIT, never liblua5.1"
fi

# The probe: test-only natives that drive the library from inside the JVM.
# shellcheck disable=SC2046
if ! c++ -std=c++17 -O1 -shared -fPIC -Iengine -IClasses -I"$java_home/include" \
       -I"$java_home/include/linux" $(pkg-config --cflags luajit libplist-2.0) \
       tests/jvm/probe/JvmProbe.cpp -o "$work/lib/libgameprobe.so" \
       -L"$libdir" -lgame -Wl,-rpath,"$libdir"; then
  fail "the test probe builds"
  finish
fi
if ! javac -encoding UTF-8 -d "$work/classes" tests/jvm/org/courtclub/jvmtest/*.java; then
  fail "the Java host class compiles"
  finish
fi

# Runs one JVM; its PASS/FAIL lines join the counts. -Xcheck:jni makes the
# JVM check every JNI call the library makes.
run_java() {
  local name=$1; shift
  local out rc
  out=$("$@" 2>&1); rc=$?
  printf '%s\n' "$out" | grep -E '^(PASS|FAIL) '
  local p f
  p=$(grep -c '^PASS ' <<<"$out")
  f=$(grep -c '^FAIL ' <<<"$out")
  passed=$((passed + p)); failed=$((failed + f))
  if [ "$rc" -ne 0 ] && [ "$f" -eq 0 ]; then
    printf '%s\n' "$out" | tail -n 20
    fail "$name: the JVM ended with status $rc"
  fi
  if grep -q 'WARNING in native method' <<<"$out"; then
    grep 'WARNING in native method' <<<"$out" | head -n 5
    fail "$name: JNI checks found misuse"
  else
    pass "$name: no JNI misuse under -Xcheck:jni"
  fi
}

java_cmd=("$java_home/bin/java" -Xcheck:jni -Djava.library.path="$libdir:$work/lib" -cp "$work/classes"
          org.courtclub.jvmtest.JvmHostTest)
run_java "host class from the setting" \
  env GAME_HOST_CLASS=org.courtclub.jvmtest.TestHost "${java_cmd[@]}" registered "$work/registered"
run_java "host class setting unset" \
  env -u GAME_HOST_CLASS "${java_cmd[@]}" missing "$work/missing"

finish
