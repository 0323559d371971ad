#!/usr/bin/env bash
# The real window in English: an English locale opens the title screen with English
# captions and window title, and a solo match goes on in English; F12 writes the picture.
# The language setting wins over the locale, and --lang over both.
# Usage: window_english.sh PEKORIN_EXECUTABLE ASSET_DIR
set -euo pipefail

# shellcheck source=window_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"

if [ "${1:-}" = "--inside" ]; then
    exe=$2
    export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
    export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures"
    unset LC_ALL LC_MESSAGES LANGUAGE
    caption() { tail -1 "$1" | jq -r ".controls.$2.caption"; }
    # Runs the game until its first title frame: run NAME LANG [ARGUMENT...]
    run() {
        local name=$1 lang=$2
        shift 2
        LANG=$lang "$exe" --data-dir "$work" --seed 1 --trace "$work/$name.jsonl" "$@" \
            2>"$work/$name.errors" &
        game=$!
        wait_for '[ -s "$work/$name.jsonl" ]'
    }

    step "an English locale"
    run en en_US.UTF-8
    wait_for 'window=$(xdotool search --pid "$game" 2>/dev/null | tail -1)'
    xwininfo -id "$window" | sed -n 's/.*"\(.*\)"$/\1/p' >"$work/window-name.txt"
    caption "$work/en.jsonl" Label2 >"$work/en-title.txt"
    # Every caption of the title frame, one a line.
    tail -1 "$work/en.jsonl" | jq -r '.controls[].caption' >"$work/en-captions.txt"
    xdotool key F12
    wait_for 'ls "$work"/pictures/pekorin/pekorin-*.png >/dev/null 2>&1'
    xdotool keydown Down
    wait_for '[ "$(tail -1 "$work/en.jsonl" | jq .MenuCursor)" = 1 ]'
    xdotool keyup Down
    xdotool keydown Return
    wait_for 'grep -q "\"SoloPlay\":true" "$work/en.jsonl"'
    xdotool keyup Return
    wait_for '[ "$(tail -1 "$work/en.jsonl" | jq .SoloPlay)" = true ]'
    caption "$work/en.jsonl" Label3 >"$work/en-match.txt"
    stop_game

    step "the setting over a Japanese locale"
    mkdir -p "$work/config/pekorin"
    printf '[game]\nlanguage=en\n' >"$work/config/pekorin/settings.ini"
    run setting ja_JP.UTF-8
    caption "$work/setting.jsonl" Label2 >"$work/setting-title.txt"
    stop_game

    step "--lang over the setting and the locale"
    run option en_US.UTF-8 --lang ja
    caption "$work/option.jsonl" Label2 >"$work/option-title.txt"
    stop_game
    step "done"
    exit 0
fi

exe=$1
assets=$2
copy_game "$assets" "$work"
x_session 1280x1024 "$exe"
english_title="Pekorin's Expedition ~Afternoon Hill~"
[ "$(cat "$work/en-title.txt")" = "$english_title" ] || fail "title line: $(cat "$work/en-title.txt")"
grep -q "Pekorin's Expedition" "$work/window-name.txt" || fail "window title: $(cat "$work/window-name.txt")"
[ "$(wc -l <"$work/en-captions.txt")" -gt 20 ] || fail "the trace shows too few captions"
# Kana, kanji, ideographic punctuation and the full- and half-width forms.
if LC_ALL=C.UTF-8 grep -P '[\x{3000}-\x{30FF}\x{3400}-\x{9FFF}\x{F900}-\x{FAFF}\x{FF00}-\x{FFEF}]' \
    "$work/en-captions.txt" >"$work/japanese.txt"; then
    fail "Japanese on the English title: $(cat "$work/japanese.txt")"
fi
grep -q "^ *Time's up in [0-9]* seconds" "$work/en-match.txt" || fail "the match: $(cat "$work/en-match.txt")"
png=$(ls "$work"/pictures/pekorin/pekorin-*.png | head -1)
[ "$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ')" = " 0 0 3 77 0 0 2 125" ] ||
    fail "the screenshot is not 845 x 637"
if [ -n "${PEKORIN_KEEP_SCREENSHOT:-}" ]; then cp "$png" "$PEKORIN_KEEP_SCREENSHOT"; fi
[ "$(cat "$work/setting-title.txt")" = "$english_title" ] ||
    fail "language=en in a Japanese locale: $(cat "$work/setting-title.txt")"
[ "$(cat "$work/option-title.txt")" = "ペコリン探検記 ～午後の丘で～" ] ||
    fail "--lang ja: $(cat "$work/option-title.txt")"
echo "window english: ok"
