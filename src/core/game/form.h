// The game on a machine: before each step it reads the machine's input into the step's
// events, after it it plays, shows and saves what the step caused, and it keeps the score
// files. The window, the headless runner and the tests drive a game through it; the game
// itself is the value `game`, which it alone steps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "machine/frame_output.h"
#include "machine/platform.h"
#include "machine/services.h"
#include "store/rank_files.h"

namespace pekorin {

class TForm1 {
  public:
    // dataDir: the folder of the tunes and, unless told otherwise, the two text files,
    // with its separator.
    TForm1(Platform& platform, std::string dataDir, Language language = Language::Japanese);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Start-up: the game started with the seed, then the two text files and the devices.
    // The pictures and sounds are loaded before, by whoever shows them.
    void FormCreate(uint32_t seed);
    // Shut-down: writes the score file.
    void FormDestroy();
    // One tick of the whole game as the timer runs it: the machine's input, one step, and
    // its output played, saved and shown.
    void RunFrame();
    void DXTimer1Timer() { RunFrame(); }

    // Event handlers between frames: each is a step that takes the one event and runs no
    // frame. A mouse button (kMouseLeft …) pressed on the drawing surface at surface pixels x, y.
    void DXDraw1MouseDown(int button, int x, int y);
    void joybutton1Click() { Take(InputEvent::ClickOn(game.joybutton1.name)); }
    void joyButton2Click() { Take(InputEvent::ClickOn(game.joyButton2.name)); }
    void SpeedButton1Click() { Take(InputEvent::ClickOn(game.SpeedButton1.name)); }
    void N2Click() { Take(InputEvent::ClickOn(game.N2.name)); }
    // Ctrl+Z: the shortcut of N2, which works only while N2 is enabled.
    void ShortcutCtrlZ() { Take(InputEvent::CtrlZ()); }
    // A click on a flat button or the menu item by name (SpeedButton1, joybutton1,
    // joyButton2, N2): runs its handler when the control is visible and enabled (N2: when
    // enabled). Returns whether the name is one of those.
    bool ClickByName(std::string_view name);
    // A drag of a track bar to a position; one that is hidden or disabled does not move.
    void DragTrackBar(std::string_view name, int position);
    // Takes one event between frames.
    void Take(const InputEvent& event);

    // Saves the score file now, showing a failure in a message box.
    void ScoresChanged();

    // Tells the machine the tune the game is playing now, after steps that were not carried:
    // from the tune's start, since the machine cannot be told a position. A tune that is
    // missing still stops the one before.
    void ResumeTune();

    // While muted, a step's output goes to the log and nowhere else: no sound, tune, report,
    // message box, score save, finished frame or note of what was taken. Seeking in a replay
    // runs its frames so, changing the game alone.
    bool muted = false;

    // What the steps since the last Clear caused: the trace writes it after every frame.
    FrameOutput log;
    // Told of every event the game took, in order, for the session's replay.
    std::function<void(const InputEvent&)> noteTaken;

    Game game;
    Platform& platform;
    // Where the score file and the titles are; by default in the data folder.
    ScoreFiles files;
    // What the rules see when a test runs one of them alone: the game's input and chance,
    // and this host's log as their output.
    Services io{game.held, game.random, log};

  private:
    // The machine's keys, cursor and the pads the game listens to, as events where they
    // differ from what the game last heard.
    void ReadMachine(FrameInput& input);
    // Plays, saves and shows what a step caused, and keeps it in the log.
    void Carry(const FrameOutput& out);

    FrameInput input_;
    FrameOutput out_;
};

}  // namespace pekorin
