#!/usr/bin/env bash
# Game pads in a real window on a virtual X server, through SDL's virtual joysticks (the
# test build's pekorin-padtest, which takes pad commands from a file while it runs):
# - a pad plugged in is noted with its buttons pictured, below the field where it covers
#   nothing; the how-to-play page names the pad's buttons;
# - on the settings page the pad lowers a volume and makes its one pad player 2's, and the
#   south button that leaves the page does not also start the match chosen on the title;
# - the title menu and the two bars by pad, player 2 walking by the single pad, the start
#   button pausing and resuming;
# - after a match's end the west button plays the same mode again and the south button goes
#   back to the title;
# - the replays page by pad: choose, ask to delete and keep, delete, watch; the replay
#   watched paused by the start button and left by the east button;
# - with two pads, the second plugged in chosen as pad 1 on the settings page: each pad's
#   stick is read as the pad it was chosen for;
# and the pad-played session, replayed headless, gives the window's own trace. English plays
# the one pad through; Japanese, after the note and the page, the two pads.
# Usage: window_pads.sh PEKORIN_PADTEST_EXECUTABLE ASSET_DIR REPLAY [SHOTS_DIR]
# SHOTS_DIR (or PEKORIN_TEST_SHOTS) keeps the pictures of the note, the how-to-play page and
# the replays page's question, as pads32-*.png.
set -euo pipefail

# shellcheck source=window_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"

