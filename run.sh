#!/usr/bin/env bash
# Builds if needed and runs the desktop host (the stand-in for the Android app).
#
# ./run.sh [--server] [SCRIPT] [host options]
#     starts the stand-in game server (server/scenario.txt) on free loopback
#     ports, points a fresh writable folder's settings at it and plays SCRIPT
#     (default server/road.txt: login, first team creation, the hub, a
#     challenge match to its result and back to the hub) with placeholder art
#     and the sample data, naming each scene as it is entered.
# ./run.sh --interactive [host options]
#     the same start, then the session follows the commands typed on the
#     terminal ("help" lists them; "quit" or end of input stops the server).
# ./run.sh --offline [host arguments]
#     the host alone, no server: without arguments the start-up scenes.
# ./run.sh --replay [FILE], ./run.sh - (a script on standard input), or any
#     other host arguments: the host alone, as --offline.
set -euo pipefail
cd "$(dirname "$0")"
# Standard output carries only the host's own output: whatever the build
# says goes to standard error.
scripts/install-deps.sh >&2
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null

mode=server
case "${1:-}" in
  "" | --server) [ $# -gt 0 ] && shift ;;
  --interactive) mode=interactive; shift ;;
  --offline) mode=offline; shift ;;
  *) mode=offline ;;
esac

if [ "$mode" = offline ]; then
  cmake --build build/release --target gamehost >&2
  exec build/release/host/gamehost "$@"
fi

host_args=()
if [ "$mode" = server ]; then
  script=server/road.txt
  if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
    script=$1
    shift
  fi
  host_args=("$script")
else
  host_args=(--interactive)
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

# The cross-server gate, where the server runs one.
cross=$(awk '$1 == "cross" { print $2 }' "$run/ports")
cross_keys=
if [ -n "$cross" ]; then
  cross_keys="<key>CROSS_HOST</key><string>127.0.0.1</string><key>CROSS_PORT</key><integer>$cross</integer>"
fi

mkdir -m 700 "$run/writable"
cat >"$run/writable/settings.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>GATE_HOST</key><string>127.0.0.1</string><key>GATE_PORT</key><integer>$gate</integer>$cross_keys</dict></plist>
XML
chmod 600 "$run/writable/settings.xml"
status=0
build/release/host/gamehost --writable "$run/writable" --root sample-data --root . --placeholder --realtime --scenes \
  "$@" "${host_args[@]}" || status=$?
cat "$run/server.log" >&2
exit "$status"
