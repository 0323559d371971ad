#!/usr/bin/env bash
# The same game on other CPUs and systems: builds the game without SDL for arm64 (run under
# qemu-user) and for WebAssembly (run under Node.js), plays every golden session with each and
# with the x86-64 Linux build, and requires the same trace byte for byte; then proves two
# replays with each (one of them a record) and requires the same proof lines and traces.
#   tests/cross_proof.sh NATIVE_PEKORIN_HEADLESS WORK_DIR [NATIVE_PEKORIN WINDOWS_ZIP]
# Windows: given the Linux build of the whole game and the Windows release's zip (cpack -G ZIP
# in the Windows build), the zip is unpacked into a folder named in Japanese with a space, and
# its pekorin.exe --headless plays every session there under Wine, its scores beside it,
# against the Linux game's pekorin --headless: the same traces, proof lines and Rank.txt
# bytes, each session starting from the scores the other build wrote in the session before.
# Without them, the game's core alone is cross-built for Windows and checked as the other
# CPUs are. WORK_DIR keeps the cross builds between runs, and the unpacked release in
# WORK_DIR/windows-release. Needs g++-aarch64-linux-gnu, qemu-user, emscripten, nodejs,
# g++-mingw-w64-x86-64 and wine64.
set -euo pipefail

if [ $# -ne 2 ] && [ $# -ne 4 ]; then
  echo "usage: $0 NATIVE_PEKORIN_HEADLESS WORK_DIR [NATIVE_PEKORIN WINDOWS_ZIP]" >&2
  exit 2
fi
native=$(realpath "$1")
work=$(mkdir -p "$2" && realpath "$2")
native_game=${3:+$(realpath "$3")}
zip=${4:+$(realpath "$4")}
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
        -DPEKORIN_TESTS=ON >/dev/null
cmake --build "$work/wasm" -j"$jobs" --target pekorin-headless pekorin_os_tests >/dev/null
wasm=(node --no-experimental-fetch "$work/wasm/pekorin-headless.js")
# The seam's file tests in the file system of a web page (the game's page keeps the player's
# files there between its writes to IndexedDB), which has no hard links: saves, a new name
# never taken over another (a damaged Rank.txt's backup), leftovers. The one that needs
# threads is left out: a page has none.
node --no-experimental-fetch "$work/wasm/pekorin_os_tests.js" \
     --gtest_filter='Folder.*:-Folder.ASaveGoesThroughWhileGamesStartingBesideItRemoveLeftovers' \
     >"$work/wasm-os-tests.log" 2>&1 ||
  { cat "$work/wasm-os-tests.log" >&2; echo "the seam's file tests fail in a page's file system" >&2; exit 1; }
echo "the seam's file tests: $(grep -c '^\[       OK' "$work/wasm-os-tests.log") passed in a web page's file system"

# Windows: run under Wine.
# shellcheck source=wine.sh
source "$root/tests/wine.sh"

# Each build checked against the one of the same program on x86-64 Linux.
builds=(native arm64 wasm)
declare -A reference=([arm64]=native [wasm]=native)
if [ -n "$zip" ]; then
  # The Windows release as a player gets it.
  rm -rf "$work/windows-release"
  mkdir -p "$work/windows-release"
  (cd "$work/windows-release" && cmake -E tar xf "$zip")
  release=$(ls -d "$work"/windows-release/pekorin-*-windows-x64)
  echo "$(basename "$zip"): $(stat -c %s "$zip") bytes"
  builds+=(game wingame)
  reference[wingame]=game
else
  # The core alone, with Debian's MinGW-w64.
  cmake -S "$root" -B "$work/windows" --toolchain "$root/cmake/toolchains/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DPEKORIN_SDL=OFF -DPEKORIN_TESTS=OFF >/dev/null
  cmake --build "$work/windows" -j"$jobs" --target pekorin-headless >/dev/null
  windows=("${wine[@]}" "$work/windows/pekorin-headless.exe")
  builds+=(windows)
  reference[windows]=native
fi

runs=$(mktemp -d)
trap 'chmod -R u+w "$runs"; rm -rf "$runs"' EXIT
failures=0

# A fresh copy of the shipped data for every run: a run may write its scores. The Windows
# release gets a fresh copy of its whole folder, which it finds its data and keeps its scores
# in by itself. fresh RUN BUILD [RANK]: RANK, when given, takes the shipped scores' place.
fresh() {
  local dir=$runs/$1
  [ "$2" != wingame ] || dir="$runs/ペコリン $1"
  rm -rf "$dir"
  mkdir -p "$dir"
  if [ "$2" = wingame ]; then cp -r "$release/." "$dir/"; else cp -r "$root/assets/." "$dir/"; fi
  [ -z "${3:-}" ] || cp "$3" "$dir/Rank.txt"
  echo "$dir/"
}

# Runs a build by name on the data folder made by fresh: play BUILD DATA ARGUMENTS…
play() {
  local build=$1 data=$2
  shift 2
  case $build in
    native) "$native" --data-dir "$data" "$@" ;;
    arm64) "${arm64[@]}" --data-dir "$data" "$@" ;;
    wasm) "${wasm[@]}" --data-dir "$data" "$@" ;;
    windows) "${windows[@]}" --data-dir "$data" "$@" ;;
    game) "$native_game" --headless --data-dir "$data" "$@" ;;
    wingame) "${wine[@]}" "$data/pekorin.exe" --headless "$@" ;;
  esac
}