if [ "${1:-}" = "--inside" ]; then
    exe=$2
    lang=$3
    shots=${4:-}
    export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8
    export XDG_CONFIG_HOME="$work/config-$lang" XDG_PICTURES_DIR="$work/pictures"
    trace=$work/window-$lang.jsonl
    errors=$work/game-$lang.errors
    commands=$work/pads-$lang.txt
    : >"$commands"
    sent=0
    # pad COMMAND…: one command to the virtual pads, carried out before this returns.
    pad() {
        echo "$*" >>"$commands"
        sent=$((sent + 1))
        wait_for '[ "$(cat "$commands.done" 2>/dev/null || echo 0)" -ge "$sent" ]' ||
            failed "the pads did not take: $*"
    }
    now() { tail -n 1 "$trace" 2>/dev/null; }
    is() { now | grep -q "\"$1\":$2"; }
    frames() { wc -l <"$trace"; }
    # tap_until BUTTON CONDITION WHY: a short press of pad 1's button until the game shows it.
    tap_until() {
        pad tap 1 "$1"
        wait_for "$2" || failed "$3"
        sleep 0.2
    }
    pixel_same() { [ "$(compare -metric AE -crop "$3" +repage "$1" "$2" null: 2>&1)" = 0 ]; }
    shot() { [ -z "$shots" ] || cp "$1" "$shots/pads32-$2-$lang.png"; }
    if [ "$lang" = en ]; then
        connected="A game pad was connected (1 connected now)."
        volume="Volume: music 90 %, effects 100 %"
    else
        connected="ゲームパッドがつながりました（いま 1 台）。"
        volume="音量　音楽 90 %　効果音 100 %"
    fi

    # Two pads, the second plugged in chosen as pad 1 on the settings page: its stick is
    # player 1's, the first one's player 2's.
    two_pads() {
        step "$lang: two pads, the second as pad 1"
        pad attach second test pad
        wait_for 'grep -qF "（いま 2 台）" "$errors"' || failed "no note of the second pad"
        xdotool key F2
        sleep 0.5
        for _ in $(seq 14); do pad tap 2 down; sleep 0.15; done
        pad tap 2 right
        settings=$XDG_CONFIG_HOME/pekorin/settings.ini
        wait_for 'grep -qsx "pad1=2" "$settings" && grep -qsx "pad2=1" "$settings"' ||
            failed "the second pad did not become pad 1: $(grep pad "$settings" | tr '\n' ' ')"
        pad tap 2 east
        sleep 0.3
        xdotool mousemove --window "$window" 110 619 click 1
        wait_for 'is P2Device 1' || failed "player 2 is not on a pad"
        xdotool mousemove --window "$window" 250 619 click 1
        wait_for 'is P1Device 1' || failed "player 1 is not on a pad"
        pad axis 2 leftx 32767
        wait_for 'is Pad1X 1' || failed "the second pad plugged in is not pad 1"
        is Pad2X 0 || failed "the second pad plugged in moved pad 2 too"
        pad axis 2 leftx 0
        pad axis 1 leftx -32767
        wait_for 'is Pad2X -1' || failed "the first pad plugged in is not pad 2"
        is Pad1X 0 || failed "the first pad plugged in moved pad 1 too"
        pad axis 1 leftx 0
        wait_for 'is Pad2X 0' || failed "the stick did not come back"
    }

    PEKORIN_PAD_COMMANDS=$commands "$exe" --data-dir "$work" --seed 7 --lang "$lang" \
        --scale 1 --trace "$trace" --record "$work/session-$lang.pkreplay" 2>"$errors" &
    game=$!
    wait_for '[ -s "$trace" ]' || failed "no frames"
    window=$(xdotool search --pid "$game" | tail -1)
    sleep 0.5

    step "$lang: a pad plugged in"
    import -window "$window" "$work/before.png"
    pad attach first test pad
    wait_for 'grep -qxF "pekorin: $connected" "$errors"' || failed "no note of the pad plugged in"
    sleep 0.5
    import -window "$window" "$work/note.png"
    shot "$work/note.png" note
    # The bars, their captions, the device buttons and the instruction line stay as they were.
    for part in 150x30+48+408 185x20+32+440 150x30+272+408 161x20+272+440 505x24+216+496 \
        300x30+20+605; do
        pixel_same "$work/before.png" "$work/note.png" "$part" ||
            failed "the pad note covers the control at $part"
    done
    # The note's last row pictures the buttons: white ink on the note's dark box.
    [ "$(convert "$work/note.png" -crop 312x16+344+600 +repage -fuzz 10% -fill black \
        +opaque white -format '%[fx:mean>0.02]' info:)" = 1 ] || failed "no pad buttons under the note"

    step "$lang: the how-to-play page names the pad"
    xdotool key F1
    sleep 0.6
    import -window "$window" "$work/help.png"
    shot "$work/help.png" help
    # Either button closes it: start in English, east in Japanese.
    closer=start
    [ "$lang" = en ] || closer=east
    pad tap 1 "$closer"
    sleep 0.5
    before=$(frames)
    wait_for '[ "$(frames)" -gt "$before" ]' || failed "the $closer button did not close the page"

    if [ "$lang" = ja ]; then
        two_pads
        stop_game
        cp "$trace" "$work/live-$lang.jsonl"
        step done
        exit 0
    fi

    step "$lang: the settings page by pad"
    # Player 2 on the game pad and the menu's first item chosen first: the press that leaves
    # the page must not start that match too.
    xdotool mousemove --window "$window" 110 619 click 1
    wait_for 'is P2Device 1' || failed "player 2 is not on the pad"
    xdotool keydown Down
    wait_for 'is MenuCursor 1' || failed "Down did not move the menu"
    xdotool keyup Down
    xdotool key F2
    sleep 0.5
    pad tap 1 left
    wait_for 'grep -qxF "pekorin: $volume" "$errors"' || failed "the D-pad did not lower the music"
    # Down to pad 1: none; down to pad 2: the one pad plugged in.
    for _ in $(seq 14); do pad tap 1 down; sleep 0.15; done
    pad tap 1 left
    sleep 0.2
    pad tap 1 down
    sleep 0.2
    pad tap 1 left
    sleep 0.3
    settings=$XDG_CONFIG_HOME/pekorin/settings.ini
    wait_for 'grep -qsx "pad1=0" "$settings" && grep -qsx "pad2=1" "$settings"' ||
        failed "the pad did not become player 2's: $(grep pad "$settings" | tr '\n' ' ')"
    # Down past "back to defaults" to the last item, which the south button closes the page by.
    pad tap 1 down
    sleep 0.2
    pad tap 1 down
    sleep 0.2
    pad tap 1 south
    sleep 0.3
    before=$(frames)
    wait_for '[ "$(frames)" -gt "$before" ]' || failed "the south button did not close the page"
    sleep 0.5
    is TitleShown true && is SoloPlay false || failed "the press that closed the page started a match"

    step "$lang: the bars and the title menu by pad"
    speed=$(now | grep -o '"hand2":{[^}]*"position":[0-9]*' | grep -o '[0-9]*$')
    tap_until rshoulder "now | grep -q '\"hand2\":{[^}]*\"position\":$((speed + 1))'" \
        "the right shoulder did not speed up"
    critters=$(now | grep -o '"Hand1":{[^}]*"position":[0-9]*' | grep -o '[0-9]*$')
    pad axis 1 ltrigger 32767
    wait_for "now | grep -q '\"Hand1\":{[^}]*\"position\":$((critters - 1))'" ||
        failed "the left trigger did not lower the critters"
    pad axis 1 ltrigger -32768
    sleep 0.2
    pad axis 1 lefty 32767
    wait_for 'is MenuCursor 2' || failed "the stick did not move the menu"
    pad axis 1 lefty 0
    sleep 0.2
    tap_until up 'is MenuCursor 1' "the D-pad did not move the menu"
    tap_until down 'is MenuCursor 2' "the D-pad did not move the menu back"
    tap_until south 'is HundredPlay true' "the south button did not start the match"

    step "$lang: player 2 walks by pad, start pauses"
    x=$(now | grep -o '"PlayerX":[0-9]*' | grep -o '[0-9]*$')
    pad axis 1 leftx 32767
    wait_for "[ \"\$(now | grep -o '\"PlayerX\":[0-9]*' | grep -o '[0-9]*\$')\" -gt $((x + 20)) ]" ||
        failed "the stick did not walk player 2"
    pad axis 1 leftx 0
    pad tap 1 start
    sleep 0.5
    before=$(frames)
    sleep 0.5
    [ "$(frames)" = "$before" ] || failed "the start button did not pause"
    pad tap 1 start
    wait_for '[ "$(frames)" -gt "$before" ]' || failed "the start button did not resume"

    step "$lang: after the match"
    # The end picture stands 60 frames before a press goes on.
    frame_now() { now | grep -o '^{"frame":[0-9]*' | grep -o '[0-9]*$'; }
    end_stood() {
        local ended
        wait_for '[ -n "$(frame_now)" ]' || failed "no frame in the trace"
        ended=$(frame_now)
        wait_for "[ \"\$(frame_now)\" -ge $((ended + 65)) ] 2>/dev/null" ||
            failed "the end picture did not stand"
    }
    wait_for 'is TimeUp true' || failed "the match did not end"
    end_stood
    tap_until west 'is TimeUp false' "the west button did not play the same mode again"
    is HundredPlay true || failed "the west button left the hundred-critter mode"
    wait_for 'is TimeUp true' || failed "the second match did not end"
    end_stood
    tap_until south 'is TitleShown true' "the south button did not go back to the title"

    step "$lang: the replays page by pad"
    xdotool key F9
    sleep 0.5
    # The live game's trace, written out as the page paused it: watching a replay writes
    # the replay's own trace in its place.
    cp "$trace" "$work/live-$lang.jsonl"
    old=$work/replays/20240102-030405-hundred-1234.pkreplay
    # The newest is chosen; down to the older one, ask, keep it, ask again and delete it.
    pad tap 1 down
    sleep 0.2
    pad tap 1 north
    sleep 0.3
    import -window "$window" "$work/confirm.png"
    shot "$work/confirm.png" replays-confirm
    pad tap 1 east
    sleep 0.3
    [ -e "$old" ] || failed "the east button deleted the replay instead of keeping it"
    pad tap 1 north
    sleep 0.2
    pad tap 1 south
    wait_for '[ ! -e "$old" ]' || failed "the south button did not confirm the deletion"
    [ -e "$work/replays/20240103-101010-hundred-session.pkreplay" ] || failed "the other replay went too"
    pad axis 1 lefty -32767
    sleep 0.2
    pad axis 1 lefty 0
    sleep 0.2
    pad tap 1 south
    wait_for 'grep -q "watching the replay .*20240103-101010-hundred-session.pkreplay" "$errors"' ||
        failed "the south button did not watch the replay chosen"

    step "$lang: the replay by pad"
    wait_for 'xdotool getwindowname "$window" | grep -Eq "frame [1-9]"' || failed "the replay does not run"
    pad tap 1 start
    sleep 0.5
    name=$(xdotool getwindowname "$window")
    sleep 0.5
    [ "$(xdotool getwindowname "$window")" = "$name" ] || failed "the start button did not pause the replay"
    pad tap 1 east
    wait_for '! xdotool getwindowname "$window" | grep -q "frame"' ||
        failed "the east button did not go back to the replays page"
    stop_game
    step done
    exit 0
