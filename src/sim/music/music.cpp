/*
 * Starts the tune that fits the game state and rewinds it near its end. ChooseTune can be called
 * repeatedly, because StartTune records the track in MusicTrack and a tune already recorded is not
 * started again.
 */
#include "music/music.h"

#include <string>

#include "game/form.h"

namespace pekorin {

namespace {

void StartTune(TForm1& form, const char* file, int32_t track) {
    const std::string name = std::string("bgm/") + file;
    form.BGM1.FileName = form.state.AppDir + name;
    form.BGM1.LogName = name;
    form.BGM1.Open();
    form.BGM1.Play();
    form.state.MusicTrack = track;
}

}  // namespace

// Track 0 is the title, 1 a match and 2 its hurry phase.
void ChooseTune(TForm1& form) {
    const GameState& s = form.state;
    if (s.OnTitle() && s.MusicTrack != 0) StartTune(form, "menu.mid", 0);
    if (s.InMatch()) {
        if (s.HurryPhase && s.MusicTrack != 2) StartTune(form, "non.mid", 2);
        if (s.MusicTrack != 1 && !s.HurryPhase) StartTune(form, "vs.mid", 1);
    }
}

void LoopTune(TForm1& form) {
    // With nothing loaded both are 0, and 0 > -10 would rewind every frame.
    if (!form.BGM1.Loaded()) return;
    if (form.BGM1.Position() > form.BGM1.Length() - 10) form.BGM1.Rewind();
}

}  // namespace pekorin
