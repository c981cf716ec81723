#!/usr/bin/env bash
# Installs the Debian packages this project builds and tests with.
# Only missing packages are installed, so a second run costs a few dpkg queries.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  clang libclang-rt-14-dev          # fuzzing and the clang sanitizer runtimes
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libexpat1-dev                     # XML property lists
  libplist-dev                      # a second binary-list writer for the tests
  libluajit-5.1-dev libtolua++5.1-dev
  libbox2d-dev
  libcurl4-openssl-dev
  libpng-dev
  libssl-dev                        # benchmarks compare against its MD5
  openjdk-17-jdk-headless           # jni.h and the JVM host test
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1 || ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: missing packages: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: not root; run this first:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
