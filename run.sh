#!/usr/bin/env bash
# Builds if needed and runs the desktop host (the stand-in for the Android app).
# Arguments go to the host; with none it starts the game and prints the scene.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release --target gamehost
exec build/release/host/gamehost "$@"
