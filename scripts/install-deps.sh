#!/usr/bin/env bash
# Installs the Debian packages the game needs; skips what is there.
#   scripts/install-deps.sh            what ./run needs: build, play, install and pack
#   scripts/install-deps.sh --all      also everything ./test needs (run it once as root, and
#                                      any user can then ./run and ./test without sudo)
#   scripts/install-deps.sh --check    install nothing; name what --all lacks, fail if anything
# Extra arguments are more packages, e.g. scripts/install-deps.sh --all valgrind
# As root it calls apt-get, as anyone else sudo apt-get; a user without sudo gets the list of
# every missing package at once and the one root command that installs them.
set -euo pipefail

# ./run: the compiler and libraries, the fonts and the soundfont; and for installing and
# packing, the desktop-entry and AppStream validators, the man page viewer and what cpack
# needs to work out the package's dependencies. The record board (./run --board) keeps its
# entries in SQLite or PostgreSQL (libpq), serves HTTP with cpp-httplib and normalises
# players' names with utf8proc.
run_packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
              libx11-dev libfontconfig-dev libpng-dev libsimpleini-dev nettle-dev libgtest-dev
              fonts-ipafont-gothic timgm6mb-soundfont desktop-file-utils appstream man-db
              dpkg-dev file libsqlite3-dev libpq-dev libcpp-httplib-dev libutf8proc-dev)

# ./test, on top of that. Everything any stage of ./test uses goes into this one list, so
# that --all stays the single root command a user without sudo needs.
#   xvfb xauth xdotool x11-utils  the real window on a virtual X server: start it (xvfb-run
#                           needs xauth, which xvfb only recommends), press keys, list windows
#   imagemagick             reading a pixel of the virtual screen (import), as a player sees it
#   jq                      comparing traces
#   openbox                 a window manager with title bars, for the window's place
#   clang-format            the format check before anything is built
#   lintian                 the Debian package's check
#   clang libclang-rt-14-dev  the fuzz targets (libFuzzer)
#   g++-mingw-w64-x86-64 googletest wine64 wine  the core and the seam to the system
#                           cross-built for Windows, its tests run under Wine (the wine
#                           command itself is in wine, which wine64 only recommends)
#   g++-aarch64-linux-gnu qemu-user emscripten nodejs  the game without SDL built for arm64
#                           and WebAssembly, its golden traces compared with x86-64's
#   fluidsynth vorbis-tools sox fonttools  the browser build's tunes rendered to OGG (and
#                           checked for clipping) and its font's subset (timgm6mb-soundfont
#                           and fonts-ipafont-gothic are above)
#   postgresql              a throwaway server (tests/postgres.sh) for the board's store tests
test_packages=(xvfb xauth xdotool x11-utils imagemagick jq openbox clang-format lintian clang libclang-rt-14-dev
               g++-mingw-w64-x86-64 googletest wine64 wine g++-aarch64-linux-gnu qemu-user
               emscripten nodejs fluidsynth vorbis-tools sox fonttools postgresql)

packages=("${run_packages[@]}")
check=false
extra=()
for arg in "$@"; do
  case $arg in
    --all) packages+=("${test_packages[@]}") ;;
    --check) check=true; packages+=("${test_packages[@]}") ;;
    -*) echo "install-deps: unknown option $arg" >&2; exit 2 ;;
    *) extra+=("$arg") ;;
  esac
done
packages+=(${extra[@]+"${extra[@]}"})

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

tell_root() {
  echo "install-deps: missing packages: ${missing[*]}" >&2
  echo "install-deps: as root, run once: $(dirname "$0")/install-deps.sh --all${extra[*]+ ${extra[*]}}" >&2
}
if $check; then
  tell_root
  exit 1
fi
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    tell_root
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
# sudo drops most of the environment, so the variable goes through env on its far side.
# Another apt running at the same time is waited for; apt's progress stays in the log
# unless something goes wrong.
apt=(${sudo[@]+"${sudo[@]}"} env DEBIAN_FRONTEND=noninteractive apt-get -q
     -o DPkg::Lock::Timeout=600)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { "${apt[@]}" update && "${apt[@]}" install -y "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  [ ${#sudo[@]} -eq 0 ] || tell_root
  echo "install-deps: apt-get failed (its output is above)" >&2
  exit 1
fi
