#!/usr/bin/env bash
# Records a real window session played with XTEST keys and mouse (choose a mode, walk, pause
# with keys held and the how-to-play page, back to the title, switch a device), ends it with SIGTERM, and checks that its --record file,
# played headless, gives the window's own trace in every game-state field. Then watches
# that replay in the window and checks that the player's Rank.txt is left as it was. Last, a
# window game stopped before its first frame still leaves its --record file, a replay with no
# frame, and its Rank.txt as it was.
# Usage: window_replay.sh PEKORIN_EXECUTABLE ASSET_DIR
set -euo pipefail

# shellcheck source=window_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"

if [ "${1:-}" = "--inside" ]; then
    exe=$2
    export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
    # The window's settings of this test's own, never the tester's.
    export XDG_CONFIG_HOME="$work/config"
    step "recording"
    "$exe" --data-dir "$work" --seed 14 --trace "$work/window.jsonl" \
        --record "$work/session.pkreplay" 2>"$work/game.errors" &
    game=$!
    # Keys count only once frames run.
    wait_for '[ -s "$work/window.jsonl" ]' || failed "no frames"
    window=$(xdotool search --pid "$game" | tail -1)
    hold() {
        xdotool keydown "$1"
        sleep "$2"
        xdotool keyup "$1"
        sleep 0.2
    }
    # The player's speed bar to its fastest, then a click on the first menu item.
    xdotool mousemove --window "$window" 190 423 click 1
    sleep 0.2
    xdotool mousemove --window "$window" 140 110 click 1
    sleep 0.2
    # Down and to the left, where this seed's nearest critter runs, then a sweep.
    xdotool keydown Down keydown Left
    sleep 0.85
    xdotool keyup Left
    sleep 0.4
    xdotool keyup Down
    for _ in 1 2; do
        hold Right 1.2
        hold Up 0.5
        hold Left 1.2
        hold Down 0.8
    done
    # Paused with Right held; Left held when it resumes; the page opened and closed with a
    # click. The replay must show none of the paused time.
    xdotool keydown Right
    sleep 0.3
    xdotool key p
    sleep 0.3
    xdotool keyup Right keydown Left
    sleep 0.3
    xdotool key p
    sleep 0.3
    xdotool keyup Left key F1
    sleep 0.3
    xdotool mousemove --window "$window" 300 200 click 1
    sleep 0.3
    xdotool key ctrl+z
    sleep 0.3
    # The player's device button, then a hover over the menu.
    xdotool mousemove --window "$window" 110 619 click 1
    sleep 0.3
    xdotool mousemove --window "$window" 140 180
    sleep 0.5
    stop_game

    # Watching: the replay plays at its own pace to its end, whatever the live input.
    frames=$(wc -l <"$work/window.jsonl")
    step "watching"
    "$exe" --data-dir "$work/player" --replay "$work/session.pkreplay" \
        --trace "$work/watched.jsonl" 2>"$work/watch.errors" &
    game=$!
    # Game keys the viewer leaves alone (Left would step the replay back).
    wait_for '[ -s "$work/watched.jsonl" ]' && xdotool key Right Up Return
    wait_for '[ "$(wc -l <"$work/watched.jsonl")" -ge "$frames" ]' || true
    sleep 0.3
    stop_game

    # The position bar under the replay's sign: a click at its middle goes to the middle frame
    # and holds it there.
    step "seeking by the bar"
    "$exe" --data-dir "$work/player" --replay "$work/session.pkreplay" 2>"$work/seek.errors" &
    game=$!
    wait_for 'xdotool search --pid "$game" >/dev/null 2>&1' || failed "no viewer window"
    window=$(xdotool search --pid "$game" | tail -1)
    sleep 0.5
    xdotool mousemove --window "$window" 325 103 click 1
    sleep 0.5
    shown_frame() { xdotool getwindowname "$window" | sed -n 's/.*リプレイ \([0-9]*\).*/\1/p'; }
    at=$(shown_frame)
    [ -n "$at" ] && [ "$at" -ge $((frames * 4 / 10)) ] && [ "$at" -le $((frames * 6 / 10)) ] ||
        failed "a click on the bar's middle showed frame ${at:-none} of $frames"
    sleep 0.5
    [ "$(shown_frame)" = "$at" ] || failed "the replay did not hold the frame the bar went to"
    stop_game

    # stopped_at_start RECORD NAME: the game with a SIGTERM held off and waiting from before it
    # starts, which arrives the moment the game takes stop signals, before the window or
    # anything else is set up. Sets $status; the game's errors go to $work/NAME.errors.
    stopped_at_start() {
        status=0
        timeout $((deadline - SECONDS)) perl -MPOSIX -e \
            'sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIGTERM)); kill "TERM", $$; exec @ARGV' \
            "$exe" --data-dir "$work/early" --seed 14 --record "$1" 2>"$work/$2.errors" ||
            status=$?
    }
    step "stopped at start"
    stopped_at_start "$work/early.pkreplay" early
    [ "$status" = 0 ] || failed "stopped at start, the game ended with exit status $status"
    # Where the replay cannot be written, one line says so and the status says so too.
    stopped_at_start "$work/missing/early.pkreplay" unwritable
    [ "$status" = 1 ] || failed "stopped at start with nowhere to write the replay, exit status $status"
    if [ "$(wc -l <"$work/unwritable.errors")" != 1 ] ||
        ! grep -q "cannot write the replay: early.pkreplay in $work/missing" "$work/unwritable.errors"; then
        failed "stopped at start with nowhere to write the replay, not one line that says so"
    fi
    step "done"
    exit 0
