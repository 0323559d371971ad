#!/usr/bin/env bash
# The window's keys answer on the field, in a real window under a window manager (openbox),
# in Japanese and in English: M says the sound is off and on, F5 to F8 say the volumes and,
# while muted, that nothing is heard; F12 says where the picture went; F11 says full screen
# and back, and full screen on a screen with room for two shows the picture exactly twice.
# The note about a missing game pad leaves the bars and their captions as they were. The
# caption names F1 and the field's own title. The window cannot be made smaller than the game.
# Usage: window_notes.sh PEKORIN_EXECUTABLE ASSET_DIR [SHOTS_DIR]
set -euo pipefail

# shellcheck source=window_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"

if [ "${1:-}" = "--inside" ]; then
    exe=$2
    shots=${3:-}
    export LC_ALL=C.UTF-8 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
    openbox >"$work/openbox.txt" 2>&1 &
    wait_for 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
        failed "openbox did not start"
    size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
    # The colour of one pixel of a picture, as six hex digits.
    pixel() { convert "$1" -crop "1x1+$2+$3" +repage -format '%[hex:p{0,0}]' info: | cut -c1-6; }
    # The same part of two pictures of the client area, pixel for pixel.
    same_part() {
        [ "$(compare -metric AE -crop "$3" +repage "$1" "$2" null: 2>&1)" = 0 ]
    }
    shot() { [ -z "$shots" ] || cp "$1" "$shots/notes32-$2.png"; }

    for lang in en ja; do
        if [ "$lang" = en ]; then
            hint="~Afternoon Hill~ - F1: how to play" pad="which is not connected"
            off="Sound off (M turns it on again)" on="Sound on"
            muted="Volume: music 100 %, effects 100 % (muted: M turns the sound on)"
            heard="Volume: music 90 %, effects 100 %" saved="Screenshot saved as "
            full="Full screen (F11 or Alt+Enter goes back to a window)"
            windowed="In a window (F11 or Alt+Enter for full screen)"
        else
            hint="～午後の丘で～ ― F1：遊び方" pad="つながっていません"
            off="消音（M でもとに戻ります）" on="消音を解除しました"
            muted="音量　音楽 100 %　効果音 100 %（消音中：M で音が出ます）"
            heard="音量　音楽 90 %　効果音 100 %" saved="スクリーンショットを保存しました："
            full="全画面（F11・Alt+Enter でウィンドウに戻ります）"
            windowed="ウィンドウ表示（F11・Alt+Enter で全画面）"
        fi
        errors=$work/$lang.errors
        said() { grep -qxF "pekorin: $1" "$errors"; }
        step "$lang: start"
        XDG_CONFIG_HOME="$work/config-$lang" XDG_PICTURES_DIR="$work/pictures-$lang" \
            "$exe" --data-dir "$work" --seed 1 --scale 1 --lang "$lang" \
            --trace "$work/$lang.jsonl" 2>"$errors" &
        game=$!
        wait_for '[ -s "$work/$lang.jsonl" ]' || failed "no frames"
        window=$(xdotool search --pid "$game" | tail -1)
        wait_for '[ "$(size "$window")" = 845x637 ]' || failed "opened at $(size "$window")"
        xprop -id "$window" _NET_WM_NAME | grep -qF "$hint" ||
            failed "the caption is $(xprop -id "$window" _NET_WM_NAME)"

        step "$lang: the pad note beside the controls"
        sleep 0.5
        import -window "$window" "$work/before.png"
        xdotool mousemove --window "$window" 250 619 click 1
        wait_for 'grep -qF "$pad" "$errors"' || failed "no note about the missing pad"
        sleep 0.5
        import -window "$window" "$work/pad.png"
        shot "$work/pad.png" "pad-note-$lang"
        for part in 150x30+48+408 185x20+32+440 150x30+272+408 161x20+272+440 505x24+216+496; do
            same_part "$work/before.png" "$work/pad.png" "$part" ||
                failed "the pad note covers the control at $part"
        done
        same_part "$work/before.png" "$work/pad.png" 312x60+344+526 &&
            failed "no note below the field"
        xdotool mousemove --window "$window" 250 619 click 1

        step "$lang: mute and the volumes"
        xdotool key m
        wait_for 'said "$off"' || failed "M said nothing"
        xdotool key F6
        wait_for 'said "$muted"' || failed "F6 while muted did not say so"
        sleep 0.3
        import -window "$window" "$work/muted.png"
        shot "$work/muted.png" "muted-volume-$lang"
        xdotool key m
        wait_for 'said "$on"' || failed "M again said nothing"
        xdotool key F5
        wait_for 'said "$heard"' || failed "F5 did not say the volumes"

        step "$lang: a screenshot"
        xdotool key F12
        wait_for 'grep -qF "pekorin: $saved" "$errors"' || failed "F12 said nothing on the field"
        path=$(grep -F "pekorin: $saved" "$errors" | head -1)
        path=${path#"pekorin: $saved"}
        [ -s "$path" ] || failed "the note names $path, which is not there"
        case $path in "$work/pictures-$lang/pekorin/"*.png) ;; *) failed "saved as $path" ;; esac
        sleep 0.3
        import -window "$window" "$work/saved.png"
        shot "$work/saved.png" "screenshot-note-$lang"

        step "$lang: full screen, exactly twice"
        xdotool key F11
        wait_for 'said "$full"' || failed "F11 said nothing"
        wait_for '[ "$(size "$window")" = 2560x1600 ]' || failed "full screen at $(size "$window")"
        sleep 1
        import -window root "$work/full.png"
        shot "$work/full.png" "fullscreen-$lang"
        # Twice is 1690 × 1274 from (435, 163); 2.5 times would fill the height from x = 219.
        [ "$(pixel "$work/full.png" 300 800)" = 000000 ] ||
            failed "full screen is not twice the picture: $(pixel "$work/full.png" 300 800) at 300,800"
        [ "$(pixel "$work/full.png" 1280 100)" = 000000 ] || failed "the picture reaches y = 100"
        [ "$(pixel "$work/full.png" 1280 800)" != 000000 ] || failed "no picture in the middle"
        xdotool key F11
        wait_for 'said "$windowed"' || failed "F11 again said nothing"
        wait_for '[ "$(size "$window")" = 845x637 ]' || failed "back at $(size "$window")"

        step "$lang: no smaller than the game"
        xdotool windowsize "$window" 400 300
        sleep 1
        read -r w h <<<"$(size "$window" | tr x ' ')"
        [ "$w" -ge 845 ] && [ "$h" -ge 637 ] || failed "the window was made ${w}x$h"
        stop_game
    done
    step "done"
    exit 0
fi

exe=$1
assets=$2
shots=${3:-${PEKORIN_SHOTS:-}}
copy_game "$assets" "$work"
x_session 2560x1600 "$exe" "$shots"
echo "window notes: ok"
