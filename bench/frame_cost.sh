#!/usr/bin/env bash
# Instructions per frame of the hundred-critter match, counted by callgrind (the same
# count whatever else the machine does): unpainted, painted (only where the pictures changed
# since the frame before, as the window paints), painted whole every frame, and a copy of the
# whole 845 × 637 client area in the same run for scale; then, outside valgrind, the
# allocations per unpainted frame.
# Usage: bench/frame_cost.sh [BUILD_DIR|FRAME_COST_EXECUTABLE] [FRAMES]   (build, 300)
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-build}
frames=${2:-300}
exe=$target
[ -d "$target" ] && exe=$target/bench/pekorin_frame_cost
[ -x "$exe" ] || { echo "no $exe: build the pekorin_frame_cost target first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$work/out" "$exe" "$frames" >/dev/null 2>"$work/log"
# Each dump's total instruction count, by the name the program gave it.
declare -A cost
for dump in "$work"/out.*; do
    name=$(sed -n 's/^desc: Trigger: Client Request: //p' "$dump")
    cost[$name]=$(awk '/^summary:/ {print $2}' "$dump")
done
awk -v n="$frames" -v p="${cost[painted]}" -v c="${cost[copy]}" -v u="${cost[unpainted]}" \
    -v w="${cost[painted whole]}" 'BEGIN {
    printf "unpainted hundred-critter frame: %d instructions\n", u / n
    printf "painted hundred-critter frame:   %d instructions\n", p / n
    printf "copy of the 845 x 637 frame:     %d instructions\n", c / n
    printf "painted frame / copy:            %.2f\n", p / c
    printf "painted whole every frame:       %d instructions (%.2f of the copy)\n", w / n, w / c
}'
"$exe" "$frames" | sed -n 's/.*; \(.*allocations a frame unpainted\)/\1/p'
