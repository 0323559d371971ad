#!/usr/bin/env bash
# The same game on other CPUs and systems: builds the game without SDL for arm64 (run under
# qemu-user), for WebAssembly (run under Node.js) and for Windows (run under Wine), plays every
# golden session with each and with the x86-64 Linux build, and requires the same trace byte
# for byte; then proves the benchmark's replay with each and requires the same lines.
#   tests/cross_proof.sh NATIVE_PEKORIN_HEADLESS WORK_DIR
# WORK_DIR keeps the two cross builds between runs. Needs g++-aarch64-linux-gnu, qemu-user,
# emscripten, nodejs, g++-mingw-w64-x86-64 and wine64.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 NATIVE_PEKORIN_HEADLESS WORK_DIR" >&2
  exit 2
fi
native=$(realpath "$1")
work=$(mkdir -p "$2" && realpath "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${PEKORIN_CROSS_JOBS:-2}

# arm64: Debian's cross compiler; qemu finds the arm64 C and C++ libraries under -L.
cmake -S "$root" -B "$work/arm64" -DCMAKE_BUILD_TYPE=Release -DPEKORIN_SDL=OFF -DPEKORIN_TESTS=OFF \
      -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64 \
      -DCMAKE_CXX_COMPILER=aarch64-linux-gnu-g++ >/dev/null
cmake --build "$work/arm64" -j"$jobs" --target pekorin-headless >/dev/null
arm64=(qemu-aarch64 -L /usr/aarch64-linux-gnu "$work/arm64/pekorin-headless")

# WebAssembly: Debian's emscripten. Its optimiser looks for its JavaScript modules where
# Debian puts them, which a Node.js of another origin does not; the program reads and writes
# the real files (NODERAWFS) and must not take a file path for a URL to fetch.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S "$root" -B "$work/wasm" -DCMAKE_BUILD_TYPE=Release -DPEKORIN_SDL=OFF \
        -DPEKORIN_TESTS=OFF >/dev/null
cmake --build "$work/wasm" -j"$jobs" --target pekorin-headless >/dev/null
wasm=(node --no-experimental-fetch "$work/wasm/pekorin-headless.js")

# Windows: Debian's MinGW-w64, run under Wine. Wine's Windows folder is a cache of ours (the
# one ./test makes for the seam's tests), never the player's ~/.wine; without a locale Wine
# cannot spell a file name outside ASCII, so it gets the one every Debian has.
cmake -S "$root" -B "$work/windows" --toolchain "$root/cmake/toolchains/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DPEKORIN_SDL=OFF -DPEKORIN_TESTS=OFF >/dev/null
cmake --build "$work/windows" -j"$jobs" --target pekorin-headless >/dev/null
wine_prefix=${PEKORIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pekorin}/wine
mkdir -p "$(dirname "$wine_prefix")"
windows=(env LC_ALL=C.UTF-8 WINEPREFIX="$wine_prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
         wine "$work/windows/pekorin-headless.exe")

runs=$(mktemp -d)
trap 'rm -rf "$runs"' EXIT
failures=0

# A fresh copy of the shipped data for every run: a run may write its scores.
fresh() {
  local dir=$runs/$1
  rm -rf "$dir"
  mkdir -p "$dir"
  cp -r "$root/assets/." "$dir/"
  echo "$dir/"
}

# Runs a build by name: play BUILD ARGUMENTS…
play() {
  local build=$1
  shift
  case $build in
    native) "$native" "$@" ;;
    arm64) "${arm64[@]}" "$@" ;;
    wasm) "${wasm[@]}" "$@" ;;
    windows) "${windows[@]}" "$@" ;;
  esac
}

for script in "$root"/tests/golden/*.script; do
  name=$(basename "$script" .script)
  seed=$(sed -n 's/^# seed: \([0-9][0-9]*\)$/\1/p' "$script")
  for build in native arm64 wasm windows; do
    data=$(fresh "$name-$build")
    if ! play "$build" --lang ja --seed "$seed" --data-dir "$data" --script "$script" \
         --trace "$runs/$name.$build.jsonl" 2>"$runs/$name.$build.err"; then
      echo "$name: the $build build failed: $(cat "$runs/$name.$build.err")" >&2
      failures=$((failures + 1))
    fi
  done
  for build in arm64 wasm windows; do
    if cmp -s "$runs/$name.native.jsonl" "$runs/$name.$build.jsonl"; then
      echo "$name: $build trace the same as x86-64 ($(wc -l < "$runs/$name.native.jsonl") frames)"
    else
      echo "$name: the $build trace differs from x86-64's:" >&2
      cmp "$runs/$name.native.jsonl" "$runs/$name.$build.jsonl" >&2 || true
      failures=$((failures + 1))
    fi
  done
done

# The benchmark's replay: its proof lines (one per cleared match, none when it clears none)
# and its trace.
replay=$root/bench/hundred-41s.pkreplay
for build in native arm64 wasm windows; do
  data=$(fresh "replay-$build")
  play "$build" --lang ja --data-dir "$data" --replay "$replay" --trace "$runs/replay.$build.jsonl" \
      >"$runs/proof.$build" 2>&1 || {
    echo "the $build build could not prove $replay: $(cat "$runs/proof.$build")" >&2
    failures=$((failures + 1))
  }
  # A Windows console program ends its lines with CR LF, as it should there; the words
  # are what must agree.
  [ "$build" != windows ] || sed -i 's/\r$//' "$runs/proof.$build"
done
for build in arm64 wasm windows; do
  if cmp -s "$runs/proof.native" "$runs/proof.$build" &&
     cmp -s "$runs/replay.native.jsonl" "$runs/replay.$build.jsonl"; then
    echo "$(basename "$replay"): $build proves the same ($(wc -l < "$runs/proof.$build") proof lines, $(wc -l < "$runs/replay.$build.jsonl") frames)"
  else
    echo "$(basename "$replay"): $build proves otherwise:" >&2
    diff "$runs/proof.native" "$runs/proof.$build" >&2 || true
    cmp "$runs/replay.native.jsonl" "$runs/replay.$build.jsonl" >&2 || true
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || { echo "$failures differences between the CPUs" >&2; exit 1; }
