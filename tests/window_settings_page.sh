#!/usr/bin/env bash
# The settings page in a real window on a virtual X server: F2 opens it and the game stands
# still, the arrow keys turn the music down and choose English without moving the title menu
# beneath, Esc goes back to the game, and settings.ini keeps the player's own lines beside
# the new values. The next start speaks English. Screenshots of the page in both languages
# go to $PEKORIN_SHOTS when it is set.
# Usage: window_settings_page.sh PEKORIN_EXECUTABLE ASSET_DIR
set -euo pipefail

# shellcheck source=window_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"

if [ "${1:-}" = "--inside" ]; then
    exe=$2
    export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8
    export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures"
    settings=$work/config/pekorin/settings.ini
    mkdir -p "$(dirname "$settings")"
    printf '; my own\n[sound]\nloudness=11\nmusic_volume=100\n' >"$settings"
    trace=$work/window.jsonl
    "$exe" --data-dir "$work" --seed 5 --trace "$trace" 2>"$work/game.errors" &
    game=$!
    frames() { wc -l <"$trace"; }
    shot() { [ -z "${PEKORIN_SHOTS:-}" ] || import -window root "$PEKORIN_SHOTS/$1" 2>/dev/null || true; }
    wait_for '[ -s "$trace" ]' || failed "no frames"
    window=$(xdotool search --pid "$game" | tail -1)

    step "opening the page"
    xdotool key F2
    sleep 0.5
    before=$(frames)
    sleep 0.6
    [ "$(frames)" = "$before" ] || failed "frames ran while the page was open"
    shot settings32-ja.png

    step "changing the music and the language"
    xdotool key Left
    for _ in 1 2 3 4 5; do xdotool key Down; done
    xdotool key Right
    sleep 0.3
    [ "$(frames)" = "$before" ] || failed "frames ran while the page was open"
    wait_for 'grep -q "音量　音楽 90 %　効果音 100 %" "$work/game.errors"' ||
        failed "the page did not turn the music down"

    step "back to the game"
    xdotool key Escape
    wait_for '[ "$(frames)" -gt "$((before + 10))" ]' || failed "the game did not go on"
    tail -n 1 "$trace" | grep -q '"MenuCursor":0' || failed "the page's keys moved the title menu"
    wait_for 'grep -q "^language=en" "$settings"' || failed "the language was not kept"
    stop_game
    grep -q '^; my own$' "$settings" || failed "the comment is gone: $(cat "$settings")"
    grep -q '^loudness=11$' "$settings" || failed "the unknown line is gone: $(cat "$settings")"
    grep -q '^music_volume=90$' "$settings" || failed "the music's volume: $(cat "$settings")"
    grep -q '^effect_volume' "$settings" && failed "an unchanged setting was written"

    step "the next start speaks English"
    "$exe" --data-dir "$work" --seed 5 --trace "$work/second.jsonl" 2>"$work/second.errors" &
    game=$!
    wait_for '[ -s "$work/second.jsonl" ]' || failed "no frames the second time"
    sleep 0.5
    window=$(xdotool search --pid "$game" | tail -1)
    xdotool getwindowname "$window" | grep -q "Pekorin" || failed "not English: $(xdotool getwindowname "$window")"
    # From the context menu this time.
    xdotool mousemove --window "$window" 600 300 click 3
    sleep 0.3
    xdotool mousemove --window "$window" 620 363 click 1
    sleep 0.6
    before=$(wc -l <"$work/second.jsonl")
    sleep 0.6
    [ "$(wc -l <"$work/second.jsonl")" = "$before" ] || failed "the menu's item did not open the page"
    shot settings32-en.png
    xdotool key Escape
    stop_game
    step done
    exit 0
fi

exe=$1
assets=$2
copy_game "$assets" "$work"
x_session 1280x1024 "$exe"
echo "window settings page: ok"
