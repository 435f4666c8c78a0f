#!/usr/bin/env bash
# Installs the Debian packages the game, its content tool and its tests need.
# Only what is missing is installed, so a second run is quick.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev liblua5.3-dev libbox2d-dev libpng-dev zlib1g-dev libminizip-dev
  libirrlicht-dev libvorbis-dev libogg-dev
  libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libgtest-dev
  xvfb xdotool libx11-dev
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      # Neither root nor sudo: nothing can be installed from here.
      echo "setup: these packages are missing: ${missing[*]}" >&2
      echo "setup: as root, install them with:" >&2
      echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update -qq
  # Through env, since sudo drops the caller's environment.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
