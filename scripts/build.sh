#!/usr/bin/env bash
# Configures and builds build/test, the one checking build: clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, the test programs and the fuzz targets over libraries compiled once
# (with libFuzzer's coverage). scripts/test.sh and scripts/fuzz.sh both build here.
#
#   scripts/build.sh [TARGET...]    # every default target without TARGET names
#
# HAMSTER_JOBS sets the build's jobs (default nproc).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/test
# A folder configured by another compiler is configured anew rather than half reused.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
# Line tables are all the sanitizers' reports need, and they keep the objects small and the links
# quick; a compiler cache is used where the machine has one.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only -O1" "${launcher[@]}" \
  -DHAMSTER_SANITIZE=ON \
  -DHAMSTER_TESTS=ON \
  -DHAMSTER_FUZZ=ON \
  -DHAMSTER_DEBUG_TOOLS=ON \
  >/dev/null
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build "$build" -j "${HAMSTER_JOBS:-$(nproc)}" "${targets[@]}"
