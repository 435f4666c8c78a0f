#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer,
# libFuzzer) and runs every target the build lists for a short, bounded time:
# over its committed seed corpus, tests/fuzz/corpus/<name without fuzz_>/, or
# from an empty corpus when it has none. Any crash, leak, sanitizer report or
# hang fails the run; the input that caused it is left in <build>/artifacts/.
# A seed corpus that no target reads fails the run too.
#   scripts/fuzz.sh [build folder] [seconds per target]
# The build uses CMAKE_BUILD_PARALLEL_LEVEL jobs when it is set, else one per processor.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$top/build-fuzz}")
seconds=${2:-${QV_FUZZ_SECONDS:-5}}
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
CC=clang CXX=clang++ cmake -S "$top/tests/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$top/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$top/tests/ubsan.supp
# The targets' scratch files go to a folder of the build, emptied each run:
# a target stopped at its time limit cannot remove its own.
export TMPDIR=$build/tmp
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR" "$build/artifacts"

# The targets as the build made them (tests/fuzz/CMakeLists.txt lists every executable).
mapfile -t targets <"$build/fuzz-targets.txt"
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz target listed in $build/fuzz-targets.txt"; exit 1; }
status=0
for seeds in "$top"/tests/fuzz/corpus/*/; do
  name=$(basename "$seeds")
  if ! printf '%s\n' "${targets[@]}" | grep -q "/fuzz_$name\$"; then
    echo "the seed corpus $seeds has no fuzz target fuzz_$name"
    status=1
  fi
done
for target in "${targets[@]}"; do
  name=$(basename "$target")
  name=${name#fuzz_}
  # New inputs go to a scratch folder; the committed corpus is only read.
  scratch="$build/corpus/$name"
  mkdir -p "$scratch"
  corpus=("$scratch")
  seeds="$top/tests/fuzz/corpus/$name"
  if [ -d "$seeds" ]; then
    corpus+=("$seeds")
    echo "fuzz_$name: $seconds s"
  else
    echo "fuzz_$name: $seconds s, from an empty corpus (there is no $seeds)"
  fi
  if ! (cd "$build" && "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=8192 -print_final_stats=0 -artifact_prefix="$build/artifacts/$name-" \
        "${corpus[@]}" >"$build/fuzz_$name.log" 2>&1); then
    echo "fuzz_$name FAILED:"; tail -n 60 "$build/fuzz_$name.log"
    status=1
  fi
done
rm -rf "$TMPDIR"
exit $status
