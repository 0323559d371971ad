#!/usr/bin/env bash
# Watches the 41-second recorded hundred-critter match in a real window on a virtual X
# server with no graphics card (Mesa draws OpenGL on the CPU there), once per scale, and
# prints the game's CPU time per frame and its frame rate, measured from outside: the
# process's CPU time and the wall clock between the replay's first and its last frame.
# A game that knows --stats also prints its own figures, measured inside.
# Usage: bench/window_bench.sh PEKORIN_EXECUTABLE [SCALE...]   (scales default to 1 2)
# Also the peak memory and how many threads used CPU. The game runs muted unless
# BENCH_SOUND=1 (the dummy sound driver either way: the mixer and the synthesizer still run).
# Extra environment (PEKORIN_RENDERER, SDL_RENDER_DRIVER, ...) passes through to the game.
set -euo pipefail

if [ "${1:-}" = "--inside" ]; then
    exe=$2
    scale=$3
    work=$4
    replay=$5
    export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config"
    stats=()
    "$exe" --help 2>&1 | grep -q -- --stats && stats=(--stats)
    mute=(--mute)
    [ "${BENCH_SOUND:-0}" = 1 ] && mute=()
    "$exe" --replay "$replay" --scale "$scale" "${mute[@]}" "${stats[@]}" 2>"$work/stderr-$scale.txt" &
    game=$!
    ticks=$(getconf CLK_TCK)
    cpu() { awk '{print $14 + $15}' "/proc/$game/stat"; }
    now() { date +%s.%N; }
    # The caption counts the frames (xdotool's own name search cannot match it).
    caption() {
        local w
        w=$(xdotool search --pid "$game" 2>/dev/null | tail -1)
        [ -n "$w" ] && xdotool getwindowname "$w" 2>/dev/null
    }
    until [[ "$(caption)" =~ \ [1-9][0-9]*\ フレーム ]]; do sleep 0.01; done
    cpu0=$(cpu)
    t0=$(now)
    until [[ "$(caption)" == *おわり* ]]; do sleep 0.05; done
    cpu1=$(cpu)
    t1=$(now)
    last=$(caption)
    # Peak memory, and the threads that spent more than a tenth of a second of CPU time.
    peak=$(awk '/^VmHWM/ {print $2}' "/proc/$game/status")
    threads=$(find "/proc/$game/task" -mindepth 1 -maxdepth 1 | wc -l)
    busy=0
    sound=0
    for task in "/proc/$game/task"/*; do
        t=$(awk '{print $14 + $15}' "$task/stat" 2>/dev/null || echo 0)
        [ "$t" -gt $((ticks / 10)) ] && busy=$((busy + 1))
        # SDL's thread that mixes the sound, and so runs the synthesizer.
        grep -q '^SDLAudio' "$task/comm" 2>/dev/null && sound=$((sound + t))
    done
    kill -TERM "$game"
    wait "$game" || true
    frames=$(grep -o '[0-9]* フレーム' <<<"$last" | cut -d' ' -f1)
    awk -v s="$scale" -v c0="$cpu0" -v c1="$cpu1" -v t0="$t0" -v t1="$t1" -v hz="$ticks" \
        -v n="$frames" 'BEGIN {
            printf "scale %dx: %d frames in %.2f s wall, %.1f fps, %.2f ms CPU per frame (outside)\n",
                   s, n, t1 - t0, (n - 1) / (t1 - t0), 1000 * (c1 - c0) / hz / n }'
    echo "scale ${scale}x: peak RSS $((peak / 1024)) MiB, $threads threads, $busy of them busier than 0.1 s CPU"
    awk -v s="$scale" -v t="$sound" -v hz="$ticks" -v n="$frames" 'BEGIN {
        printf "scale %dx: the sound thread %.3f ms CPU per frame\n", s, 1000 * t / hz / n }'
    grep -i 'stats' "$work/stderr-$scale.txt" || true
    exit 0
fi

exe=$(realpath "$1")
shift
scales=("$@")
[ ${#scales[@]} -gt 0 ] || scales=(1 2)
replay=$(realpath "$(dirname "${BASH_SOURCE[0]}")/hundred-41s.pkreplay")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for scale in "${scales[@]}"; do
    # Room for the window at twice the client area.
    xvfb-run -a -s "-screen 0 1920x1400x24" bash "${BASH_SOURCE[0]}" --inside "$exe" "$scale" \
        "$work" "$replay"
done
