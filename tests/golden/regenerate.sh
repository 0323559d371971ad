#!/usr/bin/env bash
# Rewrites the golden trace of one session from its script with the current build:
#   tests/golden/regenerate.sh NAME        (NAME.script -> NAME.trace.jsonl[.gz])
# The run is the one golden_test.cpp makes: the seed from the script's "# seed: N" line and
# a fresh copy of the data shipped beside the executable. BUILD_DIR picks another build
# (default: build).
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 NAME  (one of: $(cd "$(dirname "$0")" && ls *.script | sed 's/\.script$//' | tr '\n' ' '))" >&2
  exit 2
fi
name=$1
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD_DIR:-$root/build}
exe=$build/pekorin
script=$here/$name.script

[ -f "$script" ] || { echo "$0: no session $script" >&2; exit 2; }
[ -x "$exe" ] || { echo "$0: no executable $exe (build it first)" >&2; exit 2; }
seed=$(sed -n 's/^# seed: \([0-9][0-9]*\)$/\1/p' "$script")
[ "$(echo "$seed" | wc -w)" -eq 1 ] || { echo "$0: $script needs exactly one '# seed: N' line" >&2; exit 2; }

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for item in img snd bgm Rank.txt level.txt; do
  if [ -e "$build/$item" ]; then cp -r "$build/$item" "$data/"; fi
done

trace=$data/trace.jsonl
"$exe" --headless --lang ja --seed "$seed" --data-dir "$data/" --script "$script" --trace "$trace"

# Traces over about a megabyte are kept compressed; -n keeps the file the same from run to run.
rm -f "$here/$name.trace.jsonl" "$here/$name.trace.jsonl.gz"
size=$(stat -c %s "$trace")
if [ "$size" -gt 1000000 ]; then
  gzip -9 -n -c "$trace" > "$here/$name.trace.jsonl.gz"
  out=$here/$name.trace.jsonl.gz
else
  cp "$trace" "$here/$name.trace.jsonl"
  out=$here/$name.trace.jsonl
fi
echo "$out: $(wc -l < "$trace") frames, $size bytes, $(stat -c %s "$out") on disk"
