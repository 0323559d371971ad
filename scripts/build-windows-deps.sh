#!/usr/bin/env bash
# Builds the libraries the Windows release links (zlib, libpng, FreeType, HarfBuzz, SDL2,
# SDL2_mixer, SDL2_ttf) for MinGW-w64 from Debian's own source packages, statically, with only
# what the game uses: WAV and native Windows MIDI in SDL2_mixer, no network, no codecs.
# Debian ships these for Linux only. The sources come through a private apt source list and
# lists folder, so the machine's apt configuration is never touched. The result is cached
# in a folder keyed by the source versions; a second run only prints that folder.
#
#   scripts/build-windows-deps.sh          prints the folder to use as PEKORIN_WINDOWS_DEPS
set -euo pipefail
cd "$(dirname "$0")/.."

cache=${PEKORIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pekorin}
triplet=x86_64-w64-mingw32
# inih is not among them: Debian's registry here serves its binary package but not its
# source (the pool answers 404), so the Windows build reads settings.ini without it.
sources=(zlib libpng1.6 freetype harfbuzz libsdl2 libsdl2-mixer libsdl2-ttf)
jobs=$(nproc)

say() { echo "build-windows-deps [$(date +%H:%M:%S)]: $*" >&2; }

# Two runs at once (two ./test in two clones) share the cache: the second waits for the
# first instead of removing the folder the first is building into.
mkdir -p "$cache"
exec 9>"$cache/windows-deps.lock"
flock 9

scripts/install-deps.sh g++-mingw-w64-x86-64 dpkg-dev cmake >&2

# A deb-src copy of the machine's Debian stanza, in a folder of our own.
apt_root=$cache/debian-src
mkdir -p "$apt_root/sources.list.d" "$apt_root/lists/partial" "$apt_root/archives/partial"
system_sources=/etc/apt/sources.list.d/debian.sources
if [ -f "$system_sources" ]; then
  awk 'BEGIN { RS = ""; ORS = "\n\n" } NR == 1 { sub(/Types: deb/, "Types: deb-src"); print }' \
      "$system_sources" >"$apt_root/sources.list.d/debian-src.sources"
else
  echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt_root/sources.list.d/debian-src.list"
fi
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_root/sources.list.d"
          -o "Dir::State::Lists=$apt_root/lists" -o "Dir::Cache::archives=$apt_root/archives"
          -o APT::Sandbox::User=root -q)

version_of() { # the candidate source version, from the private lists
  apt-cache "${apt_opts[@]}" showsrc "$1" 2>/dev/null |
    awk '/^Version:/ { print $2 }' | sort -V | tail -n 1
}

if [ -z "$(ls -A "$apt_root/lists" 2>/dev/null | grep -v partial)" ]; then
  say "reading Debian's source index"
  apt-get "${apt_opts[@]}" update >&2
fi
key=""
for s in "${sources[@]}"; do
  v=$(version_of "$s")
  [ -n "$v" ] || { say "no source package $s in $apt_root"; exit 1; }
  key+="$s=$v;"
done
# The recipe below is part of the key: changing it builds anew.
key+="recipe=$(sha256sum "$0" | cut -c1-12)"
hash=$(printf '%s' "$key" | sha256sum | cut -c1-16)
prefix=$cache/windows-deps/$hash
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$cache/windows-deps-work/$hash
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
say "building into $prefix"

