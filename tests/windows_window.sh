#!/usr/bin/env bash
# The Windows release's window under Wine on a virtual X server: it opens through Wine's X11
# driver, plays a recorded session to its end there, and its F12 screenshot of that last
# frame must be the Linux game's, byte for byte (both encode the same pixels with the same
# libpng and zlib, built from the same Debian sources). Then Ctrl+C must end the game in order.
# Before all that, with no display at all, it must say so in one line.
#   tests/windows_window.sh LINUX_PEKORIN WINDOWS_RELEASE_DIR
# WINDOWS_RELEASE_DIR is the unpacked zip (tests/cross_proof.sh leaves one in its work folder).
set -euo pipefail

if [ "${1:-}" != "--inside" ] && [ $# -ne 2 ]; then
    echo "usage: $0 LINUX_PEKORIN WINDOWS_RELEASE_DIR" >&2
    exit 2
fi

# shellcheck source=window_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"

# shellcheck source=wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"

if [ "${1:-}" = "--inside" ]; then
    build=$2
    linux=$3
    # Whatever the tester's locale, the one every Debian's C library has built in, as Wine
    # gets it (wine.sh): the Linux game speaks the Windows game's language (an English locale
    # would caption it in English), and xwininfo spells the Japanese caption in UTF-8 (without
    # a locale it prints "(failure in conversion from UTF8_STRING …)" in its place).
    export SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8
    # shoot NAME COMMAND…: watches the replay to its end, takes the screenshot, ends the game.
    shoot() {
        local name=$1 game window
        shift
        "$@" --replay "$work/session.pkreplay" 2>"$work/$name.errors" &
        game=$!
        # The caption says when the replay has ended: its last frame stays on screen.
        if ! wait_for '! kill -0 "$game" 2>/dev/null || xwininfo -root -tree | grep -q "（おわり）"' ||
            ! kill -0 "$game" 2>/dev/null; then
            echo "$name: the replay never ended in a window" >>"$work/failed.txt"
            kill -TERM "$game" 2>/dev/null || true
            wait "$game" || true
            return
        fi
        window=$(xwininfo -root -tree | grep "（おわり）" | awk '{ print $1 }' | head -n 1)
        xwininfo -id "$window" | sed -n 's/^ *Width: /width /p; s/^ *Height: /height /p' \
            >"$work/$name.window"
        xdotool key F12
        wait_for 'grep -q "screenshot saved as" "$work/$name.errors"' ||
            echo "$name: no screenshot was saved" >>"$work/failed.txt"
        kill -TERM "$game" 2>/dev/null || true
        wait "$game" || true
    }
    if [ "$build" = linux ]; then
        SDL_VIDEODRIVER=x11 XDG_PICTURES_DIR="$work/pictures" XDG_CONFIG_HOME="$work/config" \
            shoot linux "$linux" --data-dir "$work/linux/"
    else
        # A crash of the game ends it with Wine's report on standard error, instead of a
        # dialog on the virtual screen that no one closes.
        "${wine[@]}" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD \
            /d 0 /f >/dev/null 2>&1
        SDL_VIDEODRIVER=windows shoot windows "${wine[@]}" "$work/ペコリン/pekorin.exe"
        # Ctrl+C in the console (Wine hands the game SIGINT as one) ends the game in order:
        # it saves its scores, its own first line over the one written here by hand, and
        # ends with status 0.
        rank="$work/ペコリン/Rank.txt"
        { printf 'saved by hand\r\n'; tail -n +2 "$rank"; } >"$work/rank" && mv "$work/rank" "$rank"
        # Its trace says when the title runs: a stop before then, during start-up, has nothing
        # to save yet.
        trace=$("${winepath[@]}" -w "$work/ctrl-c.jsonl" | tr -d '\r')
        SDL_VIDEODRIVER=windows "${wine[@]}" "$work/ペコリン/pekorin.exe" --trace "$trace" \
            2>"$work/ctrl-c.errors" &
        game=$!
        wait_for '! kill -0 "$game" 2>/dev/null || grep -q "\"TitleShown\":true" "$work/ctrl-c.jsonl" 2>/dev/null' ||
            failed "the title never ran for Ctrl+C"
        kill -INT "$game"
        status=0
        wait "$game" || status=$?
        game=""
        [ "$status" = 0 ] || failed "after Ctrl+C the game ended with exit status $status"
        [ "$(head -n 1 "$rank")" != $'saved by hand\r' ] || failed "Ctrl+C ended the game without saving its scores"
        echo "Ctrl+C: saved, exit status 0" >"$work/ctrl-c.result"
    fi
    exit 0
fi

linux=$(realpath "$1")
release=$(realpath "$2")
root=$(cd "$(dirname "$0")/.." && pwd)

mkdir -p "$work/linux"
cp -r "$root/assets/." "$work/linux/"
cp -r "$release" "$work/ペコリン"
# A session to watch: a golden one, recorded by the Linux game.
script=$root/tests/golden/hundred_record.script
seed=$(sed -n 's/^# seed: \([0-9][0-9]*\)$/\1/p' "$script")
mkdir -p "$work/recording"
cp -r "$root/assets/." "$work/recording/"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$linux" --headless --seed "$seed" \
    --data-dir "$work/recording/" --script "$script" --record "$work/session.pkreplay" \
    --trace "$work/recorded.jsonl" 2>/dev/null || fail "the session could not be recorded"

# With no display at all the release says so in one line and ends with status 1, as the Linux
# game does, instead of a reason of Windows' that names nothing the player can mend. While its
# server runs, Wine keeps one desktop for every program in its folder, with or without a
# display: the check waits for the one before it to end, and its own to end before the window.
"${wineserver[@]}" -w
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "${wine[@]}" "$work/ペコリン/pekorin.exe" >/dev/null \
    2>"$work/no-display.txt" || status=$?
"${wineserver[@]}" -w
said=$(tr -d '\r' <"$work/no-display.txt")
if [ "$status" != 1 ] || [ "$(wc -l <<<"$said")" != 1 ] || [[ $said != "pekorin: no display: "* ]]; then
    fail "with no display the release ended with status $status and said: $said"
fi

# Each on an X server of its own: the Windows game once crashed in Wine when it followed the
# Linux game on the same server, and never alone.
x_session 1280x1024 linux "$linux"
x_session 1280x1024 windows "$linux"
linux_shot=$(sed -n 's/^pekorin: screenshot saved as //p' "$work/linux.errors")
windows_name=$(sed -n 's/^pekorin: screenshot saved as //p' "$work/windows.errors" | tr -d '\r')
windows_shot=$("${winepath[@]}" -u "$windows_name" 2>/dev/null | tr -d '\r')
[ -f "$windows_shot" ] || fail "the Windows screenshot $windows_name is not at $windows_shot"
cp "$windows_shot" "$work/windows.png"
# Wine's Pictures folder may be a link to the home folder: nothing of the test stays there.
rm -f "$windows_shot"
rmdir "$(dirname "$windows_shot")" 2>/dev/null || true
frames=$(wc -l <"$work/recorded.jsonl")
cmp -s "$linux_shot" "$work/windows.png" ||
    fail "frame $frames differs: Linux $linux_shot ($(stat -c %s "$linux_shot") bytes), Windows $(stat -c %s "$work/windows.png") bytes"
echo "windows window: opened at $(tr '\n' ' ' <"$work/windows.window")under Wine (Linux: $(tr '\n' ' ' <"$work/linux.window")), frame $frames the same picture byte for byte; $(cat "$work/ctrl-c.result")"
