#!/usr/bin/env bash
# The record board from a real window on a virtual X server, against a board of the tests'
# own on 127.0.0.1. A record's replay (the golden one-player record, played headless) lies in
# the replays folder: on the replays page U sends it, which without a board in the settings
# only says so; with one, the frames go on while it is sent (the page closed, the board slow
# to answer), the board's verdict comes as a note on the field and at the page's foot, the board got the replay's bytes as they are with the name and a player key, and the
# key is kept in settings.ini. The window's session, played again headless, gives the
# window's own trace: the board's key never reached the game. Given the real board as well,
# the record is sent to it too, which plays it again and places it first.
# Usage: window_board.sh PEKORIN_EXECUTABLE ASSET_DIR FAKE_BOARD SOLO_RECORD_SCRIPT [BOARD]
# With PEKORIN_SHOTS=DIR the pictures it looks at are kept there.
set -euo pipefail

# shellcheck source=window_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"

if [ "${1:-}" = "--inside" ]; then
    exe=$2
    export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8
    export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures"
    settings=$work/config/pekorin/settings.ini
    # run NAME: the game in the window, its trace in NAME.jsonl and its errors in NAME.errors.
    run() {
        trace=$work/$1.jsonl
        errors=$work/$1.errors
        "$exe" --data-dir "$work" --seed 5 --lang en --trace "$trace" \
            --record "$work/$1.pkreplay" 2>"$errors" &
        game=$!
        wait_for '[ -s "$trace" ]' || failed "no frames"
        window=$(xdotool search --pid "$game" | tail -1)
    }
    frames() { wc -l <"$trace"; }
    shot() {
        [ -z "${PEKORIN_SHOTS:-}" ] || import -window "$window" "$PEKORIN_SHOTS/board-$1.png"
    }

    step "no board set"
    mkdir -p "$work/config/pekorin"
    printf '; mine\n[board]\nname=ぺこ太\n' >"$settings"
    run unset
    xdotool key F9
    sleep 0.5
    xdotool key u
    wait_for 'grep -q "No board set: add url=… under \[board\] in $settings" "$errors"' ||
        failed "U without a board set did not say so"
    stop_game
    [ ! -s "$work/board/requests.txt" ] || failed "something was sent without a board set"
    grep -q '^key=' "$settings" && failed "a key was made for a submission that never left"

    step "sending a record"
    printf '; mine\n[board]\nurl=http://127.0.0.1:%s\nname=ぺこ太\n' "$(cat "$work/port")" \
        >"$settings"
    run sent
    xdotool key F9
    sleep 0.5
    shot page
    xdotool key u
    wait_for 'grep -q "Sending the record to the board…" "$errors"' || failed "U sent nothing"
    xdotool key Escape
    # The board holds its answer back: the game plays on meanwhile.
    before=$(frames)
    wait_for '[ "$(frames)" -ge $((before + 20)) ]' || failed "the game stood still"
    grep -q "Accepted" "$errors" && failed "the board answered before it was slow"
    wait_for 'grep -q "Accepted: place 2 this week, place 5 of all time" "$errors"' ||
        failed "no verdict came as a note"
    sleep 0.3
    shot note
    xdotool key F9
    sleep 0.3
    xdotool key u
    wait_for '[ "$(grep -c "Accepted: place 2" "$errors")" = 2 ]' || failed "no second verdict"
    sleep 0.3
    shot verdict
    xdotool key Escape
    sleep 0.3
    stop_game

    if [ -s "$work/real-url" ]; then
        step "the real board"
        sed -i "s|^url=.*|url=$(cat "$work/real-url")|" "$settings"
        run real
        xdotool key F9
        sleep 0.5
        xdotool key u
        wait_for 'grep -q "Accepted: place 1 this week, place 1 of all time" "$errors"' ||
            failed "the real board did not accept the record"
        xdotool key Escape
        sleep 0.3
        stop_game
    fi
    step done
    exit 0
