#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer (scripts/build.sh: the tests
# and the fuzz targets in one clang build), and runs every test: once
# one test per process (ctest), then every test program whole in three shuffled orders (the
# programs side by side), so that a test that only passes alone (state left behind by another)
# fails here too. The runs must leave the temporary folder as they found it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="${HAMSTER_JOBS:-$(nproc)}"  # parallel build and test jobs
HAMSTER_JOBS="$jobs" bash scripts/build.sh
# The advertisement service's threads (the simulator, the main-thread queue and the wrappers' flag
# cells) under ThreadSanitizer, in a build of their own; any report fails the run.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DHAMSTER_TSAN=ON \
  -DHAMSTER_TESTS=OFF -DHAMSTER_BENCH=OFF >/dev/null
cmake --build build/tsan -j "$jobs" --target tsan_ads
TSAN_OPTIONS="halt_on_error=1 exitcode=66" timeout 300 build/tsan/tsan_ads --gtest_brief=1
cd build/test

# A private temporary folder shows what the tests leave behind.
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export TMPDIR="$tmp"
# Programs run from tests find a session bus that nothing serves, so their notices only log.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/no-session-bus"

ctest --output-on-failure -j "$jobs" --timeout 300

export ASAN_OPTIONS=detect_leaks=0
# One shuffled whole run of a test program; its failures are printed and kept as a mark.
run_whole() {
  local program="$1" seed="$2" log="$tmp/run-$1-$2.log"
  if ! timeout 900 "./$program" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 >"$log" 2>&1; then
    echo "FAILED: $program run whole, shuffled with seed $seed:"
    grep -E '^\[  FAILED  \]|Failure' "$log" | head -40 || tail -40 "$log"
    touch "$tmp/failed-$program-$seed"
  fi
  rm -f "$log"
}
export -f run_whole
export tmp
programs=()
for program in test_*; do
  [ -x "$program" ] && [ -f "$program" ] && programs+=("$program")
done
# Each program runs its three orders one after another (the copies of one program would share the
# pictures and files its outside runs keep in the build folder); the programs run side by side, so
# no order waits for another program's slowest one.
run_orders() {
  local seed
  for seed in 1 2 3; do run_whole "$1" "$seed"; done
}
export -f run_orders
printf '%s\n' "${programs[@]}" | xargs -P "$jobs" -I{} bash -c 'run_orders {}'
failed=0
if compgen -G "$tmp/failed-*" >/dev/null; then failed=1; rm -f "$tmp"/failed-*; fi

left="$(find "$tmp" -mindepth 1 -maxdepth 1 | head -20)"
if [ -n "$left" ]; then
  echo "FAILED: the tests left these in the temporary folder:"
  echo "$left"
  failed=1
fi
exit "$failed"
