#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer,
# libFuzzer) and runs every target the build lists.
#   scripts/fuzz.sh <build folder>
# The check: each target replays its committed corpus, tests/fuzz/corpus/<name
# without fuzz_>/ (or starts from an empty one when it has none), then fuzzes
# up to a fixed number of runs from a fixed seed. The runs and seed are the
# same every time and nothing of a run is kept for the next, so a commit gets
# one verdict, whatever the machine and its load.
#   scripts/fuzz.sh --explore <build folder> [seconds per target] [target...]
# Exploration: the targets named (fuzz_png or png; all when none is) each for
# that long (60 s when not given) from a random seed, which it prints;
# QV_FUZZ_SEED=N repeats a seed.
# Any crash, leak, sanitizer report, single allocation of 300 MB or more (9 MB
# or more for the package reader), use of more than 1536 MB in all, or input
# running over 10 s fails the run; the input that caused it is left in
# <build>/artifacts/, and the failing line names it and how to replay it. A
# seed corpus that no target reads fails the run too. The build uses
# CMAKE_BUILD_PARALLEL_LEVEL jobs when it is set, else one per processor.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
explore=0
if [ "${1:-}" = --explore ]; then
  explore=1
  shift
fi
if [ $# -lt 1 ] || { [ $explore = 0 ] && [ $# -gt 1 ]; }; then
  echo "usage: $0 <build folder>, or $0 --explore <build folder> [seconds per target] [target...]" >&2
  exit 2
fi
build=$(realpath -m "$1")
seconds=${2:-60}
chosen=("${@:3}")

# Runs of each target in the check, its seeds included, for a few seconds
# each; a target not named here makes default_runs.
declare -A runs=([png]=200000 [package]=15000 [settings]=30000 [savedata]=30000
                 [entity_config]=50000 [player_ini]=50000 [enemy_list]=200 [level]=200 [ogg]=10000)
default_runs=10000
check_seed=1
# The largest single allocation each target may make, in MB; a target not
# named here has default_malloc_limit. The package reader takes one buffer an
# entry, and no entry of an input of at most 8,192 bytes (-max_len) can fill
# more than about 8.1 MB (deflate's densest ratio), so any larger buffer is one
# taken for a size that its data cannot give.
declare -A malloc_limit=([package]=9)
default_malloc_limit=300

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
CC=clang CXX=clang++ cmake -S "$top/tests/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$top/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$top/tests/ubsan.supp
# Mesa draws on the calling thread and keeps no shader cache: its helper
# threads would make the same inputs run differently (and their number
# follows the processors), and the cache would be left in the home folder.
export LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
# The targets' scratch files go to a folder of the build, emptied each run:
# a target stopped at a fault cannot remove its own. The new inputs a run
# finds go to a scratch corpus that is removed too, so no run feeds the next.
export TMPDIR=$build/tmp
scratch=$build/scratch-corpus
rm -rf "$TMPDIR" "$scratch"
mkdir -p "$TMPDIR" "$scratch" "$build/artifacts"
trap 'rm -rf "$TMPDIR" "$scratch"' EXIT
# Fixed addresses: the targets' comparisons of pointers feed the mutations.
norandom=(setarch "$(uname -m)" -R)
if ! "${norandom[@]}" true 2>/dev/null; then
  echo "note: addresses stay random here (setarch -R is refused), so runs may differ"
  norandom=()
fi
common_limits=(-timeout=10 -rss_limit_mb=1536 -max_len=8192)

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
if [ ${#chosen[@]} -gt 0 ]; then
  picked=()
  for want in "${chosen[@]}"; do
    found=$(printf '%s\n' "${targets[@]}" | grep "/fuzz_${want#fuzz_}\$" || true)
    [ -n "$found" ] || { echo "no fuzz target ${want}: the build has $(printf '%s ' "${targets[@]##*/}")"; exit 1; }
    picked+=("$found")
  done
  targets=("${picked[@]}")
fi

for target in "${targets[@]}"; do
  name=$(basename "$target")
  name=${name#fuzz_}
  limits=("${common_limits[@]}" -malloc_limit_mb="${malloc_limit[$name]:-$default_malloc_limit}")
  # The committed seeds in a fixed order (libFuzzer orders them by size only),
  # read but never written to; new inputs go to the scratch corpus.
  seeds="$top/tests/fuzz/corpus/$name"
  seed_files=()
  [ -d "$seeds" ] && mapfile -t seed_files < <(find "$seeds" -type f | LC_ALL=C sort)
  if [ ${#seed_files[@]} -gt 0 ]; then
    from="${#seed_files[@]} seeds replayed"
  else
    from="no seeds (there is no $seeds)"
  fi
  if [ $explore = 1 ]; then
    seed=${QV_FUZZ_SEED:-$(( $(od -An -N4 -tu4 /dev/urandom) % 2147483646 + 1 ))}
    budget=(-max_total_time="$seconds")
    echo "fuzz_$name: $from, $seconds s from seed $seed (QV_FUZZ_SEED=$seed repeats it)"
  else
    seed=$check_seed
    budget=(-runs="${runs[$name]:-$default_runs}")
    echo "fuzz_$name: $from, ${runs[$name]:-$default_runs} runs from seed $seed"
  fi
  mkdir -p "$scratch/$name"
  args=("${limits[@]}" -seed="$seed" -reload=0 -print_final_stats=0 -artifact_prefix="$build/artifacts/$name-")
  [ ${#seed_files[@]} -gt 0 ] && args+=(-seed_inputs="$(IFS=,; echo "${seed_files[*]}")")
  log=$build/fuzz_$name.log
  if ! (cd "$build" && "${norandom[@]}" "$target" "${budget[@]}" "${args[@]}" "$scratch/$name" >"$log" 2>&1); then
    input=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
    fault=$(grep -m 1 -E '^==[0-9]+== ?ERROR: |^SUMMARY: ' "$log" | sed -E 's/^(==[0-9]+== ?ERROR|SUMMARY): //' || true)
    echo "fuzz_$name FAILED: ${fault:-see the log}"
    if [ -n "$input" ]; then
      echo "  the input is left in $input; to replay it (the environment as set in $0):"
      echo "  (cd $build && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true \\"
      echo "   ASAN_OPTIONS=$ASAN_OPTIONS LSAN_OPTIONS=$LSAN_OPTIONS UBSAN_OPTIONS=$UBSAN_OPTIONS \\"
      echo "   $target ${limits[*]} $input)"
    fi
    echo "  the whole log is $log; its end:"
    tail -n 60 "$log"
    status=1
  fi
  rm -rf "${scratch:?}/$name"
done
exit $status
