#!/usr/bin/env bash
# Verifications per second per core: the board's worker (pekorin-board --verify-worker, a
# process per replay as the board runs it) playing the 41-second hundred-critter match of
# bench/hundred-41s.pkreplay again and again on one core, and the instructions one check
# costs under callgrind where valgrind is installed (the machine may be noisy; the count is
# not). The 41-second match clears nothing, so every check plays all 1640 frames.
# Then the same through a board: pekorin-board with one worker on one core, RUNS copies of the
# replay submitted (each under another game line, so that none is the same bytes) and the
# time until the last verdict, with curl.
# Usage: bench/board_verify.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-50}
board=$build/pekorin-board
replay=bench/hundred-41s.pkreplay
[ -x "$board" ] || { echo "no $board: build the pekorin-board target" >&2; exit 1; }

# One core, so that the figure is per core whatever the machine has.
start=$(date +%s.%N)
for _ in $(seq "$runs"); do
  taskset -c 0 "$board" --verify-worker <"$replay" >/dev/null
done
end=$(date +%s.%N)
awk -v n="$runs" -v s="$start" -v e="$end" \
  'BEGIN { t = e - s; printf "%d checks of a 41-second match in %.2f s on one core: %.1f checks/s per core (%.1f ms each)\n", n, t, n / t, 1000 * t / n }'

if command -v curl >/dev/null; then
  folder=$(mktemp -d)
  taskset -c 0 "$board" --folder "$folder" --listen 127.0.0.1:0 --workers 1 >"$folder/out" &
  pid=$!
  trap 'kill $pid 2>/dev/null; rm -rf "$folder"' EXIT
  until grep -q listening "$folder/out" 2>/dev/null; do sleep 0.05; done
  url=$(sed -E 's/.*(http:[^ ]*).*/\1/' "$folder/out")
  start=$(date +%s.%N)
  for k in $(seq "$runs"); do
    sed "s/^game .*/game 1.0.$k/" "$replay" |
      curl -s -o /dev/null -X POST --data-binary @- -H "X-Pekorin-Name: bench" \
        -H "X-Pekorin-Key: bench-key-0123456789" "${url}api/submissions"
  done
  until curl -s "${url}api/submissions/$runs" | grep -q '"status":"rejected"'; do sleep 0.01; done
  end=$(date +%s.%N)
  awk -v n="$runs" -v s="$start" -v e="$end" \
    'BEGIN { t = e - s; printf "%d checks through a board with one worker on one core in %.2f s: %.1f checks/s\n", n, t, n / t }'
fi

if command -v valgrind >/dev/null; then
  out=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$board" --verify-worker <"$replay" \
    >/dev/null 2>"$out" || true
  grep -o 'Collected : [0-9]*' "$out" | awk '{ printf "one check: %\047d instructions (callgrind)\n", $3 }'
  rm -f "$out"
fi
