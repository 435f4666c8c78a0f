#!/usr/bin/env bash
# Fails when a binary that draws takes one of SDL's render-interface names from
# libSDL2 instead of from the game's own render module.
#   check-render-names.sh [--build] --header SDL_render.h [--nm NM] PATH...
# The header is that of the SDL 2 the binaries are built against; NM is the nm
# to read them with (default: nm on PATH). A PATH is a binary, or a folder
# whose ELF binaries are all checked; a named file that is missing or is not
# an ELF binary is an error. The build runs it after linking each
# executable, with --build: quiet when the binary passes, and a binary that
# fails, or that cannot be read, is deleted, so the next build does not take
# it as up to date. Whatever keeps the check from being made is an error.
set -euo pipefail
fail() { echo "render names: $*" >&2; exit 1; }
build=0 header="" nm=nm
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=1; shift ;;
    --header | --nm)
      [ $# -ge 2 ] || fail "$1 needs a value"
      if [ "$1" = --header ]; then header=$2; else nm=$2; fi
      shift 2 ;;
    *) break ;;
  esac
done
[ -n "$header" ] || fail "no SDL_render.h given (--header)"
[ -f "$header" ] || fail "SDL's render header $header is missing"
command -v "$nm" >/dev/null 2>&1 || fail "$nm, which reads the binaries' symbols, is missing (binutils)"
names=$(grep -oE 'SDLCALL SDL_[A-Za-z0-9_]+' "$header" | awk '{print $2}' | sort -u || true)
[ -n "$names" ] || fail "no render names found in $header"

is_elf() { [ "$(head -c4 "$1" 2>/dev/null | tr -d '\0')" = $'\x7fELF' ]; }

# A path named, not a folder, is checked as it is: one that cannot be stops the check.
[ $# -gt 0 ] || fail "no binary or folder given"
for path in "$@"; do
  if [ -d "$path" ]; then continue; fi
  [ -e "$path" ] || fail "cannot check $path: there is no such file or folder"
  is_elf "$path" || fail "cannot check $path: it is not an ELF binary"
done

# The binaries named, and the ELF binaries in the folders named.
binaries() {
  for path in "$@"; do
    if [ -d "$path" ]; then
      find "$path" -type f -executable ! -name '*.so*' ! -path '*/CMakeFiles/*' |
        while read -r f; do if is_elf "$f"; then echo "$f"; fi; done
    else
      echo "$path"
    fi
  done
}

status=0
checked=0
while IFS= read -r bin; do
  checked=$((checked + 1))
  if ! symbols=$("$nm" -D --undefined-only "$bin" 2>&1); then
    echo "render names: $nm cannot read $bin:" >&2; echo "$symbols" >&2; status=1
    if [ $build -eq 1 ]; then rm -f "$bin"; fi
    continue
  fi
  leaked=$(sed 's/@.*//' <<<"$symbols" | awk '{print $NF}' | grep -Fx -f <(echo "$names") || true)
  if [ -n "$leaked" ]; then
    echo "render names taken from libSDL2 by $bin:" >&2; echo "$leaked" >&2; status=1
    if [ $build -eq 1 ]; then rm -f "$bin"; fi
  fi
done < <(binaries "$@")
if [ $checked -eq 0 ]; then fail "no binary found in $*"; fi
if [ $status -eq 0 ] && [ $build -eq 0 ]; then
  echo "render names: all $checked binaries use the game's own render module"
fi
exit $status
