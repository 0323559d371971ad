#!/usr/bin/env bash
# Renders the game's MIDI tunes to OGG for the browser build, with the synthesizer and the
# soundfont the Linux game plays them with (FluidSynth, TimGM6mb), each cut where the MIDI
# file itself ends as the game reads it, so that the page's tune and the game's clock agree.
# Usage: tools/render-tunes.sh MIDI_LENGTH_TOOL OUT_DIR TUNE.mid...
#   MIDI_LENGTH_TOOL  pekorin-midi-length (tools/web_assets), the game's own reading
#   OUT_DIR           gets NAME.ogg for each NAME.mid
# PEKORIN_SOUNDFONT names another soundfont; PEKORIN_TUNE_QUALITY is oggenc's quality, 3 unless
# set (the three tunes: 2.1 MB at 3, 1.8 at 2, 1.5 at 1, 1.2 at 0).
set -euo pipefail

tool=$1
out=$2
shift 2
soundfont=${PEKORIN_SOUNDFONT:-/usr/share/sounds/sf2/TimGM6mb.sf2}
# The mixer's rate. The gain is half of FluidSynth's in the mixer at its full volume: the
# platform (kRenderedTuneBoost in src/platform/sdl_audio.h) plays these twice as loud as a
# synthesized tune to match, and the loudest tune peaks below full scale in its file.
rate=44100
gain=0.6
quality=${PEKORIN_TUNE_QUALITY:-3}

[ -r "$soundfont" ] || { echo "render-tunes: no soundfont at $soundfont" >&2; exit 1; }
for program in fluidsynth sox oggenc; do
    command -v "$program" >/dev/null || { echo "render-tunes: $program is missing" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

for midi in "$@"; do
    name=$(basename "$midi" .mid)
    ms=$("$tool" "$midi")
    samples=$(((ms * rate + 500) / 1000))
    # FluidSynth renders on past the last event (the notes' release): cut there.
    fluidsynth -n -i -q -g "$gain" -r "$rate" -F "$work/$name.wav" "$soundfont" "$midi" \
        >"$work/$name.log" 2>&1 || { cat "$work/$name.log" >&2; exit 1; }
    rendered=$(soxi -s "$work/$name.wav")
    [ "$rendered" -ge "$samples" ] ||
        { echo "render-tunes: $midi rendered to $rendered samples, fewer than its $samples" >&2; exit 1; }
    sox "$work/$name.wav" "$work/$name.cut.wav" trim 0 "${samples}s"
    # A fixed stream serial number (oggenc picks a random one): the same bytes on every build.
    oggenc -Q -q "$quality" --serial 1 -o "$out/$name.ogg" "$work/$name.cut.wav"
done
