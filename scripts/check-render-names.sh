#!/usr/bin/env bash
# Fails when a binary that draws takes one of SDL's render-interface names from
# libSDL2 instead of from the game's own render module.
#   check-render-names.sh [--build] PATH...
# A PATH is a binary, or a folder whose binaries are all checked. The build
# runs it after linking each binary that draws, with --build: quiet when the
# binary passes, and a binary that fails is deleted, so the next build does
# not take it as up to date.
set -euo pipefail
build=0
if [ "${1:-}" = "--build" ]; then build=1; shift; fi
names=$(mktemp)
trap 'rm -f "$names"' EXIT
grep -oE 'SDLCALL SDL_[A-Za-z0-9_]+' /usr/include/SDL2/SDL_render.h | awk '{print $2}' | sort -u >"$names"

# The ELF binaries among the paths, folders searched.
binaries() {
  for path in "$@"; do
    if [ -d "$path" ]; then
      find "$path" -type f -executable ! -name '*.so*' ! -path '*/CMakeFiles/*'
    else
      echo "$path"
    fi
  done | while read -r f; do [ "$(head -c4 "$f" 2>/dev/null | tr -d '\0')" = $'\x7fELF' ] && echo "$f"; done
}

status=0
checked=0
while IFS= read -r bin; do
  checked=$((checked + 1))
  leaked=$(nm -D --undefined-only "$bin" 2>/dev/null | sed 's/@.*//' | awk '{print $NF}' | grep -Fxf "$names" || true)
  if [ -n "$leaked" ]; then
    echo "render names taken from libSDL2 by $bin:" >&2; echo "$leaked" >&2; status=1
    if [ $build -eq 1 ]; then rm -f "$bin"; fi
  fi
done < <(binaries "$@")
if [ $checked -eq 0 ]; then echo "render names: no binary found in $*" >&2; exit 1; fi
if [ $status -eq 0 ] && [ $build -eq 0 ]; then
  echo "render names: all $checked binaries use the game's own render module"
fi
exit $status
