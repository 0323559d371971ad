#!/usr/bin/env bash
# The window on a large virtual screen: the first start opens at twice the client area; at
# about twice its size a click on a menu item and a drag on a track bar land where the
# picture shows them; F11 goes to full screen, the window really the screen's size without
# a window manager, and back; F12 writes an 845 × 637 picture; M
# mutes (the sound device gets silence) and the settings come back at the next start; a
# bad size in the settings file gives a line naming it and the first start's size, and the
# rest of the file stays as the player wrote it; a kept size larger than any window can be
# opens at the screen's size.
# Usage: window_scale.sh PEKORIN_EXECUTABLE ASSET_DIR
set -euo pipefail

# shellcheck source=window_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"

if [ "${1:-}" = "--inside" ]; then
    exe=$2
    export LC_ALL=C.UTF-8 SDL_VIDEODRIVER=x11
    export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures"
    size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
    frames() { wc -l <"$1"; }
    # The size of the game's window once it is `want`, or the last one seen by the deadline.
    # SDL may replace its first window while it sets up drawing, so each look finds it anew.
    settled_size() {
        local want=$1 got="" w
        while :; do
            w=$(xdotool search --pid "$game" 2>/dev/null | tail -1) || true
            if [ -n "$w" ]; then got=$(size "$w" 2>/dev/null) || got=""; fi
            [ "$got" = "$want" ] || [ "$SECONDS" -ge "$deadline" ] && break
            sleep 0.1
        done
        echo "$got"
    }

    step "first start"
    SDL_AUDIODRIVER=dummy "$exe" --data-dir "$work" --seed 1 --trace "$work/a.jsonl" \
        2>"$work/a.errors" &
    game=$!
    wait_for '[ -s "$work/a.jsonl" ]'
    settled_size 1690x1274 >"$work/first-size.txt"
    window=$(xdotool search --pid "$game" | tail -1)

    step "resize to about twice"
    xdotool windowsize "$window" 1700 1280
    wait_for '[ "$(size "$window")" = 1700x1280 ]'
    # 1700 × 1280 shows the client area 2.0094 times, 1698 wide from x = 1.
    at() { awk -v x="$1" -v y="$2" 'BEGIN { s = 1280 / 637; printf "%d %d", 1 + x * s, y * s }'; }
    sleep 0.3
    read -r x y <<<"$(at 140 110)"
    xdotool mousemove --window "$window" "$x" "$y" click 1
    wait_for 'grep -q "\"SoloPlay\":true" "$work/a.jsonl"'

    step "back to the title, drag the speed bar to its end"
    xdotool key ctrl+z
    wait_for '[ "$(tail -1 "$work/a.jsonl" | jq .TitleShown)" = true ]'
    read -r x y <<<"$(at 123 423)"
    read -r x2 _ <<<"$(at 196 423)"
    xdotool mousemove --window "$window" "$x" "$y" mousedown 1
    sleep 0.2
    xdotool mousemove --window "$window" "$x2" "$y"
    sleep 0.2
    xdotool mouseup 1
    wait_for '[ "$(tail -1 "$work/a.jsonl" | jq .controls.hand2.position)" = 5 ]'

    # Without a window manager X resizes no window for full screen: the game makes its
    # window the screen's size itself, so that the picture fits the window it has.
    step "full screen with F11, back with Alt+Enter"
    settings="$work/config/pekorin/settings.ini"
    xdotool key F11
    wait_for 'grep -q "fullscreen=true" "$settings" 2>/dev/null'
    wait_for '[ "$(size "$window")" = 2560x1600 ]' ||
        failed "full screen left the window at $(size "$window"), not the screen's 2560x1600"
    xdotool key alt+Return
    wait_for 'grep -q "fullscreen=false" "$settings"'
    # The menu cursor is on an item: an Enter the game saw would start a match.
    sleep 0.3
    [ "$(tail -1 "$work/a.jsonl" | jq .TitleShown)" = true ] || exit 0
    [ "$(size "$window")" = 1700x1280 ]

    step "screenshot and mute"
    xdotool key F12
    wait_for 'ls "$work"/pictures/pekorin/pekorin-*.png >/dev/null 2>&1'
    xdotool key m
    wait_for 'grep -q "mute=true" "$work/config/pekorin/settings.ini" 2>/dev/null'
    stop_game

    step "the settings come back, muted"
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/muted.raw" "$exe" --data-dir "$work" \
        --seed 1 --trace "$work/b.jsonl" 2>"$work/b.errors" &
    game=$!
    wait_for '[ "$(frames "$work/b.jsonl" 2>/dev/null || echo 0)" -ge 80 ]'
    settled_size 1700x1280 >"$work/second-size.txt"
    stop_game

    step "a bad size in the settings"
    printf '; mine\n[window]\nwidth=oops\n[later]\ncolour=blue\n' >"$work/config/pekorin/settings.ini"
    cp "$work/config/pekorin/settings.ini" "$work/by-hand.ini"
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/heard.raw" "$exe" --data-dir "$work" \
        --seed 1 --trace "$work/c.jsonl" 2>"$work/c.errors" &
    game=$!
    wait_for '[ "$(frames "$work/c.jsonl" 2>/dev/null || echo 0)" -ge 80 ]'
    settled_size 1690x1274 >"$work/third-size.txt"
    stop_game
    cp "$work/config/pekorin/settings.ini" "$work/after-bad.ini"

    # Larger than SDL makes any window: it opens anyway, at most the screen's size.
    step "a kept size too large for any window"
    printf '[window]\nwidth=40000\nheight=30000\n' >"$work/config/pekorin/settings.ini"
    SDL_AUDIODRIVER=dummy "$exe" --data-dir "$work" --seed 1 --trace "$work/d.jsonl" \
        2>"$work/d.errors" &
    game=$!
    wait_for '[ -s "$work/d.jsonl" ]'
    settled_size 2560x1600 >"$work/fourth-size.txt"
    stop_game
    step "done"
    exit 0
