#!/usr/bin/env bash
# Sets up a fresh machine, builds everything twice (plain, and with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test in both;
# between the two, a fuzz run of every reader of outside input over the same
# inputs each time;
# last, in the plain build, each test program once whole, its tests in an order
# shuffled from a seed that is printed: QV_SHUFFLE_SEED=N repeats that order.
# Builds run CMAKE_BUILD_PARALLEL_LEVEL jobs and ctest CTEST_PARALLEL_LEVEL
# tests at once when these are set, else one per processor.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
seed=${QV_SHUFFLE_SEED:-$((RANDOM % 99999 + 1))}
if ! [[ $seed =~ ^[1-9][0-9]{0,4}$ ]]; then
  echo "QV_SHUFFLE_SEED must be a number from 1 to 99999, not '$seed'" >&2
  exit 1
fi
bash "$top/scripts/setup.sh"

build_and_test() {
  local dir=$1; shift
  cmake -S "$top" -B "$dir" "$@" >/dev/null
  cmake --build "$dir"
  # Without the seed the whole-program tests do not exist: they run on their own below.
  (cd "$dir" && env -u QV_SHUFFLE_SEED ctest --output-on-failure --timeout 600)
}

build_and_test "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON

# Every reader of outside input fuzzed over its seed corpus and a fixed run of new inputs.
bash "$top/scripts/fuzz.sh" "$top/build-fuzz"

build_and_test "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Last, so the run ends with the test runner's summary and the seed.
echo "each test program whole, its tests shuffled with seed $seed"
if ! (cd "$top/build" && QV_SHUFFLE_SEED=$seed ctest -L whole --no-tests=error --output-on-failure); then
  echo "a test program failed with its tests shuffled from seed $seed; to repeat that order:"
  echo "  cd build && QV_SHUFFLE_SEED=$seed ctest -L whole --output-on-failure"
  exit 1
fi
echo "each test program passed whole with its tests shuffled from seed $seed"
