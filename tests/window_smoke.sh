#!/usr/bin/env bash
# Plays the real window on a virtual X server: it opens centred with a client area of
# 845 × 637, held keys reach the game and choose a mode, and a stop signal saves the scores,
# also while the box about a damaged score file waits for its answer. That box shows its
# text with no locale set at all; without OpenGL the software renderer draws the window;
# a window that cannot be made is a clear error.
# Every wait polls against one deadline, PEKORIN_TEST_TIME_SCALE times longer for slow
# builds; a failure prints what was seen: the windows, the game's errors and exit status.
# Usage: window_smoke.sh PEKORIN_EXECUTABLE ASSET_DIR
set -euo pipefail

# shellcheck source=window_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"

# xwininfo prints, and xdotool matches, window names in the locale's character set. The
# games are started with the locales each case asks for.
export LC_ALL=C.UTF-8
box_title="ペコリン探検記２"

# Inside the virtual X server.
if [ "${1:-}" = "--inside" ]; then
    exe=$2
    deadline=$((SECONDS + 90 * ${PEKORIN_TEST_TIME_SCALE:-1}))
    # The window's settings of this test's own, never the tester's.
    export XDG_CONFIG_HOME="$work/config"
    game=""
    status=""

    fail() {
        echo "window smoke, $name: $*"
        echo "--- windows:"
        xwininfo -root -children 2>&1 | sed -n '/child/,$p' || true
        echo "--- the game's errors:"
        cat "$errors" || true
        if ended; then
            [ -n "$status" ] || { status=0; wait "$game" || status=$?; }
            echo "--- it ended with exit status $status"
        else
            echo "--- it is still running"
            kill -KILL "$game" 2>/dev/null || true
        fi
        exit 1
    } >&2

    # Starts the game in the background: start NAME DATA_DIR [VARIABLE=VALUE | -u VARIABLE]…
    start() {
        name=$1
        local dir=$2
        shift 2
        errors=$work/$name.errors
        trace=$dir/trace.jsonl
        rm -f "$trace"
        status=""
        env "$@" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
            "$exe" --data-dir "$dir" --seed 1 --trace "$trace" 2>"$errors" &
        game=$!
    }

    # A child that has ended is a zombie until waited for, or already gone from the table.
    ended() {
        local state
        state=$(ps -o stat= -p "$game" 2>/dev/null) || return 0
        [[ $state == Z* ]]
    }

    # Polls a check until it holds; the game's end or the deadline fails the case.
    await() {
        local what=$1
        shift
        until "$@"; do
            ended && fail "the game ended before $what"
            [ "$SECONDS" -lt "$deadline" ] || fail "no $what before the deadline"
            sleep 0.1
        done
    }

    # The same for what comes after the game has ended, such as its windows leaving the X
    # server, which happens a moment after the process has gone (longer on a busy machine).
    await_after_end() {
        local what=$1
        shift
        until "$@"; do
            [ "$SECONDS" -lt "$deadline" ] || fail "no $what before the deadline"
            sleep 0.1
        done
    }

    finish() {
        until ended; do
            [ "$SECONDS" -lt "$deadline" ] || fail "the game did not end"
            sleep 0.1
        done
        status=0
        wait "$game" || status=$?
    }

    window_shown() { window=$(xdotool search --pid "$game" 2>/dev/null | tail -1); }
    # SDL may replace its first window while it sets up drawing: measure the one that stays.
    window_measured() { window_shown && geometry=$(xwininfo -id "$window" 2>/dev/null); }
    in_trace() { [ -f "$trace" ] && grep -q "$1" "$trace"; }
    box_shown() { box=$(xwininfo -root -children | grep "$box_title" | awk '{print $1}'); }
    box_gone() { ! box_shown; }

    # Frames sample the keys: each is held until the game shows that it saw it.
    hold() {
        local key=$1
        shift
        xdotool keydown "$key"
        await "$@"
        xdotool keyup "$key"
    }

    # A sound score file, in the caller's locale.
    start play "$work/play" -u LC_ALL
    await "title frame" in_trace '"TitleShown":true'
    await "window" window_measured
    grep -q "Width: 845" <<<"$geometry" || fail "client width is not 845: $geometry"
    grep -q "Height: 637" <<<"$geometry" || fail "client height is not 637: $geometry"
    grep -q "Absolute upper-left X:  217" <<<"$geometry" || fail "not centred across: $geometry"
    grep -q "Absolute upper-left Y:  193" <<<"$geometry" || fail "not centred down: $geometry"
    await "title frame" in_trace '"TitleShown":true'
    if [ "${SDL_RENDER_DRIVER:-}" = software ] && grep -q "libGL" "/proc/$game/maps"; then
        fail "the software renderer loaded OpenGL"
    fi
    # The virtual X server offers no direct rendering: OpenGL could only draw on the CPU, so
    # the automatic choice takes the software renderer without making an OpenGL one first.
    if [ -z "${SDL_RENDER_DRIVER:-}" ] && command -v xdpyinfo >/dev/null &&
        ! xdpyinfo -queryExtensions 2>/dev/null | grep -Eq "DRI[23]|NV-GLX" &&
        grep -q "libGL" "/proc/$game/maps"; then
        fail "the automatic renderer choice loaded OpenGL on a display without direct rendering"
    fi
    hold Down "menu cursor on the solo match" in_trace '"MenuCursor":1'
    await "Down let go" in_trace '"MenuCursor":1,"MenuKeyReleased":true'
    hold Return "solo match after Enter" in_trace '"SoloPlay":true'
    await "match tune" in_trace '"music":\["open bgm/vs.mid","play"\]'
    kill -TERM "$game" 2>/dev/null || true
    finish
    [ "$status" = 0 ] || fail "SIGTERM: exit status $status"
    # CP932 for the game's own first line of Rank.txt: the save on the stop signal happened.
    [ "$(head -c 1 "$work/play/Rank.txt")" = "{" ] || fail "Rank.txt was not saved on SIGTERM"
    [ "$(wc -l <"$work/play/Rank.txt")" -eq 17 ] || fail "Rank.txt does not have 17 lines"

    # A damaged score file with no locale at all: start-up shows its box; the stop comes
    # while the box is up.
    start damaged "$work/damaged" -u LC_ALL -u LC_CTYPE -u LANG -u LANGUAGE
    await "box about the damaged Rank.txt" box_shown
    # SDL gives a box whose text it could not measure its least width, 200.
    width=$(xwininfo -id "$box" | awk '/Width:/ {print $2}')
    [ "$width" -gt 200 ] || fail "the box has no text (width $width)"
    kill -TERM "$game" 2>/dev/null || true
    finish
    [ "$status" = 0 ] || fail "SIGTERM during the box: exit status $status"
    await_after_end "end of the box with the game" box_gone
    [ "$(head -c 1 "$work/damaged/Rank.txt")" = "{" ] || fail "SIGTERM during the box: Rank.txt not saved"
    grep -q "not a score" "$work/damaged/Rank.txt.bak" || fail "SIGTERM during the box: damaged file not kept"

    # No OpenGL library to load: the software renderer draws the window.
    start no-opengl "$work/play" -u SDL_RENDER_DRIVER SDL_OPENGL_LIBRARY=/nonexistent/libGL.so
    await "window" window_shown
    await "title frame" in_trace '"TitleShown":true'
    kill -TERM "$game" 2>/dev/null || true
    finish
    [ "$status" = 0 ] || fail "SIGTERM: exit status $status"

    # No X visual has this id: the window cannot be made.
    start no-visual "$work/play" SDL_VIDEO_X11_WINDOW_VISUALID=0x7fffffff
    finish
    [ "$status" = 1 ] || fail "exit status $status, not 1"
    grep -q "^pekorin: cannot open the window: " "$errors" || fail "no clear error"
    exit 0
fi

exe=$1
assets=$2
copy_game "$assets" "$work/play" "$work/damaged"
# A sound score file whose first line (never read) is not the game's own: the save on the
# stop signal is seen when the game's own line comes back.
{ printf 'saved by hand\r\n'; tail -n +2 "$assets/Rank.txt"; } >"$work/play/Rank.txt"
printf 'saved by hand\r\nnot a score\r\n' >"$work/damaged/Rank.txt"

x_session 1280x1024 "$exe"
echo "window smoke: ok"
