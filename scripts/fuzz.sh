#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer,
# libFuzzer) and runs each one for a short, bounded time over the committed
# seed corpus. Any crash, leak, sanitizer report or hang fails the run; the
# input that caused it is left in <build>/artifacts/.
#   scripts/fuzz.sh [build folder] [seconds per target]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$top/build-fuzz}")
seconds=${2:-${QV_FUZZ_SECONDS:-5}}
CC=clang CXX=clang++ cmake -S "$top/tests/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$top/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$top/tests/ubsan.supp
mkdir -p "$build/artifacts"
status=0
for corpus in "$top"/tests/fuzz/corpus/*/; do
  name=$(basename "$corpus")
  # New inputs go to a scratch folder; the committed corpus is only read.
  scratch="$build/corpus/$name"
  mkdir -p "$scratch"
  echo "fuzz_$name: $seconds s"
  if ! (cd "$build" && "./fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=8192 -print_final_stats=0 -artifact_prefix="$build/artifacts/$name-" \
        "$scratch" "$corpus" >"$build/fuzz_$name.log" 2>&1); then
    echo "fuzz_$name FAILED:"; tail -n 60 "$build/fuzz_$name.log"
    status=1
  fi
done
exit $status
