#!/usr/bin/env bash
# Sets up, builds optimised, and runs the program. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHAMSTER_TESTS=OFF -DHAMSTER_DEBUG_TOOLS=OFF >/dev/null
# The benchmarks are built alongside (run them by hand: build/release/bench_crypt, bench_render, bench_tutorial_text).
# CMAKE_BUILD_PARALLEL_LEVEL limits the build's jobs; every core by default.
cmake --build build/release --target hamster bench_crypt bench_render bench_tutorial_text -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
exec build/release/hamster --resources "$PWD/resources" "$@"
