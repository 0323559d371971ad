// The main window as the game sees it: every control as plain data, the game state, the
// services the rules use, what the frame drew and played, and the handlers that the
// platform calls. The rules see the state and the services only; the controls are written
// from the state in one place, at the end of each frame. No pixels live here; the
// presentation layer paints the controls and the frame's draw list.
#pragma once

#include <array>
#include <exception>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/controls.h"
#include "machine/frame_log.h"
#include "machine/platform.h"
#include "machine/services.h"
#include "music/media_player.h"
#include "store/rank_files.h"
#include "world/game_state.h"
#include "world/random.h"

namespace pekorin {

inline constexpr int kClientWidth = 845;
inline constexpr int kClientHeight = 637;

class TForm1 {
  public:
    // dataDir: the folder of the tunes and, unless told otherwise, the two text files,
    // with its separator.
    TForm1(Platform& platform, std::string dataDir, Language language = Language::Japanese);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Start-up: seed, labels, pads, ResetMatch, track bars, frame rate, the two text files
    // and the devices. The pictures and sounds are loaded before, by whoever
    // shows them.
    void FormCreate(uint32_t seed);
    // Shut-down: writes the score file.
    void FormDestroy();
    // One tick of the whole game.
    void DXTimer1Timer();
    // One tick as the timer runs it: a fault that escapes the frame is reported the first
    // time it happens and the game goes back to the title screen, so that a fault that
    // comes back every frame does not raise a box every 25 ms.
    void RunFrame();

    // Event handlers; each reports its own errors in a message box and returns.
    // A mouse button (kMouseLeft …) pressed on the drawing surface at surface pixels x, y.
    void DXDraw1MouseDown(int button, int x, int y);
    void joybutton1Click();
    void joyButton2Click();
    void SpeedButton1Click();
    void N2Click();
    // Ctrl+Z: the shortcut of N2, which works only while N2 is enabled.
    void ShortcutCtrlZ();
    // A click on a flat button or the menu item by name (SpeedButton1, joybutton1,
    // joyButton2, N2): runs its handler when the control is visible and enabled (N2: when
    // enabled). Returns whether the name is one of those.
    bool ClickByName(std::string_view name);

    // A score entered a table, the lifetime count grew or a device was switched: the
    // score file is saved at once, so that a crash later cannot lose it.
    void ScoresChanged();

    // Runs a handler or a frame; an error ends it and is shown in a message box.
    template <typename Handler>
    void Guarded(Handler handler) {
        try {
            handler();
        } catch (const std::exception& e) {
            platform.ShowMessage(e.what());
        }
    }

    // Every control in the order the trace and the renderer walk them.
    std::vector<Control*> AllControls();
    std::vector<const Control*> AllControls() const;
    Control* FindControl(std::string_view name);

    const std::string& DataDir() const { return dataDir_; }

    GameState state;
    Platform& platform;
    Random random;
    FrameLog log;
    MediaPlayer BGM1;  // the hidden media player of the background tunes
    // Where the score file and the titles are; by default in the data folder.
    ScoreFiles files;
    Services io{platform, random, log, files};

    // The controls, top to bottom as the window lays them out.
    Control Label2;        // the title bar of the play field
    Control DXDraw1;       // the 649 × 441 drawing surface of the play field
    Control Label3;        // the instruction line, or what a match is about
    Control SpeedButton1;  // back to the title screen
    Control Label4;        // the time bar, cyan, red in the hurry phase
    Control nowranking;    // the rank title, or the running score of a hundred-critter match
    Control hand2;         // track bar: the player's speed
    Control Text1;         // the speed bar's caption
    Control Hand1;         // track bar: how many critters a match has
    Control Text2;         // the critter count's caption
    Control joyButton2;    // player 2's device: keyboard or game pad 2
    Control joybutton1;    // player 1's device: mouse or game pad 1
    Control Label11;       // heading of the lifetime count
    Control allranking1;   // the lifetime count
    Control Label7;        // heading of the one-player table
    Control alranking1, alranking2, alranking3;  // the one-player table
    Control Label6;                              // heading of the hundred-critter table
    Control ranking1, ranking2, ranking3, ranking4, ranking5, ranking6, ranking7, ranking8,
        ranking9, ranking10;  // the hundred-critter table
    MenuItem N1;              // the context menu's separator
    MenuItem N2;              // the context menu's item back to the title, also Ctrl+Z
    std::array<Control*, 10> RankingLabels{};

  private:
    void BuildControls();
    // The track bars as the player left them between frames, into the state.
    void TakeTrackBars();
    void ReportFrameFault(const std::string& what);

    std::string dataDir_;
    std::set<std::string> reportedFrameFaults_;
};

}  // namespace pekorin