fi

exe=$1
assets=$2
copy_game "$assets" "$work"
x_session 2560x1600 "$exe"
[ "$(cat "$work/first-size.txt")" = 1690x1274 ] || fail "first start at $(cat "$work/first-size.txt"), not 2x"
png=$(ls "$work"/pictures/pekorin/pekorin-*.png | head -1)
# The PNG header gives the width and height as big-endian words at bytes 16 and 20.
[ "$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ')" = " 0 0 3 77 0 0 2 125" ] ||
    fail "the screenshot is not 845 x 637"
[ "$(stat -c %s "$png")" -gt 20000 ] || fail "the screenshot looks blank"
grep -q "screenshot saved as $png" "$work/a.errors" || fail "F12 did not say where"
[ "$(cat "$work/second-size.txt")" = 1700x1280 ] || fail "the size did not come back: $(cat "$work/second-size.txt")"
# The loudest 16-bit sample the sound device was given. Muted, the synthesiser's rounding
# leaves a least significant bit here and there; the title tune is thousands strong.
loudest() { od -An -td2 -v "$1" | tr -s ' ' '\n' | awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m + 0 }'; }
[ -s "$work/muted.raw" ] || fail "no sound was mixed at all"
[ "$(loudest "$work/muted.raw")" -le 2 ] || fail "muted, yet something was heard"
grep -q "settings.ini:3: width=oops: expected a whole number from 1 to 65536" "$work/c.errors" ||
    fail "no line about the bad width"
[ "$(cat "$work/third-size.txt")" = 1690x1274 ] || fail "a bad width did not give the first start's size"
# The size the window was left at takes the bad width's place; the rest stays, and a copy of
# the file as the player wrote it.
grep -qx "width=1690" "$work/after-bad.ini" || fail "the width the window was left at is not kept"
grep -qx "; mine" "$work/after-bad.ini" || fail "the player's comment is gone"
grep -qx "colour=blue" "$work/after-bad.ini" || fail "a setting the game does not know is gone"
cmp -s "$work/by-hand.ini" "$work/config/pekorin/settings.ini.bak" ||
    fail "settings.ini.bak is not the file as the player wrote it"
[ "$(loudest "$work/heard.raw")" -ge 1000 ] || fail "unmuted, nothing was heard"
[ "$(cat "$work/fourth-size.txt")" = 2560x1600 ] ||
    fail "a kept size of 40000 x 30000 opened at $(cat "$work/fourth-size.txt")"
grep -q "40000 x 30000 does not fit" "$work/d.errors" || fail "no line about the kept size"
echo "window scale: ok"
