#!/usr/bin/env bash
# The browser build's tunes as tools/render-tunes.sh makes them: each as long as the game
# reads its MIDI file to be, to the sample, in the mixer's rate and channels, far from silent,
# and without one sample at full scale; and rendered again, the same bytes.
# Usage: rendered_tunes.sh MIDI_LENGTH_TOOL RENDER_SCRIPT WORK_DIR TUNE.mid...
set -euo pipefail

tool=$1
render=$2
work=$3
shift 3
rm -rf "$work"
mkdir -p "$work"
bash "$render" "$tool" "$work" "$@"

failed=0
fail() {
    echo "rendered tunes: $*" >&2
    failed=1
}
for midi in "$@"; do
    name=$(basename "$midi" .mid)
    ogg="$work/$name.ogg"
    [ -s "$ogg" ] || { fail "$name: no $ogg"; continue; }
    ms=$("$tool" "$midi")
    want=$(((ms * 44100 + 500) / 1000))
    samples=$(soxi -s "$ogg")
    rate=$(soxi -r "$ogg")
    channels=$(soxi -c "$ogg")
    [ "$samples" = "$want" ] || fail "$name: $samples samples, its MIDI file $want ($ms ms)"
    [ "$rate" = 44100 ] || fail "$name: rate $rate"
    [ "$channels" = 2 ] || fail "$name: $channels channels"
    clipped=$(sox "$ogg" -t raw -e signed -b 16 -L - | od -An -v -td2 -w2 |
        grep -cE '^ *(32767|-32768)$' || true)
    peak=$(sox "$ogg" -n stats 2>&1 | awk '/^Pk lev dB/ { print $4 }')
    echo "rendered tunes: $name: $ms ms, $samples samples, $clipped clipped, peak $peak dBFS," \
        "$(stat -c %s "$ogg") bytes"
    [ "$clipped" = 0 ] || fail "$name: $clipped samples at full scale"
    awk -v p="$peak" 'BEGIN { exit !(p > -20) }' || fail "$name: nearly silent (peak $peak dBFS)"
done
# The shortest tune again: a build makes the same files every time.
shortest=$(for midi in "$@"; do echo "$("$tool" "$midi") $midi"; done | sort -n | head -1 | cut -d' ' -f2-)
bash "$render" "$tool" "$work/again" "$shortest"
name=$(basename "$shortest" .mid)
cmp -s "$work/$name.ogg" "$work/again/$name.ogg" || fail "$name: rendered twice, two different files"
exit "$failed"
