#!/usr/bin/env bash
# Peak memory and time of checking a long replay: records an hour's session (144,000 frames)
# with the mouse moving every frame, then times `--headless --replay` on it.
# Usage: bench/replay_memory.sh [BUILD_DIR] [FRAMES]   (defaults: build, 144000)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
frames=${2:-144000}
game="$build/pekorin"
[ -x "$game" ] || { echo "no game at $game: build it first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A data folder of its own, so that the recording writes nothing into the build.
mkdir "$work/data"
for item in img snd bgm; do ln -s "$build/$item" "$work/data/$item"; done
cp "$build/level.txt" "$build/Rank.txt" "$work/data/"

# The cursor circles over the title screen, a new point every frame.
awk -v frames="$frames" 'BEGIN {
    for (f = 1; f < frames; ++f)
        printf "%d cursor %d %d\n", f, 420 + int(200 * cos(f / 40)), 320 + int(150 * sin(f / 40))
    printf "%d close\n", frames
}' >"$work/hour.script"

"$game" --headless --data-dir "$work/data" --seed 7 --script "$work/hour.script" \
    --record "$work/hour.pkreplay"
size=$(stat -c %s "$work/hour.pkreplay")

/usr/bin/time -f "%e %U %S %M" -o "$work/time" "$game" --headless --replay "$work/hour.pkreplay" \
    --data-dir "$build" >/dev/null
read -r wall user system peak <"$work/time"
echo "replay of $frames frames ($size bytes): $wall s wall, $user s user + $system s system CPU," \
    "$peak KiB peak memory"
