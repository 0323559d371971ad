#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test; skips what is there.
# Extra arguments are more packages, e.g. scripts/install-deps.sh xvfb
set -euo pipefail

packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
          libfontconfig-dev libpng-dev libinih-dev libgtest-dev fonts-ipafont-gothic
          timgm6mb-soundfont)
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
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null ||
    { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
# sudo drops most of the environment, so the variable goes through env on its far side.
# Another apt running at the same time is waited for; apt's progress stays in the log
# unless something goes wrong.
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { "${apt[@]}" update && "${apt[@]}" install -y "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "install-deps: apt-get failed (its output is above)" >&2
  exit 1
fi
