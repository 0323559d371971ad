#!/usr/bin/env bash
# Player 2's walking keys from settings.ini in a real window on a virtual X server: with
# W, S, A and D chosen, S moves the title menu and A walks left, the arrow Left as well, and the session's replay, played headless, gives the window's own trace (the keys
# are read as the arrows below the recording). The notes about game pads: switching player 1
# to a pad that is not connected, and a two-player match without it, each say so on
# standard error.
# Usage: window_keys.sh PEKORIN_EXECUTABLE ASSET_DIR
set -euo pipefail

# shellcheck source=window_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"

if [ "${1:-}" = "--inside" ]; then
    exe=$2
    export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8
    export XDG_CONFIG_HOME="$work/config"
    mkdir -p "$work/config/pekorin"
    printf '[keys]\nup=W\ndown=S\nleft=A\nright=D\n' >"$work/config/pekorin/settings.ini"
    trace=$work/window.jsonl
    "$exe" --data-dir "$work" --seed 5 --trace "$trace" --record "$work/session.pkreplay" \
        2>"$work/game.errors" &
    game=$!
    last() { tail -n 2 "$trace" 2>/dev/null | grep -o "\"$1\":[-0-9a-z]*" | tail -n 1 | cut -d: -f2; }
    # Frames sample the keys: each is held until the trace shows the game saw it.
    hold() {
        local key=$1
        xdotool keydown "$key"
        wait_for "$2" || { xdotool keyup "$key"; failed "$3"; }
        xdotool keyup "$key"
    }
    wait_for '[ -s "$trace" ]' || failed "no frames"
    window=$(xdotool search --pid "$game" | tail -1)

    hold s 'grep -q "\"MenuCursor\":1" "$trace"' "S did not move the menu"
    sleep 0.3
    hold Return 'grep -q "\"SoloPlay\":true" "$trace"' "Enter did not start a match"
    sleep 0.3
    hold a '[ "$(last PlayerX)" -lt 360 ]' "A did not walk left"
    sleep 0.3
    x=$(last PlayerX)
    hold Left '[ "$(last PlayerX)" -lt "$x" ]' "the arrow Left no longer walks beside A"
    sleep 0.3

    # Back to the title, player 1's device button: pad 1, which no test machine has.
    xdotool key ctrl+z
    wait_for 'grep -q "\"TitleShown\":true" <(tail -n 1 "$trace")' || failed "Ctrl+Z"
    xdotool mousemove --window "$window" 250 619 click 1
    wait_for 'grep -q "ゲームパッド1の設定ですが、つながっていません" "$work/game.errors"' ||
        failed "no note about the missing pad 1"
    xdotool mousemove --window "$window" 250 619 click 1
    sleep 0.3
    # The two-player match, chosen with a click on its menu item.
    xdotool mousemove --window "$window" 140 345 click 1
    wait_for 'grep -q "\"VersusPlay\":true" "$trace"' || failed "no two-player match"
    wait_for 'grep -q "ゲームパッド1なしの2人対戦" "$work/game.errors"' ||
        failed "no note about a two-player match without pad 1"

    stop_game
    exit 0
fi

exe=$1
assets=$2
copy_game "$assets" "$work"
x_session 1280x1024 "$exe"

# Music positions follow the wall clock and self-sizing labels the installed font; every
# other field must be the same, frame for frame. The replay speaks the window's language,
# the locale's (an English one would caption it in English): the window's locale, then.
comparable() { jq -c 'del(.music) | .controls |= map_values(del(.width))' "$1"; }
LC_ALL=C.UTF-8 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$exe" --headless \
    --replay "$work/session.pkreplay" \
    --trace "$work/replayed.jsonl" >/dev/null 2>"$work/replay.errors" ||
    fail "the replay did not play"
diff <(comparable "$work/window.jsonl") <(comparable "$work/replayed.jsonl") >"$work/diff.txt" ||
    fail "the replay differs from the window's trace: $(head -c 600 "$work/diff.txt")"
echo "window keys: ok"
