#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for a bounded time, starting from its seeds. Prints one line a target.
# A finding ends the run with status 1; its input is copied into fuzz/corpus/TARGET/, where
# every later run replays it first: commit it with the fix.
# Usage: fuzz/run.sh [SECONDS_PER_TARGET]   (default 60, or $PEKORIN_FUZZ_SECONDS)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${PEKORIN_FUZZ_SECONDS:-60}}
build=build-fuzz

mkdir -p "$build"
if ! CC=clang CXX=clang++ cmake -S fuzz -B "$build" >"$build/configure.log" 2>&1 ||
   ! cmake --build "$build" -j"$(nproc)" >"$build/build.log" 2>&1; then
  cat "$build/configure.log" "$build/build.log" 2>/dev/null | tail -40
  echo "fuzz: the targets did not build"
  exit 1
fi

# One target a core at a time: each still gets its whole time, the stage takes less of it.
fuzz_one() {
  local target=$1 work="$build/work/$1" findings="$build/findings/$1" log="$build/$1.log"
  mkdir -p "$work" "$findings" "fuzz/corpus/$target"
  # New inputs go to the first folder, the build's own; the repository's corpus is only read.
  if "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$findings/" \
       "$work" "fuzz/corpus/$target" "$build/seeds/$target" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    inputs=$(find "$work" -type f | wc -l)
    echo "fuzz $target: ${runs:-?} runs in ${seconds} s, $inputs inputs kept, nothing found"
  else
    grep -E "^(==[0-9]+==ERROR|invariant broken|SUMMARY|.*runtime error)" "$log" | head -5 || true
    for found in "$findings"/*; do
      [ -f "$found" ] || continue
      cp "$found" "fuzz/corpus/$target/"
      echo "fuzz $target: FOUND a fault; input kept as fuzz/corpus/$target/$(basename "$found")"
    done
    echo "fuzz $target: the whole report is in $log"
    return 1
  fi
}

status=0
lanes=$(nproc)
pids=()
targets=()
while read -r target; do
  [ -n "$target" ] || continue
  fuzz_one "$target" >"$build/$target.summary" &
  pids+=($!)
  targets+=("$target")
  # Wait for the oldest run once every lane is busy.
  if [ ${#pids[@]} -ge "$lanes" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done <"$build/targets.txt"
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for target in "${targets[@]}"; do cat "$build/$target.summary"; done
exit $status
