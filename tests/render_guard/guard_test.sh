#!/usr/bin/env bash
# Builds the probe project, a stand-in for a project that uses the render-name
# guard, on the game's own render module, and runs the guard's script by hand,
# on what it must catch and on what must stop it. The probe's builds are gone
# when the test ends, however it ends.
#   guard_test.sh CMAKE C_COMPILER CXX_COMPILER PROBE_SOURCE PROBE_BUILD SDL_LIBRARY SDL_RENDER_HEADER CHECK_SCRIPT
set -euo pipefail
cmake=$1 cc=$2 cxx=$3 src=$4 work=$5 sdl_library=$6 sdl_header=$7 check=$8
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
trap 'exit 1' HUP INT TERM
fail() { echo "FAIL: $*"; exit 1; }
configure() {  # configure BUILD [ARGS...]: the probe project into BUILD
  local build=$1; shift
  "$cmake" -S "$src" -B "$build" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" "$@" 2>&1
}

# An executable made with plain add_executable that links the render module,
# directly or through libraries, stops the configuration by its name, also
# behind a dependency's own wrapper of add_executable; one given the check
# afterwards, and one that links SDL 2 alone, are left alone.
if out=$(configure "$work/unchecked" -DPROBE_UNCHECKED=ON); then
  echo "$out"; fail "configured with executables that link the render module unchecked"
fi
for case in "unchecked_direct (links probe_render)" \
            "unchecked_through_library (links probe_game -> probe_render)" \
            "unchecked_through_interface (links probe_menu -> probe_game -> probe_render)" \
            "Make them with qv_executable() instead of add_executable()"; do
  grep -qF -- "$case" <<<"$out" || { echo "$out"; fail "not said: $case"; }
done
for name in sdl_only checked_afterwards; do
  if grep -q "$name" <<<"$out"; then echo "$out"; fail "$name, which needs no more, is named"; fi
done

# Every executable made with qv_executable is checked: one that takes its
# render names from the module builds and stays; one that calls
# SDL_RenderGetWindow, which only libSDL2 defines, fails twice over: the failed
# binary is gone, so the second build does not take it as done.
builds_and_catches() {
  local build=$1
  "$cmake" --build "$build" --target clean_binary >/dev/null || fail "the binary with the module's render names failed its build"
  [ -x "$build/clean_binary" ] || fail "the binary with the module's render names was not built"
  for attempt in 1 2; do
    if out=$("$cmake" --build "$build" --target leaky_binary 2>&1); then
      echo "$out"; fail "build $attempt of the binary taking a render name from libSDL2 succeeded"
    fi
    grep -qx "SDL_RenderGetWindow" <<<"$out" || { echo "$out"; fail "the name is not reported"; }
    [ ! -e "$build/leaky_binary" ] || fail "the failed binary was left behind"
  done
}
configure "$work/plain" >/dev/null
builds_and_catches "$work/plain"

# An SDL 2 in a prefix of its own: its header is the one read.
prefix=$work/prefix
mkdir -p "$prefix/include" "$prefix/lib/cmake/SDL2"
cp -r "$(dirname "$sdl_header")" "$prefix/include/SDL2"
cat >"$prefix/lib/cmake/SDL2/sdl2-config.cmake" <<EOF
add_library(SDL2::SDL2 SHARED IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES
  IMPORTED_LOCATION "$sdl_library"
  INTERFACE_INCLUDE_DIRECTORIES "\${CMAKE_CURRENT_LIST_DIR}/../../../include/SDL2")
EOF
configure "$work/prefixed" -DSDL2_DIR="$prefix/lib/cmake/SDL2" >/dev/null
grep -rqF -- "--header $prefix/include/SDL2/SDL_render.h" "$work/prefixed/CMakeFiles" ||
  fail "the guard does not read the SDL_render.h of the SDL 2 found in $prefix"
builds_and_catches "$work/prefixed"

# No header in the SDL 2 found, or no nm: the configuration stops and says so.
rm "$prefix/include/SDL2/SDL_render.h"
if out=$(configure "$work/headerless" -DSDL2_DIR="$prefix/lib/cmake/SDL2"); then
  fail "configured with no SDL_render.h"
fi
grep -q "needs SDL_render.h" <<<"$out" || { echo "$out"; fail "the missing header is not named"; }
if out=$(configure "$work/no-nm" -DCMAKE_NM="$work/no/such/nm"); then fail "configured with no nm"; fi
grep -q "needs nm" <<<"$out" || { echo "$out"; fail "the missing nm is not named"; }

# By hand: what keeps the check from being made is an error that names it,
# never a pass. A folder is searched for binaries; a file named is one.
clean=$work/plain/clean_binary
expect_error() {  # expect_error TEXT ARGS...: the script fails and prints TEXT
  local text=$1; shift
  if out=$(bash "$check" "$@" 2>&1); then echo "$out"; fail "passed: $*"; fi
  grep -qF -- "$text" <<<"$out" || { echo "$out"; fail "'$text' not said for: $*"; }
  if grep -q "use the game's own render module" <<<"$out"; then fail "reported a pass: $*"; fi
}
bash "$check" --header "$sdl_header" "$clean" | grep -q "all 1 binaries use" || fail "the clean binary did not pass"
expect_error "render header $work/none.h is missing" --header "$work/none.h" "$clean"
expect_error "no SDL_render.h given" "$clean"
expect_error "no-nm, which reads the binaries' symbols, is missing" --header "$sdl_header" --nm "$work/no-nm" "$clean"
expect_error "nm-not-on-path, which reads the binaries' symbols, is missing" --header "$sdl_header" --nm nm-not-on-path "$clean"
printf '\177ELF not a binary' >"$work/broken"
chmod +x "$work/broken"
expect_error "cannot read $work/broken" --header "$sdl_header" "$work/broken"
expect_error "no render names found in $clean" --header "$clean" "$clean"
expect_error "cannot check $work/no/such/path: there is no such file or folder" --header "$sdl_header" "$clean" "$work/no/such/path"
expect_error "cannot check $src/clean_binary.c: it is not an ELF binary" --header "$sdl_header" "$clean" "$src/clean_binary.c"
expect_error "no binary or folder given" --header "$sdl_header"
cp "$src/clean_binary.c" "$work/plain/not-a-binary"
chmod +x "$work/plain/not-a-binary"
bash "$check" --header "$sdl_header" "$work/plain" | grep -q "all 1 binaries use" ||
  fail "the folder's one binary was not the one checked"
echo "the guard catches every binary that takes SDL's renderer, and stops where it cannot check"