fi

exe=$1
assets=$2
replay=$3
shots=${4:-${PEKORIN_TEST_SHOTS:-}}
copy_game "$assets" "$work"
# The pad played session is replayed by the game's own executable, beside the test's.
game_exe=$(dirname "$exe")/pekorin
comparable() { jq -c 'del(.music) | .controls |= map_values(del(.width))' "$1"; }
for lang in en ja; do
    rm -f "$work/step.txt" "$work/replays/"*
    mkdir -p "$work/replays"
    cp "$replay" "$work/replays/20240102-030405-hundred-1234.pkreplay"
    cp "$replay" "$work/replays/20240103-101010-hundred-session.pkreplay"
    cp "$assets/Rank.txt" "$work/Rank.txt"
    x_session 1280x1024 "$exe" "$lang" "$shots"
    LC_ALL=C.UTF-8 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game_exe" --headless \
        --lang "$lang" --replay "$work/session-$lang.pkreplay" \
        --trace "$work/replayed-$lang.jsonl" >/dev/null 2>"$work/replay-$lang.errors" ||
        fail "the replay did not play: $(cat "$work/replay-$lang.errors")"
    diff <(comparable "$work/live-$lang.jsonl") <(comparable "$work/replayed-$lang.jsonl") \
        >"$work/diff.txt" ||
        fail "$lang: the replay differs from the window's trace: $(head -c 600 "$work/diff.txt")"
done
echo "window pads: ok"
