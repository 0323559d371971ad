/*
 * Matches the tune to the game state and loops it. ChooseTune opens a tune only when MusicTrack
 * differs from the one wanted, so repeated calls do not restart it.
 */
#include "music/music.h"

#include <string>

namespace pekorin {

namespace {

void StartTune(GameState& s, MediaPlayer& player, FrameOutput& out, uint64_t now, int32_t track) {
    const std::string name = kTuneFiles[static_cast<size_t>(track)];
    player.LogName = name;
    player.Open(out);
    player.Play(out, now);
    // Set even if the tune could not be loaded, so a missing file is not opened again every frame.
    s.MusicTrack = track;
}

}  // namespace

void ChooseTune(GameState& s, MediaPlayer& player, FrameOutput& out, uint64_t now) {
    if (s.OnTitle() && s.MusicTrack != 0) StartTune(s, player, out, now, 0);
    if (s.InMatch()) {
        if (s.HurryPhase && s.MusicTrack != 2) StartTune(s, player, out, now, 2);
        if (s.MusicTrack != 1 && !s.HurryPhase) StartTune(s, player, out, now, 1);
    }
}

void LoopTune(MediaPlayer& player, FrameOutput& out, uint64_t now) {
    // With nothing loaded both are 0, and 0 > -10 would rewind every frame.
    if (!player.Loaded()) return;
    // A tune of 60000 ms is rewound from position 59991 on.
    if (player.Position(now) > player.Length() - 10) player.Rewind(out, now);
}

}  // namespace pekorin
