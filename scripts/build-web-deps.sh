#!/usr/bin/env bash
# Builds the libraries the browser build links (zlib, libpng, FreeType, HarfBuzz, SDL2,
# SDL2_mixer, SDL2_ttf) for WebAssembly with Debian's emscripten, from Debian's own source
# packages and with no patch to them: static archives, no threads, only what the page uses
# (WAV effects and OGG tunes through SDL2_mixer's own Vorbis decoder). Debian's emscripten
# has no SDL2 port, and its ports would download from the internet.
# The sources come through a private apt source list and lists folder, so the machine's apt
# configuration is never touched. The result is cached in a folder keyed by the source
# versions and this recipe; a second run only prints that folder.
#
# SDL2's CMake configure probes the compiler some three hundred times, each a full link:
# nearly three minutes. Its answers are kept in cmake/web/sdl2-configure-answers.cmake and
# handed to the configure with -C, which then takes seconds and builds the same library.
# Without that file (or with PEKORIN_WEB_DEPS_PROBE=1) the probes run and the file is
# written anew.
#
#   scripts/build-web-deps.sh          prints the folder to use as PEKORIN_WEB_DEPS
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

cache=${PEKORIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pekorin}
sources=(zlib libpng1.6 freetype harfbuzz libsdl2 libsdl2-mixer libsdl2-ttf)
jobs=${PEKORIN_WEB_DEPS_JOBS:-$(nproc)}
answers=$root/cmake/web/sdl2-configure-answers.cmake

say() { echo "build-web-deps [$(date +%H:%M:%S)]: $*" >&2; }

mkdir -p "$cache"
exec 9>"$cache/web-deps.lock"
flock 9

scripts/install-deps.sh emscripten nodejs dpkg-dev cmake >&2
# Debian's emscripten looks for its JavaScript modules where Debian puts them, which a
# Node.js of another origin does not.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# A deb-src copy of the machine's Debian stanza, in a folder of our own (the same one the
# Windows libraries' script uses).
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

if [ -z "$(ls -A "$apt_root/lists" 2>/dev/null | grep -v -e partial -e lock)" ]; then
  say "reading Debian's source index"
  apt-get "${apt_opts[@]}" update >&2
fi
key="emscripten=$(emcc --version 2>/dev/null | head -n 1);"
for s in "${sources[@]}"; do
  v=$(version_of "$s")
  [ -n "$v" ] || { say "no source package $s in $apt_root"; exit 1; }
  key+="$s=$v;"
done
# The recipe below is part of the key: changing it builds anew. The answers are not: they
# change how long the build takes, not what it makes.
key+="recipe=$(sha256sum "$0" | cut -c1-12)"
hash=$(printf '%s' "$key" | sha256sum | cut -c1-16)
prefix=$cache/web-deps/$hash
if [ -f "$prefix/.complete" ] && [ -z "${PEKORIN_WEB_DEPS_PROBE:-}" ]; then
  echo "$prefix"
  exit 0
fi

work=$cache/web-deps-work/$hash
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/lib/pkgconfig" "$prefix/include"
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

export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
# -fexceptions as the game: nothing here throws, but the objects must link with the game's.
flags="-O2"

cmake_build() { # $1 source folder, rest: cmake options
  local dir=$1; shift
  emcmake cmake -S "$dir" -B "$dir/build-web" -G "Unix Makefiles" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS_RELEASE="$flags" -DCMAKE_CXX_FLAGS_RELEASE="$flags" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" \
        >"$dir/configure.log" 2>&1 || { tail -n 40 "$dir/configure.log" >&2; exit 1; }
  cmake --build "$dir/build-web" -j"$jobs" >"$dir/build.log" 2>&1 ||
    { tail -n 40 "$dir/build.log" >&2; exit 1; }
  cmake --install "$dir/build-web" >"$dir/install.log" 2>&1 ||
    { tail -n 20 "$dir/install.log" >&2; exit 1; }
}

