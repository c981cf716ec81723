#!/usr/bin/env bash
# Builds if needed and runs the desktop host (the stand-in for the Android app).
# Arguments go to the host; with none it starts the game and prints the scene.
#
# ./run.sh --server [SCRIPT] [host options]: starts the stand-in game server
# (server/scenario.txt) on free loopback ports, points a fresh writable
# folder's settings at it and plays SCRIPT (default server/road.txt: the
# login road to first team creation) with placeholder art and the sample data.
set -euo pipefail
cd "$(dirname "$0")"
# Standard output carries only the host's own output: whatever the build
# says goes to standard error.
scripts/install-deps.sh >&2
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
if [ "${1:-}" != "--server" ]; then
  cmake --build build/release --target gamehost >&2
  exec build/release/host/gamehost "$@"
fi

shift
script=server/road.txt
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
  script=$1
  shift
fi
cmake --build build/release --target gamehost courtserver >&2
scripts/make-sample-data.sh sample-data >&2

run=$(mktemp -d)
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$run"
}
trap cleanup EXIT

build/release/server/courtserver --scenario server/scenario.txt >"$run/ports" 2>"$run/server.log" &
server_pid=$!
gate=
for _ in $(seq 1 100); do
  gate=$(awk '$1 == "gate" { print $2 }' "$run/ports")
  [ -n "$gate" ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$gate" ]; then
  echo "run.sh: the stand-in server did not start" >&2
  cat "$run/server.log" >&2
  exit 1
fi

mkdir -m 700 "$run/writable"
cat >"$run/writable/settings.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>GATE_HOST</key><string>127.0.0.1</string><key>GATE_PORT</key><integer>$gate</integer></dict></plist>
XML
chmod 600 "$run/writable/settings.xml"
status=0
build/release/host/gamehost --writable "$run/writable" --root sample-data --root . --placeholder --realtime "$@" "$script" || status=$?
cat "$run/server.log" >&2
exit "$status"
