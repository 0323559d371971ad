#!/usr/bin/env bash
# Plays every golden session headless with two builds of the game and compares their
# screenshots of every STEP-th frame byte for byte: a change meant to make drawing cheaper
# must not change one pixel.
# Usage: bench/compare_pictures.sh OLD_PEKORIN NEW_PEKORIN [STEP]   (STEP defaults to 7)
set -euo pipefail
cd "$(dirname "$0")/.."
old=$(realpath "$1")
new=$(realpath "$2")
step=${3:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

differ=0
shots=0
for script in tests/golden/*.script; do
    name=$(basename "$script" .script)
    seed=$(sed -n 's/^# seed: \([0-9]*\).*/\1/p' "$script")
    frames=$(awk '$1 ~ /^[0-9]+$/ {last = $1} END {print last}' "$script")
    for side in old new; do
        exe=${!side}
        data="$work/$side-$name-data"
        mkdir -p "$data" "$work/$side-$name"
        for item in img snd bgm level.txt Rank.txt; do
            cp -r "$(dirname "$exe")/$item" "$data/"
        done
        args=()
        for ((f = step; f <= frames; f += step)); do
            args+=(--screenshot "$f:$work/$side-$name/$f.png")
        done
        "$exe" --headless --seed "$seed" --data-dir "$data" --script "$script" "${args[@]}" \
            >/dev/null
    done
    for shot in "$work/old-$name"/*.png; do
        shots=$((shots + 1))
        if ! cmp -s "$shot" "$work/new-$name/$(basename "$shot")"; then
            echo "$name frame $(basename "$shot" .png): the pictures differ"
            differ=$((differ + 1))
        fi
    done
done
echo "$shots screenshots of the golden sessions compared, $differ differ"
[ "$differ" -eq 0 ]