pc() { # $1 name, $2 version, $3 requires, $4 libs, $5 cflags
  cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $1
Description: $1 built for WebAssembly by build-web-deps.sh
Version: $2
Requires: $3
Libs: -L\${libdir} $4
Cflags: $5
PC
}

# zlib: its CMakeLists names a Windows resource file that the repacked source lacks; its own
# configure script makes the static library alone.
unpack zlib
(cd "$src" && CFLAGS="$flags" emconfigure ./configure --static --prefix="$prefix" >configure.log 2>&1 &&
   emmake make -j"$jobs" libz.a >build.log 2>&1 && emmake make install >install.log 2>&1) ||
  { tail -n 40 "$src"/*.log >&2; exit 1; }
say "zlib done"

unpack libpng1.6
cmake_build "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
            -DPNG_BUILD_ZLIB=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" \
            -DZLIB_INCLUDE_DIR="$prefix/include" -DM_LIBRARY=
say "libpng done"

# FreeType with zlib only: the game draws plain outlines from one TrueType font. Its smooth
# rasterizer flattens the outlines' curves one way on x86-64 and arm64 (forward differences,
# BEZIER_USE_DDA in ftgrays.c) and another on every other CPU (halving), and the two give
# some edge pixels of the text one step more or less coverage. With SSE2 (which emscripten
# turns into WebAssembly's SIMD) it takes the x86-64 way: the same pixels as on Linux.
unpack freetype
cmake_build "$src" -DCMAKE_C_FLAGS="-msimd128 -msse2" \
            -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
            -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
            -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
say "freetype done"

# HarfBuzz on FreeType alone: SDL2_ttf measures and places text with it on Linux, and the
# game's label widths (part of every trace) must come out the same in the page.
unpack harfbuzz
cmake_build "$src" -DBUILD_SHARED_LIBS=OFF -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF \
            -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GRAPHITE2=OFF \
            -DHB_BUILD_UTILS=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_TESTS=OFF \
            -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
            -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
pc harfbuzz "$(version_of harfbuzz | sed "s/+.*//")" freetype2 -lharfbuzz "-I\${includedir}/harfbuzz"
say "harfbuzz done"

# SDL2 with its own emscripten back end; threads off, as the page has no workers.
unpack libsdl2
sdl_options=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_THREADS=OFF
             -DSDL_PTHREADS=OFF)
if [ -f "$answers" ] && [ -z "${PEKORIN_WEB_DEPS_PROBE:-}" ]; then
  cmake_build "$src" -C "$answers" "${sdl_options[@]}"
else
  say "probing SDL2's configure (about three minutes); its answers go to $answers"
  cmake_build "$src" "${sdl_options[@]}"
  {
    echo "# SDL2's configure answers for Debian's emscripten, from one full configure of"
    echo "# scripts/build-web-deps.sh (PEKORIN_WEB_DEPS_PROBE=1 writes them anew)."
    grep -E '^(HAVE_|LIBC_|COMPILER_|CMAKE_HAVE_|HAS_)[A-Za-z0-9_]*:INTERNAL=' \
        "$src/build-web/CMakeCache.txt" | sort |
      sed -E 's/^([^:]*):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/'
  } >"$answers"
fi
say "SDL2 done"

# WAV effects and OGG tunes, the latter through SDL2_mixer's bundled stb_vorbis.
unpack libsdl2-mixer
cmake_build "$src" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
            -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
            -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_MIDI=OFF \
            -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_DEPS_SHARED=OFF
pc SDL2_mixer "$(version_of libsdl2-mixer | sed "s/+.*//")" sdl2 -lSDL2_mixer "-I\${includedir}/SDL2"
say "SDL2_mixer done"

unpack libsdl2-ttf
cmake_build "$src" -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
            -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_FREETYPE=ON
pc SDL2_ttf "$(version_of libsdl2-ttf | sed "s/+.*//")" "sdl2 harfbuzz freetype2" -lSDL2_ttf \
   "-I\${includedir}/SDL2"
say "SDL2_ttf done"

rm -rf "$work"
touch "$prefix/.complete"
say "all done"
echo "$prefix"
