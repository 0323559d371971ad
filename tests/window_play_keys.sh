#!/usr/bin/env bash
# Play from the keyboard in a real window on a virtual X server: X and C move the track bars
# on the title, the arrow keys and Enter choose the hundred-critter match, and once the match
# is out of time Space goes back to the title, but only after the end picture has stood. The
# session's replay, played headless, gives the window's own trace: the new keys are recorded.
# Usage: window_play_keys.sh PEKORIN_EXECUTABLE ASSET_DIR
set -euo pipefail

# shellcheck source=window_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"

if [ "${1:-}" = "--inside" ]; then
    exe=$2
    export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8
    export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures"
    trace=$work/window.jsonl
    language=${PEKORIN_PLAY_LANG:-en}
    "$exe" --data-dir "$work" --seed 5 --lang "$language" --trace "$trace" \
        --record "$work/session.pkreplay" 2>"$work/game.errors" &
    game=$!
    now() { tail -n 1 "$trace" 2>/dev/null; }
    # Frames sample the keys: each is held until the trace shows the game saw it.
    hold() {
        local key=$1
        xdotool keydown "$key"
        wait_for "$2" || { xdotool keyup "$key"; failed "$3"; }
        xdotool keyup "$key"
        sleep 0.2
    }
    wait_for '[ -s "$trace" ]' || failed "no frames"

    step "track bars"
    hold x 'now | grep -q "\"hand2\":{[^}]*\"position\":4"' "X did not move the speed bar up"
    hold c 'now | grep -q "\"Hand1\":{[^}]*\"position\":5"' "C did not move the critter bar down"

    step "choosing the hundred-critter match"
    hold Down 'now | grep -q "\"MenuCursor\":1"' "Down did not move the menu"
    hold Down 'now | grep -q "\"MenuCursor\":2"' "Down did not move the menu again"
    hold Return 'now | grep -q "\"HundredPlay\":true"' "Enter did not start the match"

    step "the match runs out of time"
    wait_for 'now | grep -q "\"TimeUp\":true"' || failed "the match did not end"
    # At once, Space leaves the end picture standing.
    xdotool key space
    sleep 0.3
    now | grep -q '"HundredPlay":true' || failed "Space left the end picture at once"
    sleep 1.5
    # PEKORIN_SHOTS names a folder for a picture of the result line over the field.
    if [ -n "${PEKORIN_SHOTS:-}" ]; then
        import -window root "$PEKORIN_SHOTS/result-$language.png" 2>/dev/null || true
    fi
    step "going on"
    hold space 'now | grep -q "\"TitleShown\":true"' "Space did not go back to the title"

    stop_game
    step done
    exit 0
fi

exe=$1
assets=$2
copy_game "$assets" "$work"
x_session 1280x1024 "$exe"

# Music positions follow the wall clock and self-sizing labels the installed font; every
# other field must be the same, frame for frame.
comparable() { jq -c 'del(.music) | .controls |= map_values(del(.width))' "$1"; }
LC_ALL=C.UTF-8 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$exe" --headless \
    --lang "${PEKORIN_PLAY_LANG:-en}" \
    --replay "$work/session.pkreplay" \
    --trace "$work/replayed.jsonl" >/dev/null 2>"$work/replay.errors" ||
    fail "the replay did not play: $(cat "$work/replay.errors")"
diff <(comparable "$work/window.jsonl") <(comparable "$work/replayed.jsonl") >"$work/diff.txt" ||
    fail "the replay differs from the window's trace: $(head -c 600 "$work/diff.txt")"
echo "window play keys: ok"
