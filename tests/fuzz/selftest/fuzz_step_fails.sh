#!/usr/bin/env bash
# The fuzz step reports a finding: scripts/fuzz.sh runs a target with a planted overread
# (tests/fuzz/selftest/overread.cpp) and must exit non-zero and name the reproducer it kept.
set -uo pipefail
cd "$(dirname "$0")/../../.."

out="$(bash scripts/fuzz.sh 30 fuzz_selftest_overread 2>&1)"
status=$?
fail() {
  echo "fuzz step self-test: $1" >&2
  echo "$out" >&2
  exit 1
}
[ "$status" -ne 0 ] || fail "scripts/fuzz.sh exited 0 on a target that reads past its buffer"
reproducer="$(echo "$out" | sed -n 's/^fuzz_selftest_overread .*FINDING \(.*\)$/\1/p')"
[ -n "$reproducer" ] || fail "no reproducer named in the table"
[ -f "$reproducer" ] || fail "the reproducer $reproducer does not exist"
[ "$(cat "$reproducer")" = "X" ] || fail "the reproducer $reproducer is not the input that reads past the buffer"
grep -q "heap-buffer-overflow" "build/test/fuzz-run/fuzz_selftest_overread.log" || fail "the log shows no overread"
echo "fuzz step self-test: ok ($reproducer)"
