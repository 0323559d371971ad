#!/usr/bin/env bash
# The window under a window manager that draws title bars and borders (openbox): started
# and closed three times, it comes back at the same place each time, and the place kept in
# settings.ini stays the same.
# Usage: window_manager.sh PEKORIN_EXECUTABLE ASSET_DIR
set -euo pipefail

# shellcheck source=window_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"

if [ "${1:-}" = "--inside" ]; then
    exe=$2
    export LC_ALL=C.UTF-8 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
    export XDG_CONFIG_HOME="$work/config"
    openbox >"$work/openbox.txt" 2>&1 &
    wm=$!
    # openbox owns the screen once it sets the EWMH check window on the root.
    wait_for 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
    settings="$work/config/pekorin/settings.ini"
    # The client area's top-left corner on the screen, as X itself tells it.
    corner() {
        xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
                                END {print x "," y}'
    }
    kept() { awk -F= '/^x=/ {x=$2} /^y=/ {y=$2} END {print x "," y}' "$settings"; }
    for run in 1 2 3; do
        step "start $run"
        "$exe" --data-dir "$work" --seed 1 --scale 1 --trace "$work/$run.jsonl" \
            2>"$work/$run.errors" &
        game=$!
        wait_for '[ -s "$work/$run.jsonl" ]'
        # The frame comes a moment after the window: wait until the place stops changing.
        window="" last="" now=""
        for _ in $(seq 40); do
            window=$(xdotool search --pid "$game" 2>/dev/null | tail -1) || true
            [ -n "$window" ] && now=$(corner "$window" 2>/dev/null) || now=""
            [ -n "$now" ] && [ "$now" = "$last" ] && break
            last=$now
            sleep 0.25
        done
        if [ "$run" = 1 ]; then
            # Somewhere of the player's choosing, away from where it opens by itself.
            step "move"
            xdotool windowmove "$window" 200 150
            sleep 1
            now=$(corner "$window")
        fi
        echo "$now" >"$work/shown-$run.txt"
        step "close $run"
        stop_game
        kept >"$work/kept-$run.txt"
    done
    kill "$wm" 2>/dev/null || true
    step "done"
    exit 0
fi

exe=$1
assets=$2
copy_game "$assets" "$work"
x_session 1280x1024 "$exe"
for run in 1 2 3; do
    echo "run $run: shown at $(cat "$work/shown-$run.txt"), kept $(cat "$work/kept-$run.txt")"
done
[ "$(cat "$work/shown-2.txt")" = "$(cat "$work/shown-1.txt")" ] &&
    [ "$(cat "$work/shown-3.txt")" = "$(cat "$work/shown-1.txt")" ] ||
    fail "the window moved between starts"
[ "$(cat "$work/kept-2.txt")" = "$(cat "$work/kept-1.txt")" ] &&
    [ "$(cat "$work/kept-3.txt")" = "$(cat "$work/kept-1.txt")" ] ||
    fail "the kept place changed between starts"
echo "window manager: ok"
