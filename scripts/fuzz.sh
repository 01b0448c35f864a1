#!/usr/bin/env bash
# Builds the fuzz targets (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in build/test,
# the build the tests share (scripts/build.sh), and runs them for SECONDS each (default 60), at
# most FUZZ_JOBS (default HAMSTER_JOBS, else nproc) at once, then prints a table of target, runs
# and result.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# Without TARGET names every tests/fuzz/fuzz_*.cpp runs. Each target starts from its seeds in
# tests/fuzz/corpus/<reader>/ (for fuzz_<reader>; the folder may be missing). A finding makes the
# script exit 1 and name the reproducer, kept in build/test/fuzz-findings/; run the target on that
# file to see it again. Keep a fixed finding's input in the target's corpus folder.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 2
fi

build=build/test
jobs="${FUZZ_JOBS:-${HAMSTER_JOBS:-$(nproc)}}"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in tests/fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

HAMSTER_JOBS="${FUZZ_BUILD_JOBS:-6}" bash scripts/build.sh "${targets[@]}"

run_dir="$build/fuzz-run"
findings="$build/fuzz-findings"
rm -rf "$run_dir"
mkdir -p "$run_dir" "$findings"

# One target: a fresh working corpus beside the read-only seeds; the log keeps libFuzzer's report.
run_one() {
  local name="$1" reader="${1#fuzz_}"
  local work="$run_dir/$name/corpus" seeds="tests/fuzz/corpus/$reader"
  rm -rf "${findings:?}/$name"
  mkdir -p "$work" "$findings/$name"
  local dirs=("$work")
  [ -d "$seeds" ] && dirs+=("$seeds")
  set +e
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$build/$name" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/$name/" "${dirs[@]}" >"$run_dir/$name.log" 2>&1
  echo $? >"$run_dir/$name.rc"
  set -e
}

running=0
for name in "${targets[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

status=0
printf '%-28s %12s  %s\n' target runs result
for name in "${targets[@]}"; do
  log="$run_dir/$name.log"
  rc="$(cat "$run_dir/$name.rc" 2>/dev/null || echo 1)"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  reproducer="$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -1)"
  if [ "$rc" = 0 ]; then
    result=ok
  elif [ -n "$reproducer" ]; then
    result="FINDING $reproducer"
    status=1
  else
    result="FAILED (exit $rc, see $log)"
    status=1
  fi
  printf '%-28s %12s  %s\n' "$name" "${runs:-?}" "$result"
done

if [ "$status" -ne 0 ]; then
  echo "fuzz: findings above; each log is in $run_dir/<target>.log" >&2
fi
exit "$status"
