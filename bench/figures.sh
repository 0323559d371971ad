#!/usr/bin/env bash
# Every figure of the game's performance at a glance, so that a regression shows:
#   the hundred-critter frame in instructions (callgrind), unpainted, painted as the window
#   paints (only what changed since the frame before) and painted whole, next to a
#   copy of the whole frame, and the allocations per frame (frame_cost.sh);
#   the same unpainted frame with the portable extended numbers, given a build configured
#   with -DPEKORIN_SOFT_EXTENDED=ON;
#   the window at 1x playing the 41-second match, with sound and muted: CPU per frame, frame
#   intervals, peak memory, threads, the sound thread's CPU (window_bench.sh).
# Usage: bench/figures.sh [BUILD_DIR] [SOFT_EXTENDED_BUILD_DIR]   (build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
soft=${2:-}

echo "== frames, native ($build)"
bench/frame_cost.sh "$build"
if [ -n "$soft" ]; then
    echo "== frames, portable extended numbers ($soft)"
    bench/frame_cost.sh "$soft" | grep -v allocations
fi
echo "== window at 1x, with sound"
BENCH_SOUND=1 bench/window_bench.sh "$build/pekorin" 1
echo "== window at 1x, muted"
bench/window_bench.sh "$build/pekorin" 1
echo "== machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