unpack() { # $1 source package; sets $src to its unpacked folder
  local before
  before=$(find "$work" -maxdepth 1 -mindepth 1 -type d | sort)
  (cd "$work" && apt-get "${apt_opts[@]}" source --download-only "$1" >/dev/null)
  local dsc
  dsc=$(cd "$work" && ls -t ./*.dsc | head -n 1)
  (cd "$work" && dpkg-source --no-check --skip-patches -x "$dsc" >/dev/null 2>&1 ||
     dpkg-source --no-check -x "$dsc" >/dev/null)
  src=$(comm -13 <(echo "$before") <(find "$work" -maxdepth 1 -mindepth 1 -type d | sort) | head -n 1)
  [ -d "$src" ] || { say "could not unpack $1"; exit 1; }
  say "unpacked $1 in $src"
}

cmake_build() { # $1 source folder, $2 target (all), rest: cmake options
  local dir=$1 target=$2; shift 2
  cmake -S "$dir" -B "$dir/build-mingw" -G "Unix Makefiles" \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64.cmake" \
        -DPEKORIN_WINDOWS_DEPS="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$dir/configure.log" 2>&1 ||
    { tail -n 40 "$dir/configure.log" >&2; exit 1; }
  cmake --build "$dir/build-mingw" --target "$target" -j"$jobs" >"$dir/build.log" 2>&1 ||
    { tail -n 40 "$dir/build.log" >&2; exit 1; }
}

export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"

static_pc() { # $1 name, $2 version, $3 requires, $4 libs: their CMake installs a .pc only when shared
  cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $1
Description: $1 built for MinGW-w64 by build-windows-deps.sh
Version: $2
Requires: $3
Libs: -L\${libdir} $4
Cflags: -I\${includedir} -I\${includedir}/SDL2
PC
}

# zlib: Debian's repacked source lacks the Windows resource file its shared library wants,
# so only the static library is built and installed by hand.
unpack zlib
cmake_build "$src" zlibstatic
cp "$src/build-mingw/libzlibstatic.a" "$prefix/lib/libz.a"
cp "$src/zlib.h" "$src/build-mingw/zconf.h" "$prefix/include/"
zversion=$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$src/zlib.h")
cat >"$prefix/lib/pkgconfig/zlib.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: zlib
Description: zlib compression library
Version: $zversion
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
PC
say "zlib $zversion done"

cmake_install() { cmake --install "$1/build-mingw" >"$1/install.log" 2>&1 || { tail -n 20 "$1/install.log" >&2; exit 1; }; }

unpack libpng1.6
cmake_build "$src" all -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
            -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
cmake_install "$src"
say "libpng done"

# FreeType with zlib only: the game draws plain outlines from one TrueType font.
unpack freetype
cmake_build "$src" all -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
            -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
            -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
cmake_install "$src"
say "freetype done"

# HarfBuzz on FreeType alone: Debian's SDL2_ttf measures and places text with it, and the
# game's label widths (part of every trace) must come out the same on Windows.
unpack harfbuzz
cmake_build "$src" all -DBUILD_SHARED_LIBS=OFF -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF \
            -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GRAPHITE2=OFF -DHB_HAVE_CORETEXT=OFF \
            -DHB_HAVE_UNISCRIBE=OFF -DHB_HAVE_GDI=OFF -DHB_HAVE_DIRECTWRITE=OFF \
            -DHB_BUILD_UTILS=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_TESTS=OFF \
            -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
            -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
cmake_install "$src"
static_pc harfbuzz "$(version_of harfbuzz | sed "s/+.*//")" freetype2 -lharfbuzz
sed -i 's|^Cflags: .*|Cflags: -I${includedir}/harfbuzz|' "$prefix/lib/pkgconfig/harfbuzz.pc"
say "harfbuzz done"

unpack libsdl2
cmake_build "$src" all -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
cmake_install "$src"
say "SDL2 done"

# WAV effects and the MIDI tune through Windows' own synthesizer: nothing else is played.
unpack libsdl2-mixer
cmake_build "$src" all -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
            -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
            -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF \
            -DSDL2MIXER_WAVE=ON -DSDL2MIXER_MIDI=ON -DSDL2MIXER_MIDI_NATIVE=ON \
            -DSDL2MIXER_MIDI_TIMIDITY=OFF -DSDL2MIXER_MIDI_FLUIDSYNTH=OFF
cmake_install "$src"
static_pc SDL2_mixer "$(version_of libsdl2-mixer | sed "s/+.*//")" sdl2 "-lSDL2_mixer -lwinmm"
say "SDL2_mixer done"

unpack libsdl2-ttf
cmake_build "$src" all -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
            -DSDL2TTF_SAMPLES=OFF
cmake_install "$src"
static_pc SDL2_ttf "$(version_of libsdl2-ttf | sed "s/+.*//")" "sdl2 harfbuzz freetype2" -lSDL2_ttf
say "SDL2_ttf done"

rm -rf "$work"
touch "$prefix/.complete"
say "all done"
echo "$prefix"
