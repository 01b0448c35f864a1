#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test: once
# one test per process (ctest), then every test program whole in three shuffled orders, so that
# a test that only passes alone (state left behind by another) fails here too. The runs must
# leave the temporary folder as they found it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="${HAMSTER_JOBS:-$(nproc)}"  # parallel build and test jobs
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DHAMSTER_SANITIZE=ON -DHAMSTER_TESTS=ON >/dev/null
cmake --build build/test -j "$jobs"
cd build/test

# A private temporary folder shows what the tests leave behind.
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export TMPDIR="$tmp"

ctest --output-on-failure -j "$jobs" --timeout 300

export ASAN_OPTIONS=detect_leaks=0
failed=0
for seed in 1 2 3; do
  for program in test_*; do
    [ -x "$program" ] && [ -f "$program" ] || continue
    if ! timeout 900 "./$program" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 >"$tmp/run.log" 2>&1; then
      echo "FAILED: $program run whole, shuffled with seed $seed:"
      grep -E '^\[  FAILED  \]|Failure' "$tmp/run.log" | head -40 || tail -40 "$tmp/run.log"
      failed=1
    fi
    rm -f "$tmp/run.log"
  done
done

left="$(find "$tmp" -mindepth 1 -maxdepth 1 | head -20)"
if [ -n "$left" ]; then
  echo "FAILED: the tests left these in the temporary folder:"
  echo "$left"
  failed=1
fi
exit "$failed"
