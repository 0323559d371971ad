#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test; skips what is there.
set -euo pipefail

packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
          libfontconfig-dev libpng-dev libgtest-dev fonts-ipafont-gothic timgm6mb-soundfont)
# Installing and packing: the desktop-entry and AppStream validators, the man page viewer,
# and what cpack needs to work out the package's dependencies.
packages+=(desktop-file-utils appstream man-db dpkg-dev file)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