# The scores each build of the game left after the session before: the other build starts
# from them, so each reads what the other wrote.
declare -A left=()
partner() { [ "$1" = game ] && echo wingame || echo game; }

for script in "$root"/tests/golden/*.script; do
  name=$(basename "$script" .script)
  seed=$(sed -n 's/^# seed: \([0-9][0-9]*\)$/\1/p' "$script")
  # What each wrote in the session before, taken before either plays this one.
  declare -A before=([game]=${left[game]:-} [wingame]=${left[wingame]:-})
  for build in "${builds[@]}"; do
    start=""
    case $build in game | wingame) start=${before[$(partner "$build")]} ;; esac
    data=$(fresh "$name-$build" "$build" "$start")
    # Every line ends with the hash of the whole game, so that what the trace does not show
    # must agree too.
    if ! play "$build" "$data" --lang ja --seed "$seed" --script "$script" --state-hash \
         --trace "$runs/$name.$build.jsonl" 2>"$runs/$name.$build.err"; then
      echo "$name: the $build build failed: $(cat "$runs/$name.$build.err")" >&2
      failures=$((failures + 1))
    fi
    case $build in
      game | wingame)
        cp "$data/Rank.txt" "$runs/$name.$build.Rank.txt"
        left[$build]=$runs/$name.$build.Rank.txt
        ;;
    esac
  done
  for build in "${builds[@]}"; do
    ref=${reference[$build]:-}
    [ -n "$ref" ] || continue
    if cmp -s "$runs/$name.$ref.jsonl" "$runs/$name.$build.jsonl"; then
      echo "$name: $build trace and state hashes the same as $ref on x86-64 Linux ($(wc -l < "$runs/$name.$ref.jsonl") frames)"
    else
      echo "$name: the $build trace differs from $ref's on x86-64 Linux:" >&2
      cmp "$runs/$name.$ref.jsonl" "$runs/$name.$build.jsonl" >&2 || true
      failures=$((failures + 1))
    fi
  done
  if [ -n "$zip" ]; then
    if cmp -s "$runs/$name.game.Rank.txt" "$runs/$name.wingame.Rank.txt"; then
      echo "$name: Rank.txt the same byte for byte from Windows and Linux"
    else
      echo "$name: Windows wrote another Rank.txt than Linux:" >&2
      cmp "$runs/$name.game.Rank.txt" "$runs/$name.wingame.Rank.txt" >&2 || true
      failures=$((failures + 1))
    fi
  fi
done

# Replays proved: the benchmark's (it clears no match, so it has no proof line and its trace
# is what is compared) and a record recorded here by the x86-64 build from a golden session,
# whose proof line names the score, the frame and the files it started from. Proof lines are
# one per record set.
record_script=$root/tests/golden/hundred_record.script
record_seed=$(sed -n 's/^# seed: \([0-9][0-9]*\)$/\1/p' "$record_script")
"$native" --data-dir "$(fresh recording native)" --seed "$record_seed" --script "$record_script" \
  --record "$runs/hundred_record.pkreplay" 2>/dev/null ||
  { echo "the record could not be recorded" >&2; exit 1; }
for replay in "$root/bench/hundred-41s.pkreplay" "$runs/hundred_record.pkreplay"; do
  name=$(basename "$replay" .pkreplay)
  for build in "${builds[@]}"; do
    data=$(fresh "replay-$name-$build" "$build")
    play "$build" "$data" --lang ja --replay "$replay" --state-hash \
        --trace "$runs/replay.$name.$build.jsonl" \
        >"$runs/proof.$name.$build" 2>&1 || {
      echo "the $build build could not prove $replay: $(cat "$runs/proof.$name.$build")" >&2
      failures=$((failures + 1))
    }
    # A Windows console program ends its lines with CR LF, as it should there; the words
    # are what must agree.
    case $build in windows | wingame) sed -i 's/\r$//' "$runs/proof.$name.$build" ;; esac
  done
  for build in "${builds[@]}"; do
    ref=${reference[$build]:-}
    [ -n "$ref" ] || continue
    if cmp -s "$runs/proof.$name.$ref" "$runs/proof.$name.$build" &&
       cmp -s "$runs/replay.$name.$ref.jsonl" "$runs/replay.$name.$build.jsonl"; then
      echo "$name.pkreplay: $build proves the same ($(wc -l < "$runs/proof.$name.$build") proof lines, $(wc -l < "$runs/replay.$name.$build.jsonl") frames)"
    else
      echo "$name.pkreplay: $build proves otherwise:" >&2
      diff "$runs/proof.$name.$ref" "$runs/proof.$name.$build" >&2 || true
      cmp "$runs/replay.$name.$ref.jsonl" "$runs/replay.$name.$build.jsonl" >&2 || true
      failures=$((failures + 1))
    fi
  done
done
# The release run from a folder it cannot write, as from a read-only share or a folder of an
# administrator's: it must keep its scores in the player's application data instead, starting
# from the shipped ones, and leave its own folder as it was. Root writes anywhere, so as root
# the game runs without the capability that lets it.
if [ -n "$zip" ]; then
  readonly_dir="$runs/ペコリン 読み取り専用"
  mkdir -p "$readonly_dir"
  cp -r "$release/." "$readonly_dir/"
  chmod -R a-w "$readonly_dir"
  as_player=()
  [ "$(id -u)" != 0 ] || as_player=(setpriv --bounding-set=-dac_override --inh-caps=-dac_override)
  appdata_name=$("${wine[@]}" cmd /c echo %APPDATA% | tr -d '\r')
  appdata=$("${winepath[@]}" -u "$appdata_name" | tr -d '\r')
  [ -d "$appdata" ] || { echo "Wine's application data folder $appdata_name is not at $appdata" >&2; exit 1; }
  # The prefix is a cache of ours: scores of an earlier run would be the start instead.
  rm -rf "$appdata/pekorin"
  script=$root/tests/golden/solo_record.script
  seed=$(sed -n 's/^# seed: \([0-9][0-9]*\)$/\1/p' "$script")
  linux_data=$(fresh readonly-game game)
  play game "$linux_data" --lang ja --seed "$seed" --script "$script" 2>"$runs/readonly.game.err" ||
    { echo "the Linux game failed: $(cat "$runs/readonly.game.err")" >&2; exit 1; }
  # Wine's server makes the files its programs ask for: the one the runs above started (as
  # full root) must be gone, so that the game's own starts with the game's rights.
  "${wineserver[@]}" -w
  if ! "${as_player[@]}" "${wine[@]}" "$readonly_dir/pekorin.exe" --headless --lang ja --seed "$seed" \
       --script "$script" 2>"$runs/readonly.wingame.err"; then
    echo "the Windows release in a read-only folder failed: $(cat "$runs/readonly.wingame.err")" >&2
    failures=$((failures + 1))
  elif ! cmp -s "$linux_data/Rank.txt" "$appdata/pekorin/Rank.txt"; then
    echo "in a read-only folder the Windows release kept other scores in $appdata_name\\pekorin than Linux's:" >&2
    cmp "$linux_data/Rank.txt" "$appdata/pekorin/Rank.txt" >&2 || true
    failures=$((failures + 1))
  elif ! diff -r "$release" "$readonly_dir" >&2; then
    echo "the Windows release changed its read-only folder" >&2
    failures=$((failures + 1))
  else
    echo "read-only folder: the Windows release kept its scores in $appdata_name\\pekorin, byte for byte Linux's"
  fi
  # Its usage sends the player there too, and to no folder of Linux's.
  usage=$("${wine[@]}" "$release/pekorin.exe" --help | tr -d '\r')
  if ! grep -qF '%APPDATA%\pekorin' <<<"$usage" || grep -qE 'XDG_|~/' <<<"$usage"; then
    echo "the Windows release's --help names other folders than %APPDATA%\\pekorin:" >&2
    grep -E 'APPDATA|XDG_|~/|pekorin/' <<<"$usage" >&2 || true
    failures=$((failures + 1))
  fi
  rm -rf "$appdata/pekorin"
  chmod -R u+w "$readonly_dir"
fi
[ "$failures" -eq 0 ] || { echo "$failures differences between the CPUs" >&2; exit 1; }
