#!/usr/bin/env bash
# Builds if needed and runs the desktop host (the stand-in for the Android app).
#
# ./run.sh [--server] [SCRIPT] [host options]
#     starts the stand-in game server (server/scenario.txt) on free loopback
#     ports, points a fresh writable folder's settings at it and plays SCRIPT
#     (default server/road.txt: login, first team creation, the hub, a
#     challenge match to its result and back to the hub) with placeholder art
#     and the sample data, telling each command, each scene entered and the
#     match's play-by-play, quarter scores and box score (tree dumps only
#     with --dump; the log at Info unless --log debug: ./run.sh --dump,
#     ./run.sh --log debug, ./run.sh --server SCRIPT --dump).
# ./run.sh --interactive [host options]
#     the same start, then the session follows the commands typed on the
#     terminal ("help" lists them and shows the scenario's login line;
#     "quit" or end of input stops the server).
# ./run.sh --offline [host arguments]
#     the host alone, no server: without arguments the start-up scenes.
# ./run.sh --replay [FILE], ./run.sh - (a script on standard input), or any
#     other host arguments: the host alone, as --offline.
# JOBS=n caps the build's parallel jobs (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")"
jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "run.sh: JOBS must be a positive whole number, not \"$jobs\"" >&2
  exit 2
fi
# Standard output carries only the host's own output: whatever the build
# says goes to standard error.
scripts/install-deps.sh >&2
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null

mode=server
case "${1:-}" in
  "" | --server) [ $# -gt 0 ] && shift ;;
  # The road's own switches: ./run.sh --dump, ./run.sh --log debug.
  --dump | --log) ;;
  --interactive) mode=interactive; shift ;;
  --offline) mode=offline; shift ;;
  *) mode=offline ;;
esac

if [ "$mode" = offline ]; then
  cmake --build build/release -j "$jobs" --target gamehost >&2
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
  # The scenario's partner account, as the token line "help" shows: the
  # host answers the game's partner login with it.
  account=$(awk '$1 == "account" { print $2, $3; exit }' server/scenario.txt)
  host_args=(--interactive)
  if [ -n "$account" ]; then
    host_args+=(--login-line "token $account 玩家一 channel-1")
  fi
fi
cmake --build build/release -j "$jobs" --target gamehost courtserver >&2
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