fi

exe=$1
assets=$2
fake_board=$3
script=$4
copy_game "$assets" "$work"
mkdir -p "$work/board"

# The record: the golden one-player session played headless keeps its record's replay in the
# replays folder beside the scores, as the window does.
LC_ALL=C.UTF-8 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$exe" --headless --seed 14 \
    --data-dir "$work" --script "$script" --record "$work/record-session.pkreplay" \
    >/dev/null 2>"$work/record.errors" || fail "the record's session did not play"
record=$(ls "$work"/replays/*-solo-733.pkreplay) || fail "no record's replay was kept"
# Its scores stay the shipped ones: the window's session would start from the record else.
cp "$assets/Rank.txt" "$work/Rank.txt"

# It answers a submission 3 s (times the slow builds' scale) after it came.
"$fake_board" "$work/port" "$work/board" $((3000 * ${PEKORIN_TEST_TIME_SCALE:-1})) \
    2>"$work/board.errors" &
board=$!
trap 'kill "$board" 2>/dev/null || true; rm -rf "$work"' EXIT
wait_for '[ -s "$work/port" ]' || fail "the fake board did not start"

real_board=${5:-}
if [ -n "$real_board" ]; then
    "$real_board" --listen 127.0.0.1:0 --folder "$work/real-board" >"$work/real-board.out" \
        2>"$work/real-board.errors" &
    real=$!
    trap 'kill "$board" "$real" 2>/dev/null || true; rm -rf "$work"' EXIT
    wait_for 'grep -q "listening on http://127.0.0.1:" "$work/real-board.out"' ||
        fail "the real board did not start"
    grep -o 'http://127.0.0.1:[0-9]*' "$work/real-board.out" >"$work/real-url"
fi

x_session 1280x1024 "$exe"

# The record's replay names what it claims: its mode and score.
grep -q "^POST /api/submissions name=ぺこ太 key=[0-9a-f]\{64\} claim=solo 733$" \
    "$work/board/requests.txt" ||
    fail "the board did not get the name, a key and the claim: $(cat "$work/board/requests.txt")"
for body in "$work"/board/body-1 "$work"/board/body-2; do
    cmp -s "$record" "$body" || fail "the board did not get the record's replay as it is"
done
key=$(grep '^POST' "$work/board/requests.txt" | grep -o 'key=[0-9a-f]*' | sort -u)
[ "$(wc -l <<<"$key")" = 1 ] || fail "one player sent with two keys: $key"
settings=$work/config/pekorin/settings.ini
# The player's lines as they were, the key at the end of its section (the window's own
# size and place follow in theirs).
url=http://127.0.0.1:$(cat "$work/port")
[ -z "$real_board" ] || url=$(cat "$work/real-url")
[ "$(head -n 5 "$settings")" = "$(printf '; mine\n[board]\nurl=%s\nname=ぺこ太\n%s' "$url" "$key")" ] ||
    fail "the key was not kept as sent: $(cat "$settings")"

# Music positions follow the wall clock and self-sizing labels the installed font; every
# other field must be the same, frame for frame.
comparable() { jq -c 'del(.music) | .controls |= map_values(del(.width))' "$1"; }
sessions=(unset sent)
[ -z "$real_board" ] || sessions+=(real)
for session in "${sessions[@]}"; do
    LC_ALL=C.UTF-8 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$exe" --headless --lang en \
        --replay "$work/$session.pkreplay" --trace "$work/$session-replayed.jsonl" \
        >/dev/null 2>"$work/replay.errors" || fail "the replay did not play: $(cat "$work/replay.errors")"
    diff <(comparable "$work/$session.jsonl") <(comparable "$work/$session-replayed.jsonl") \
        >"$work/diff.txt" || fail "the replay differs from the window's trace: $(head -c 600 "$work/diff.txt")"
done
echo "window board: ok"
