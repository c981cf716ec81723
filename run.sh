#!/usr/bin/env bash
# Builds if needed and runs the desktop host (the stand-in for the Android app).
# Arguments go to the host; with none it starts the game and prints the scene.
set -euo pipefail
cd "$(dirname "$0")"
# Standard output carries only the host's own output: whatever the build
# says goes to standard error.
scripts/install-deps.sh >&2
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release --target gamehost >&2
exec build/release/host/gamehost "$@"
