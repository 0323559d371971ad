# shellcheck shell=bash
# Sourced by the real-window tests. Each is one script run twice: outside, it makes a work
# folder, runs itself again on a virtual X server of its own and judges what the game left
# there; inside (first argument --inside), it plays the game in the window.
#   source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"
# Outside: $work, gone at the end; copy_game, x_session, fail. Inside: the same $work; step,
# failed, stop_game. Both: wait_for against one deadline.

# window_keys.sh reports as "window keys".
test_name=$(basename "$0" .sh | tr _ ' ')

# One generous deadline for a whole test, scaled up where the game runs slower (the sanitizer
# build sets PEKORIN_TEST_TIME_SCALE), and polling against it instead of fixed sleeps.
deadline=$((SECONDS + ${PEKORIN_WINDOW_DEADLINE:-300} * ${PEKORIN_TEST_TIME_SCALE:-1}))

# Polls a condition (a shell expression) until it holds; false once the deadline passes.
wait_for() {
    until eval "$1"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

if [ "${1:-}" = "--inside" ]; then
    work=$WINDOW_TEST_WORK
    # xvfb-run -a can pick the display another run takes at the same moment; the server that
    # answers is then not ours, or none does. Nothing of the test has run yet: the outside
    # tries a new server.
    if ! xwininfo -root >/dev/null 2>&1; then
        echo "$test_name: no X server of our own on $DISPLAY" >&2
        exit 1
    fi
    touch "$work/x-session-started"
    # The display's own libraries (D-Bus, GL) keep some memory to the end; the leak check of
    # our code is the headless tests' job.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

    # Where the test has got to, for the outside's report; "done" at the end.
    step() { echo "$1" >"$work/step.txt"; }

    # Gives up the test with a reason for the outside, ending the game ($game) if it runs.
    failed() {
        echo "$*" >"$work/failed.txt"
        if [ -n "${game:-}" ]; then
            kill -TERM "$game" 2>/dev/null || true
            wait "$game" 2>/dev/null || true
        fi
        exit 0
    }

    # Ends the game ($game) with SIGTERM, as the system does at log-out: anything but exit
    # status 0 fails the test.
    stop_game() {
        local status=0
        kill -TERM "$game" 2>/dev/null || true
        wait "$game" || status=$?
        [ "$status" = 0 ] || failed "the game ended with exit status $status"
    }
    return 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Fails the test: says why and where the inside had got to, and shows what each game run said
# on its standard error (the files NAME.errors in $work).
fail() {
    local at="" f
    [ ! -s "$work/step.txt" ] || [ "$(cat "$work/step.txt")" = "done" ] ||
        at=" (at: $(cat "$work/step.txt"))"
    echo "$test_name: $*$at"
    for f in "$work"/*.errors; do
        [ ! -s "$f" ] || { echo "--- $(basename "$f")"; cat "$f"; }
    done
    exit 1
} >&2

# copy_game ASSET_DIR DIR...: the game's data (pictures, sounds, tunes, level and scores) in
# each DIR, made where it is missing.
copy_game() {
    local assets=$1 dir
    shift
    for dir in "$@"; do
        mkdir -p "$dir"
        cp -r "$assets"/img "$assets"/snd "$assets"/bgm "$assets"/level.txt "$assets"/Rank.txt "$dir"/
    done
}

# x_session SCREEN ARGUMENT...: runs this script again as `--inside ARGUMENT...` on a virtual
# X server with a screen of SCREEN pixels (WIDTHxHEIGHT). The test fails with the reason the
# inside gave (failed), where it did not get through its steps, or where the session failed.
# An X server resets itself when its last client leaves, and refuses whoever connects
# meanwhile: a game started just after another ended then found no display (one start in
# ten here). -noreset keeps the server as it is between the games.
x_session() {
    local screen=$1 attempt status
    shift
    for attempt in 1 2 3; do
        rm -f "$work/x-session-started"
        status=0
        WINDOW_TEST_WORK=$work xvfb-run -a -s "-screen 0 ${screen}x24 -noreset" \
            bash "$0" --inside "$@" || status=$?
        [ "$status" != 0 ] && [ ! -e "$work/x-session-started" ] || break
        echo "$test_name: the virtual X server did not start (attempt $attempt)" >&2
        sleep 1
    done
    [ ! -e "$work/failed.txt" ] || fail "$(cat "$work/failed.txt")"
    [ "$status" = 0 ] || fail "the X session failed"
    [ ! -e "$work/step.txt" ] || [ "$(cat "$work/step.txt")" = "done" ] || fail "did not get through"
}
