/*
 * Runs the game against a machine. RunFrame and Take both fill input_, let Step change the game
 * and write out_, then hand out_ to Carry, which plays, saves and shows the effects. RunFrame
 * sends what differs between the platform and game.held and asks for a frame; Take sends a single
 * event without one. Both reuse the same two buffers, so a nested step overwrites them.
 */
#include "game/form.h"

#include <utility>

#include "game/step.h"
#include "os/report.h"

namespace pekorin {

TForm1::TForm1(Platform& p, std::string dataDir, Language language)
    : game(std::move(dataDir), language), platform(p) {}

void TForm1::FormCreate(uint32_t seed) {
    // Comes first because the files are read into the started game's state. Messages from both
    // file steps are gathered and shown once the state is complete.
    StartGame(game, seed);
    // An installed game keeps the scores in the player's own folder, chosen before this.
    if (files.RankFile.empty()) files.RankFile = game.DataDir() + "Rank.txt";
    files.LevelFile = game.DataDir() + "level.txt";
    Messages messages;
    ReadRankFiles(game.state, files, messages);
    ConvertDevices(game.state, files, messages);
    for (const std::string& m : messages) platform.ShowMessage(m);
}

void TForm1::FormDestroy() {
    ScoresChanged();
}

void TForm1::ScoresChanged() {
    Messages messages;
    SaveScores(game.state, files, messages);
    for (const std::string& m : messages) platform.ShowMessage(m);
}

// Appends to input.events, so the caller must clear them first. Whatever equals game.held yields
// no event: a key kept down over ten frames is sent once.
void TForm1::ReadMachine(FrameInput& input) {
    const HeldInput& held = game.held;
    for (size_t k = 0; k < kKeyCount; ++k) {
        const Key key = static_cast<Key>(k);
        const bool down = platform.KeyDown(key);
        if (down != held.KeyDown(key)) input.events.push_back(InputEvent::KeyChange(key, down));
    }
    const TPoint cursor = platform.Cursor();
    if (!(cursor == held.cursor)) input.events.push_back(InputEvent::CursorAt(cursor));
    // Only a pad the game listens to is read, as the frame would read it.
    const bool listens[] = {game.state.P1Device == 1, game.state.P2Device == 1};
    // Pads are numbered from 1, but listens and held.pads are indexed from 0.
    for (int pad = 1; pad <= 2; ++pad) {
        if (!listens[pad - 1]) continue;
        PadReading now;
        now.connected = platform.ReadPad(pad, now.info);
        // An absent pad's reading is blanked, so that leftover values cannot make two absent
        // readings differ and send PadGone again.
        if (!now.connected) now.info = {};
        if (now == held.pads[static_cast<size_t>(pad - 1)]) continue;
        input.events.push_back(now.connected ? InputEvent::PadReads(pad, now.info)
                                             : InputEvent::PadGone(pad));
    }
    input.nowMs = platform.NowMs();
}

void TForm1::RunFrame() {
    input_.events.clear();
    input_.runFrame = true;
    ReadMachine(input_);
    Step(game, input_, out_);
    Carry(out_);
}

void TForm1::Take(const InputEvent& event) {
    input_.events.assign(1, event);
    // Refreshed here too, because input_ still holds the time of the step before.
    input_.nowMs = platform.NowMs();
    input_.runFrame = false;
    Step(game, input_, out_);
    Carry(out_);
}

void TForm1::DXDraw1MouseDown(int button, int x, int y) {
    Take(InputEvent::SurfacePress(button, x, y));
}

bool TForm1::ClickByName(std::string_view name) {
    for (const std::string* known :
         {&game.N2.name, &game.SpeedButton1.name, &game.joybutton1.name, &game.joyButton2.name}) {
        if (name != *known) continue;
        Take(InputEvent::ClickOn(std::string(name)));
        return true;
    }
    return false;
}

void TForm1::DragTrackBar(std::string_view name, int position) {
    Take(InputEvent::TrackTo(std::string(name), position));
}

void TForm1::ResumeTune() {
    // Opened even when the tune is stopped; only the play command depends on Playing.
    platform.MusicOpen(game.BGM1.FileName());
    if (game.BGM1.Playing()) platform.MusicPlay();
}

void TForm1::Carry(const FrameOutput& out) {
    if (muted) {
        log.Append(out);
        return;
    }
    if (noteTaken)
        for (const InputEvent& e : out.taken) noteTaken(e);
    for (const std::string& sound : out.sounds) platform.PlayWave(sound);
    for (const TuneCommand& tune : out.tunes) {
        switch (tune.kind) {
            case TuneCommand::Kind::Open:
                platform.MusicOpen(tune.path);
                break;
            case TuneCommand::Kind::Play:
                platform.MusicPlay();
                break;
            case TuneCommand::Kind::Rewind:
                platform.MusicRewind();
                break;
        }
    }
    for (const std::string& line : out.reports) Report(line);
    Messages messages = out.messages;
    // Done before the message loop, so that a failed save adds its text to the copy and is shown
    // with the step's own messages.
    if (out.scoresChanged) SaveScores(game.state, files, messages);
    // The machine paints the log's pictures: they must be there before the frame is shown.
    log.Append(out);
    if (out.frameRan) platform.Flip();
    // Last, and from a copy: a message box may run the window's events, and so another step.
    for (const std::string& m : messages) platform.ShowMessage(m);
}

}  // namespace pekorin
