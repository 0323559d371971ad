#!/usr/bin/env bash
# Plays the real window on a virtual X server: it opens centred with a client area of
# 845 × 637, held keys reach the game and choose a mode, and a stop signal saves the scores,
# also while the box about a damaged score file waits for its answer.
# Usage: window_smoke.sh PEKORIN_EXECUTABLE ASSET_DIR
set -euo pipefail

# Inside the virtual X server: start the game, look at its window, hold two keys, stop it.
if [ "${1:-}" = "--inside" ]; then
    exe=$2
    work=$3
    # The display's own libraries (D-Bus, GL) keep some memory to the end; the leak check
    # of our code is the headless tests' job.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$exe" --data-dir "$work" --seed 1 --trace "$work/trace.jsonl" \
        2>"$work/errors.txt" &
    game=$!
    window=$(timeout 20 xdotool search --sync --pid "$game" | tail -1)
    xwininfo -id "$window" >"$work/geometry.txt"
    # Keys count only once frames run, after start-up has loaded everything.
    for _ in $(seq 200); do
        [ -s "$work/trace.jsonl" ] && break
        sleep 0.1
    done
    sleep 0.3
    for key in Down Return; do
        xdotool keydown "$key"
        sleep 0.25
        xdotool keyup "$key"
        sleep 0.25
    done
    sleep 0.5
    kill -TERM "$game"
    wait "$game"

    # A damaged score file: start-up shows its box; the stop comes while the box is up.
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$exe" --data-dir "$work/damaged" --seed 1 \
        2>"$work/damaged/errors.txt" &
    game=$!
    for _ in $(seq 200); do
        xwininfo -root -children | grep -q "ペコリン探検記２" && break
        sleep 0.1
    done
    xwininfo -root -children | grep -q "ペコリン探検記２" && echo "box shown" >"$work/damaged/seen.txt"
    kill -TERM "$game"
    status=0
    wait "$game" || status=$?
    echo "$status" >"$work/damaged/status.txt"
    # The box belongs to the game that ended: it must not stay behind.
    sleep 0.5
    xwininfo -root -children | grep -q "ペコリン探検記２" && echo "box left" >"$work/damaged/left.txt"
    exit 0
fi

exe=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$assets"/img "$assets"/snd "$assets"/bgm "$assets"/level.txt "$work"/
# A sound score file whose first line (never read) is not the game's own: the save on the
# stop signal is seen when the game's own line comes back.
{ printf 'saved by hand\r\n'; tail -n +2 "$assets/Rank.txt"; } >"$work/Rank.txt"
mkdir "$work/damaged"
cp -r "$assets"/img "$assets"/snd "$assets"/bgm "$assets"/level.txt "$work/damaged"/
printf 'saved by hand\r\nnot a score\r\n' >"$work/damaged/Rank.txt"

xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --inside "$exe" "$work" ||
    { cat "$work/errors.txt" >&2; echo "window smoke: the game did not end cleanly" >&2; exit 1; }

fail() {
    echo "window smoke: $*" >&2
    cat "$work/errors.txt" >&2 || true
    exit 1
}
grep -q "Width: 845" "$work/geometry.txt" || fail "client width is not 845"
grep -q "Height: 637" "$work/geometry.txt" || fail "client height is not 637"
grep -q "Absolute upper-left X:  217" "$work/geometry.txt" || fail "not centred across"
grep -q "Absolute upper-left Y:  193" "$work/geometry.txt" || fail "not centred down"
grep -q '"TitleShown":true' "$work/trace.jsonl" || fail "no title frame"
grep -q '"SoloPlay":true' "$work/trace.jsonl" || fail "Down and Enter did not start a match"
grep -q '"music":\["open bgm/vs.mid","play"\]' "$work/trace.jsonl" || fail "no match tune"
# CP932 for the game's own first line of Rank.txt: the save on the stop signal happened.
[ "$(head -c 1 "$work/Rank.txt")" = "{" ] || fail "Rank.txt was not saved on SIGTERM"
[ "$(wc -l <"$work/Rank.txt")" -eq 17 ] || fail "Rank.txt does not have 17 lines"
damaged=$work/damaged
[ -s "$damaged/seen.txt" ] || fail "no box about the damaged Rank.txt"
[ "$(cat "$damaged/status.txt")" = 0 ] || fail "SIGTERM during the box: exit status $(cat "$damaged/status.txt")"
[ "$(head -c 1 "$damaged/Rank.txt")" = "{" ] || fail "SIGTERM during the box: Rank.txt not saved"
grep -q "not a score" "$damaged/Rank.txt.bak" || fail "SIGTERM during the box: damaged file not kept"
[ ! -e "$damaged/left.txt" ] || fail "the box outlived the game"
echo "window smoke: ok"
