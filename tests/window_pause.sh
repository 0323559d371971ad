#!/usr/bin/env bash
# The pause in a real window on a virtual X server: P, Esc and Pause each stop the frames
# (the trace stops growing) and the same key lets them run on; losing the input focus stops
# them until the window has it back; F1 opens the how-to-play page, which stops them too, and
# Esc closes it. Each paused state is checked by the frame number it holds, not by time. A
# click on a device button while paused reaches the game neither then nor after.
# With SHOT_DIR set, screenshots of the page and the pause indicator are written there.
# Usage: window_pause.sh PEKORIN_EXECUTABLE ASSET_DIR
set -euo pipefail

# shellcheck source=window_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"

if [ "${1:-}" = "--inside" ]; then
    exe=$2
    export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8
    export XDG_CONFIG_HOME="$work/config"
    trace=$work/trace.jsonl
    "$exe" --data-dir "$work" --seed 3 --trace "$trace" 2>"$work/game.errors" &
    game=$!
    # The number of the last whole frame in the trace; 0 before the first.
    last_frame() {
        local n
        n=$(tail -n 2 "$trace" 2>/dev/null | sed -n 's/^{"frame":\([0-9]*\).*/\1/p' | tail -n 1)
        echo "${n:-0}"
    }
    # Frames run on: the trace reaches a frame past the one given.
    runs_past() { wait_for "[ \"\$(last_frame)\" -gt $1 ]"; }
    # The game stands still: the frame number no longer changes while more frames would have
    # run. A pause flushes the trace, so the number read is the last frame that ran.
    stands_still() {
        local before after
        sleep 0.3
        before=$(last_frame)
        sleep 1
        after=$(last_frame)
        [ "$before" = "$after" ] && [ "$before" -gt 0 ]
    }
    wait_for '[ "$(last_frame)" -gt 5 ]' || failed "no frames"
    window=$(xdotool search --pid "$game" | tail -1)
    root=$(xwininfo -root | awk '/Window id:/ {print $4}')

    for key in p Escape Pause; do
        xdotool key "$key"
        stands_still || failed "$key did not pause"
        frame=$(last_frame)
        xdotool key "$key"
        runs_past "$frame" || failed "$key did not resume"
    done

    # Player 2's device button, pressed while paused.
    xdotool key p
    stands_still || failed "P did not pause before the click"
    frame=$(last_frame)
    xdotool mousemove --window "$window" 110 619 click 1
    sleep 0.3
    xdotool key p
    runs_past "$((frame + 5))" || failed "P did not resume after the click"
    ! grep -q '"P2Device":1' "$trace" || failed "a click while paused switched the device"

    xdotool windowfocus "$root"
    stands_still || failed "losing the focus did not pause"
    frame=$(last_frame)
    [ -z "${SHOT_DIR:-}" ] || import -window root "$SHOT_DIR/pekorin-paused.png"
    xdotool windowfocus "$window"
    runs_past "$frame" || failed "the focus back did not resume"

    xdotool key F1
    stands_still || failed "the page did not pause"
    frame=$(last_frame)
    [ -z "${SHOT_DIR:-}" ] || import -window root "$SHOT_DIR/pekorin-how-to-play.png"
    # The page is drawn over the window: between its two columns lies the page's paper, not
    # the game's picture.
    eval "$(xdotool getwindowgeometry --shell "$window")"
    colour=$(import -window root -depth 8 -crop "1x1+$((X + 422))+$((Y + 620))" txt:- |
        grep -o '#[0-9A-F]\{6\}' | head -1)
    [ "$colour" = "#FFF8E8" ] || failed "no page over the window (colour $colour)"
    xdotool key Escape
    runs_past "$frame" || failed "closing the page did not resume"

    stop_game
    exit 0
fi

exe=$1
assets=$2
copy_game "$assets" "$work"
x_session 1280x1024 "$exe"
echo "window pause: ok"
