#!/usr/bin/env bash
# The browser build in a real browser: Debian's Chromium, driven by playwright-core from npm,
# plays the page served from 127.0.0.1 and must give what the Linux game gives for the same
# sessions: every golden session's trace byte for byte and its pictures pixel for pixel, a
# record's Rank.txt and replay kept across a reload, sound only after a gesture, a match
# started and walked by touch, a start with the network gone, a record sent to a
# real record board with the page's fetch; and no error in the console.
#   tests/web_proof.sh SITE_DIR LINUX_PEKORIN
# SITE_DIR is the folder the web build makes (build-web/site), LINUX_PEKORIN the Linux game.
# playwright-core is installed from the lock file beside tests/web/proof.mjs, once, into a
# cache outside the clone (~/.cache/pekorin/web-node/HASH); no browser is ever downloaded.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 SITE_DIR LINUX_PEKORIN" >&2
    exit 2
fi
site=$(realpath "$1")
linux=$(realpath "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
[ -f "$site/index.html" ] || { echo "web proof: no page in $site (build it with cmake --preset web)" >&2; exit 1; }
chromium=$(command -v chromium) || { echo "web proof: no chromium on PATH (scripts/install-deps.sh --all)" >&2; exit 1; }
for tool in node npm; do
    command -v "$tool" >/dev/null || { echo "web proof: no $tool on PATH (scripts/install-deps.sh --all)" >&2; exit 1; }
done

# playwright-core as the lock file pins it, in a folder named by the lock file's hash.
cache=${PEKORIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pekorin}
modules=$cache/web-node/$(sha256sum "$root/tests/web/package-lock.json" | cut -c1-16)
if [ ! -f "$modules/node_modules/playwright-core/index.mjs" ]; then
    rm -rf "$modules.new"
    mkdir -p "$modules.new"
    cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$modules.new/"
    (cd "$modules.new" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund >&2)
    rm -rf "$modules"
    mv "$modules.new" "$modules"
fi

ref=$(mktemp -d)
trap 'rm -rf "$ref"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# fresh NAME: a fresh copy of the shipped data, for a run that may write its scores.
fresh() {
    rm -rf "$ref/data/$1"
    mkdir -p "$ref/data/$1"
    cp -r "$root/assets/." "$ref/data/$1/"
    echo "$ref/data/$1/"
}
seed_of() { sed -n 's/^# seed: \([0-9][0-9]*\)$/\1/p' "$1"; }

# Every golden session recorded by the Linux game, with its trace and pictures of every
# PEKORIN_WEB_SHOT_EVERY-th frame and of the last.
every=${PEKORIN_WEB_SHOT_EVERY:-50}
mkdir -p "$ref/golden"
for script in "$root"/tests/golden/*.script; do
    name=$(basename "$script" .script)
    frames=$("$linux" --headless --seed "$(seed_of "$script")" --data-dir "$(fresh "$name")" \
        --script "$script" --trace - 2>/dev/null | wc -l)
    shots=()
    for ((f = every; f < frames; f += every)); do shots+=("$f"); done
    shots+=("$frames")
    echo "${shots[*]}" >"$ref/golden/$name.frames"
    mkdir -p "$ref/golden/$name"
    args=()
    for f in "${shots[@]}"; do args+=(--screenshot "$f:$ref/golden/$name/$f.png"); done
    "$linux" --headless --seed "$(seed_of "$script")" --data-dir "$(fresh "$name")" --lang ja \
        --state-hash --script "$script" --record "$ref/golden/$name.pkreplay" \
        --trace "$ref/golden/$name.jsonl" "${args[@]}" 2>"$ref/$name.errors" ||
        { echo "web proof: the Linux game could not play $name: $(cat "$ref/$name.errors")" >&2; exit 1; }
done

# The session played live in the page, key by key: a hundred-critter record. The Linux game's
# trace, the scores it leaves, and the trace of the record's replay it keeps (a headless run
# keeps one only when it records). A live window session's state hash is not the same from
# one run to the next, in the Linux window as in the page (two runs with one seed and no input
# differ from the first frame on), and the browser may report the mouse pointer, which the
# game holds as input, whenever the page's layout changes: the traces of live play, and of the
# replay recorded from it, leave the hash out. Every field of the game is still compared; the
# golden replays' traces keep the hash.
mkdir -p "$ref/live"
script=$root/tests/golden/hundred_record.script
cp "$script" "$ref/live/session.script"
seed_of "$script" >"$ref/live/seed"
data=$(fresh live)
echo "100 200 264" >"$ref/live/frames"
"$linux" --headless --seed "$(seed_of "$script")" --data-dir "$data" --lang ja \
    --script "$script" --trace "$ref/live/session.jsonl" --record "$ref/live/session.pkreplay" \
    --screenshot "100:$ref/live/100.png" --screenshot "200:$ref/live/200.png" \
    --screenshot "264:$ref/live/264.png" 2>/dev/null
cp "$data/Rank.txt" "$ref/live/Rank.txt"
kept=("$data"/replays/*-hundred-*.pkreplay)
[ ${#kept[@]} = 1 ] && [ -f "${kept[0]}" ] ||
    { echo "web proof: the Linux game kept no one record replay: ${kept[*]}" >&2; exit 1; }
"$linux" --headless --data-dir "$(fresh kept)" --lang ja --replay "${kept[0]}" \
    --trace "$ref/live/kept.jsonl" >/dev/null 2>&1

PEKORIN_BOARD=$(dirname "$linux")/pekorin-board PEKORIN_CHROMIUM=$chromium node "$root/tests/web/proof.mjs" "$site" "$ref" \
    "$modules/node_modules/playwright-core"
