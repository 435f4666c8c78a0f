#!/usr/bin/env bash
# Builds the probe project with the game's render-name guard on its two binaries.
#   guard_test.sh CMAKE C_COMPILER PROBE_SOURCE PROBE_BUILD
set -euo pipefail
cmake=$1 cc=$2 src=$3 build=$4
rm -rf "$build"
"$cmake" -S "$src" -B "$build" -DCMAKE_C_COMPILER="$cc" >/dev/null

# A binary without render names builds and stays.
"$cmake" --build "$build" --target clean_binary >/dev/null
[ -x "$build/clean_binary" ] || { echo "FAIL: the binary without render names was not built"; exit 1; }

# One that calls SDL_RenderGetWindow, which only libSDL2 defines, fails twice
# over: the failed binary is gone, so the second build does not take it as done.
for attempt in 1 2; do
  if out=$("$cmake" --build "$build" --target leaky_binary 2>&1); then
    echo "FAIL: build $attempt of the binary taking a render name from libSDL2 succeeded"; echo "$out"; exit 1
  fi
  grep -qx "SDL_RenderGetWindow" <<<"$out" || { echo "FAIL: the name is not reported"; echo "$out"; exit 1; }
  [ ! -e "$build/leaky_binary" ] || { echo "FAIL: the failed binary was left behind"; exit 1; }
done
echo "the guard fails the build of a binary that takes SDL's renderer"