fi

exe=$1
assets=$2
copy_game "$assets" "$work" "$work/player" "$work/early"
printf '0\r\n1\r\n1\r\n' >"$work/player/Rank.txt"
player_before=$(md5sum <"$work/player/Rank.txt")
# A first line not the game's own, which any save would replace.
printf 'not ours\r\n790\r\n700\r\n650\r\n600\r\n500\r\n400\r\n300\r\n200\r\n150\r\n100\r\n520\r\n320\r\n200\r\n100\r\n-1\r\n-1\r\n' \
    >"$work/early/Rank.txt"
early_before=$(md5sum <"$work/early/Rank.txt")
x_session 1280x1024 "$exe"
grep -q '"SoloPlay":true' "$work/window.jsonl" || fail "the keys did not start a match"
# Catching depends on where the critters run; the sweep is shown, not required, to catch.
echo "window replay: $(jq -s 'map(.Caught) | max' "$work/window.jsonl") critters caught at most"
[ -s "$work/session.pkreplay" ] || fail "no replay was written on SIGTERM"

# Music positions follow the wall clock and self-sizing labels the installed font; every
# other field must be the same, frame for frame.
comparable() { jq -c 'del(.music) | .controls |= map_values(del(.width))' "$1"; }
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$exe" --headless --replay "$work/session.pkreplay" \
    --trace "$work/replayed.jsonl" >/dev/null 2>"$work/replay.errors" ||
    fail "the replay did not play"
diff <(comparable "$work/window.jsonl") <(comparable "$work/replayed.jsonl") >"$work/diff.txt" ||
    fail "the replay differs from the window's trace: $(head -c 600 "$work/diff.txt")"

[ "$(md5sum <"$work/player/Rank.txt")" = "$player_before" ] || fail "watching changed the player's Rank.txt"
[ ! -e "$work/player/replays" ] || fail "watching kept replays"
cmp -s <(comparable "$work/replayed.jsonl") <(comparable "$work/watched.jsonl") ||
    fail "the watched replay played another game"

[ -s "$work/early.pkreplay" ] || fail "a game stopped at start wrote no replay"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$exe" --headless --replay "$work/early.pkreplay" \
    --trace "$work/early.jsonl" >/dev/null 2>"$work/early-replay.errors" ||
    fail "the replay of a game stopped at start did not play"
[ ! -s "$work/early.jsonl" ] || fail "the replay of a game stopped at start ran frames"
[ "$(md5sum <"$work/early/Rank.txt")" = "$early_before" ] || fail "a game stopped at start changed its Rank.txt"
echo "window replay: ok ($(wc -l <"$work/window.jsonl") frames)"
