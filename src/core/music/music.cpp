#include "music/music.h"

#include <string>

namespace pekorin {

namespace {

void StartTune(GameState& s, MediaPlayer& player, const char* file, int32_t track) {
    const std::string name = std::string("bgm/") + file;
    player.FileName = player.Folder + name;
    player.LogName = name;
    player.Open();
    player.Play();
    s.MusicTrack = track;
}

}  // namespace

void ChooseTune(GameState& s, MediaPlayer& player) {
    if (s.OnTitle() && s.MusicTrack != 0) StartTune(s, player, "menu.mid", 0);
    if (s.InMatch()) {
        if (s.HurryPhase && s.MusicTrack != 2) StartTune(s, player, "non.mid", 2);
        if (s.MusicTrack != 1 && !s.HurryPhase) StartTune(s, player, "vs.mid", 1);
    }
}

void LoopTune(MediaPlayer& player) {
    // With nothing loaded both are 0, and 0 > -10 would rewind every frame.
    if (!player.Loaded()) return;
    if (player.Position() > player.Length() - 10) player.Rewind();
}

}  // namespace pekorin
