#!/usr/bin/env bash
# Listens to the window through SDL's disk audio driver, which writes the final mix to a
# file: a two-player match with many catches and revivals over the match tune mixes without
# one clipped sample, and its music and its effects are each heard on their own. With no
# sound device, standard error holds the game's own line and nothing else.
# The game runs at whatever pace the machine allows; only the samples are judged, never
# their timing.
# Usage: window_sound.sh PEKORIN_EXECUTABLE ASSET_DIR
set -euo pipefail

# shellcheck source=window_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"

if [ "${1:-}" = "--inside" ]; then
    exe=$2
    export SDL_VIDEODRIVER=x11
    # The window's settings of this test's own, never the tester's, and already there, so
    # that the game has nothing to say about them.
    export XDG_CONFIG_HOME="$work/config"
    mkdir -p "$work/config/pekorin"
    printf '[window]\nfullscreen=false\n[sound]\nmute=false\n' >"$work/config/pekorin/settings.ini"

    # listen NAME DATA_DIR FRAMES [VARIABLE=VALUE]...: runs the game (by default watching
    # the replay) until its trace holds FRAMES frames, then stops it.
    game_args=(--replay "$work/session.pkreplay")
    # A game that has ended is a zombie until waited for. Both are called through wait_for.
    # shellcheck disable=SC2317
    running() { [[ "$(ps -o stat= -p "$game" 2>/dev/null)" == [^Z]* ]]; }
    played() { [ -s "$work/$1.jsonl" ] && [ "$(wc -l <"$work/$1.jsonl")" -ge "$2" ]; }
    listen() {
        local name=$1 dir=$2 frames=$3
        shift 3
        env "$@" "$exe" --data-dir "$dir" "${game_args[@]}" \
            --trace "$work/$name.jsonl" 2>"$work/$name.errors" &
        game=$!
        # Each run its own deadline: the whole match alone may take minutes on a busy machine.
        deadline=$((SECONDS + ${PEKORIN_WINDOW_DEADLINE:-300} * ${PEKORIN_TEST_TIME_SCALE:-1}))
        wait_for "played $name $frames || ! running" || true
        played "$name" "$frames" || echo "$name: the replay did not reach frame $frames" >>"$work/failed.txt"
        kill -TERM "$game" 2>/dev/null || true
        local status=0
        wait "$game" || status=$?
        [ "$status" = 0 ] || echo "$name: exit status $status" >>"$work/failed.txt"
    }
    export SDL_AUDIODRIVER=disk
    frames=$(cat "$work/frames.txt")
    SDL_DISKAUDIOFILE="$work/mix.raw" listen mix "$work/full" "$frames"
    # Catches from frame 51, revivals from frame 113: the first 600 frames have several.
    SDL_DISKAUDIOFILE="$work/music.raw" listen music "$work/music-only" 600
    SDL_DISKAUDIOFILE="$work/effects.raw" listen effects "$work/effects-only" 600
    # ALSA with an empty configuration finds no device on any machine. A game of its own,
    # not a replay, so that the window's own sound asks for the title's tune.
    game_args=(--seed 1)
    listen no-device "$work/live" 40 SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$work/empty.conf"
    grep -q '"music":\["open bgm/menu.mid"' "$work/no-device.jsonl" ||
        echo "no-device: the title's tune was never asked for" >>"$work/failed.txt"
    exit 0
fi

exe=$1
assets=$2
golden="$(dirname "${BASH_SOURCE[0]}")/golden"

# The same data three times: whole; with every effect silenced (the same files, their
# samples zero); without the tunes.
copy_game "$assets" "$work/full" "$work/music-only" "$work/effects-only" "$work/live"
rm -r "$work/effects-only/bgm"
for wave in "$work"/music-only/snd/*/*.wav; do
    # 16-bit samples after the "data" tag and its length.
    start=$(($(grep -obUa data "$wave" | head -1 | cut -d: -f1) + 8))
    size=$(stat -c %s "$wave")
    { head -c "$start" "$wave" && head -c $((size - start)) /dev/zero; } >"$wave.silent"
    mv "$wave.silent" "$wave"
done
: >"$work/empty.conf"

# The session: the recorded two-player match of the golden replays, seed and all.
seed=$(sed -n 's/^# seed: //p' "$golden/versus_revive.script")
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$exe" --headless --data-dir "$work/full" \
    --seed "$seed" --script "$golden/versus_revive.script" --record "$work/session.pkreplay" \
    --trace "$work/recorded.jsonl" >/dev/null 2>"$work/record.errors" || fail "recording failed"
wc -l <"$work/recorded.jsonl" >"$work/frames.txt"
grep -q '"music":\["open bgm/vs.mid"' "$work/recorded.jsonl" || fail "the match tune never opened"

x_session 1280x1024 "$exe"

# levels FILE: "SAMPLES CLIPPED PEAK_DBFS RMS_DBFS" of 16-bit signed samples.
levels() {
    od -An -v -td2 -w2 "$1" | awk '
        { x = $1 + 0; n++; a = x < 0 ? -x : x; if (a > peak) peak = a; sum += x * x
          if (x >= 32767 || x <= -32768) clipped++ }
        function db(v) { return v > 0 ? 20 * log(v) / log(10) : -999 }
        END { printf "%d %d %.1f %.1f\n", n, clipped, db(peak / 32768),
              db(n ? sqrt(sum / n) / 32768 : 0) }'
}
for name in mix music effects; do
    read -r samples clipped peak rms < <(levels "$work/$name.raw")
    echo "window sound: $name: $samples samples, $clipped clipped, peak $peak dBFS, RMS $rms dBFS"
    [ "$samples" -gt 0 ] || fail "$name: no samples written"
    [ "$clipped" = 0 ] || fail "$name: $clipped samples clipped"
    # Far above silence and dither, far below full scale.
    awk -v rms="$rms" 'BEGIN { exit !(rms > -45) }' || fail "$name: nearly silent (RMS $rms dBFS)"
    awk -v peak="$peak" 'BEGIN { exit !(peak > -30) }' || fail "$name: nearly silent (peak $peak dBFS)"
done

sdl_says=$(grep -cv '^pekorin: ' "$work/no-device.errors" || true)
[ "$sdl_says" = 0 ] || fail "without a device, $sdl_says lines besides the game's own"
[ "$(wc -l <"$work/no-device.errors")" = 1 ] || fail "without a device, not one line of its own"
grep -q '^pekorin: no sound device: ' "$work/no-device.errors" || fail "without a device, no word of it"
echo "window sound: ok"
