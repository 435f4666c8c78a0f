#!/usr/bin/env bash
# Fails when a binary that draws takes one of SDL's render-interface names from
# libSDL2 instead of from the game's own render module.
set -euo pipefail
dir=$1
names=$(mktemp)
trap 'rm -f "$names"' EXIT
grep -oE 'SDLCALL SDL_[A-Za-z0-9_]+' /usr/include/SDL2/SDL_render.h | awk '{print $2}' | sort -u >"$names"
status=0
checked=0
while IFS= read -r bin; do
  checked=$((checked + 1))
  leaked=$(nm -D --undefined-only "$bin" 2>/dev/null | sed 's/@.*//' | awk '{print $NF}' | grep -Fxf "$names" || true)
  if [ -n "$leaked" ]; then
    echo "render names taken from libSDL2 by $bin:"; echo "$leaked"; status=1
  fi
done < <(find "$dir" -type f -executable ! -name '*.so*' ! -path '*/CMakeFiles/*' | while read -r f; do
  [ "$(head -c4 "$f" | tr -d '\0')" = $'\x7fELF' ] && echo "$f"; done)
[ $status -eq 0 ] && echo "render names: all $checked binaries use the game's own render module"
exit $status
