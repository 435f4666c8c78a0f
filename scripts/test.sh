#!/usr/bin/env bash
# Sets up a fresh machine, builds everything twice (plain, and with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test in both;
# between the two, a short bounded fuzz run of every reader of outside input.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$top/scripts/setup.sh"

build_and_test() {
  local dir=$1; shift
  cmake -S "$top" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest -j"$jobs" --output-on-failure --timeout 600)
}

build_and_test "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_STRICT_TESTS=ON

# Every reader of outside input fuzzed for a few seconds over the seed corpus.
bash "$top/scripts/fuzz.sh" "$top/build-fuzz"

# Last, so the run ends with the test runner's summary.
build_and_test "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_STRICT_TESTS=ON
