#!/usr/bin/env bash
# The replays page in a real window on a virtual X server: F9 opens it over the paused game
# with the folder's replays newest first, a damaged one cannot be watched and is deleted once
# Y confirms, Enter watches the chosen one in the same window with the sign over the field
# (seen in the window's pixels and caption), F1 lists the viewer's keys, and F9 goes back to
# a new game on the page. The right-click menu's item opens the page too.
# Usage: window_replays_page.sh PEKORIN_EXECUTABLE ASSET_DIR REPLAY
# With PEKORIN_TEST_SHOTS=DIR the pictures it looks at are kept there.
set -euo pipefail

# shellcheck source=window_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"

if [ "${1:-}" = "--inside" ]; then
    exe=$2
    lang=$3
    export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8
    export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures"
    trace=$work/window-$lang.jsonl
    errors=$work/game-$lang.errors
    "$exe" --data-dir "$work" --seed 5 --lang "$lang" --trace "$trace" 2>"$errors" &
    game=$!
    wait_for '[ -s "$trace" ]' || failed "no frames"
    window=$(xdotool search --pid "$game" | tail -1)
    # shot NAME: the window's picture; share CROP COLOUR: the share of its pixels in CROP
    # (WxH+X+Y) within 12 % of COLOUR.
    shot() {
        import -window "$window" "$work/$1.png"
        [ -z "${PEKORIN_TEST_SHOTS:-}" ] || cp "$work/$1.png" "$PEKORIN_TEST_SHOTS/replays32-$1-$lang.png"
        last=$work/$1.png
    }
    share() {
        convert "$last" -crop "$1" +repage -fuzz 12% -fill white +opaque "$2" -fill black \
            -opaque "$2" -format '%[fx:1-mean]' info:
    }
    more_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
    frames() { wc -l <"$trace"; }

    step "opening the page"
    xdotool key F9
    sleep 0.5
    before=$(frames)
    sleep 0.5
    [ "$(frames)" = "$before" ] || failed "the game ran on under the replays page"
    shot page
    # The page's paper over the whole field, the newest row on its highlight.
    more_than "$(share 600x300+40+200 'rgb(255,248,232)')" 0.5 || failed "no replays page shown"
    more_than "$(share 700x20+30+62 'rgb(240,216,144)')" 0.3 || failed "the newest row is not chosen"

    step "a damaged replay"
    xdotool key End Return
    sleep 0.3
    grep -q "watching the replay" "$errors" && failed "a damaged replay was watched"
    xdotool key Delete
    sleep 0.3
    shot confirm
    xdotool key y
    wait_for '[ ! -e "$work/replays/20240101-000000-solo-99.pkreplay" ]' ||
        failed "Y did not delete the damaged replay"
    [ -e "$work/replays/notes.txt" ] || failed "deleting took a foreign file"
    xdotool key Escape
    sleep 0.3
    before=$(frames)
    wait_for '[ "$(frames)" -gt "$before" ]' || failed "Esc did not close the page"

    step "the menu's item"
    xdotool mousemove --window "$window" 500 250 click 3
    sleep 0.3
    # The fourth item of the menu opened at the pointer (after how to play and the settings).
    xdotool mousemove --window "$window" 560 337 click 1
    sleep 0.5
    before=$(frames)
    sleep 0.5
    [ "$(frames)" = "$before" ] || failed "the menu's item did not open the page"

    step "watching"
    xdotool key Home Return
    wait_for 'grep -q "watching the replay .*20240103-101010-hundred-session.pkreplay" "$errors"' ||
        failed "Enter did not watch the newest replay"
    # The caption names the frame shown: "… replay, frame N", "… リプレイ N フレーム".
    replay_caption='(frame|リプレイ) [0-9]'
    wait_for 'xdotool getwindowname "$window" | grep -Eq "(frame|リプレイ) [1-9]"' ||
        failed "the replay does not run"
    sleep 1
    shot watching
    # The sign: its box dark over the field, its first line in yellow.
    more_than "$(share 600x40+25+50 'rgb(32,40,48)')" 0.4 || failed "no sign over the field"
    more_than "$(share 600x24+25+50 'rgb(255,230,0)')" 0.01 || failed "the sign has no title"
    xdotool key F1
    sleep 0.5
    shot keys
    more_than "$(share 400x150+125+220 'rgb(32,40,48)')" 0.4 || failed "F1 did not list the keys"
    xdotool key F1 space
    sleep 0.5
    name=$(xdotool getwindowname "$window")
    sleep 0.5
    [ "$(xdotool getwindowname "$window")" = "$name" ] || failed "Space did not pause the replay"

    step "back to the game"
    xdotool key F9
    sleep 0.8
    shot back
    more_than "$(share 600x300+40+200 'rgb(255,248,232)')" 0.5 || failed "F9 did not go back to the page"
    xdotool getwindowname "$window" | grep -Eq "$replay_caption" && failed "still the replay's caption"
    xdotool key Escape
    stop_game
    step done
    exit 0
fi

exe=$1
assets=$2
replay=$3
copy_game "$assets" "$work"
mkdir -p "$work/replays" "$work/replays/old.pkreplay"
cp "$replay" "$work/replays/20240102-030405-hundred-1234.pkreplay"
cp "$replay" "$work/replays/20240103-101010-hundred-session.pkreplay"
head -c 300 "$replay" >"$work/replays/20240101-000000-solo-99.pkreplay"
echo "mine" >"$work/replays/notes.txt"
for lang in en ja; do
    rm -f "$work/step.txt"
    [ -e "$work/replays/20240101-000000-solo-99.pkreplay" ] ||
        head -c 300 "$replay" >"$work/replays/20240101-000000-solo-99.pkreplay"
    x_session 1280x1024 "$exe" "$lang"
done
