// The main window: every control, the picture and sound lists, the drawing surface,
// the game state, and the handlers that the platform calls.
#pragma once

#include <SDL.h>

#include <array>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls.h"
#include "app/frame_log.h"
#include "platform/platform.h"
#include "present/catalogue.h"
#include "present/media_player.h"
#include "world/game_state.h"
#include "world/random.h"

namespace pekorin {

inline constexpr int kClientWidth = 845;
inline constexpr int kClientHeight = 637;
inline constexpr const char* kApplicationTitle = "ペコリン探検記２　～仮題～";
inline constexpr const char* kWindowCaption = "　　ペコリン探検記　～午後の丘で～ ";

class TForm1 {
  public:
    TForm1(Platform& platform, std::string appDir);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Start-up: seed, labels, pads, ResetMatch, track bars, frame rate, AppDir, the two
    // text files and the devices. Throws AssetError when a picture or sound is unusable.
    void FormCreate(uint32_t seed);
    // Shut-down: writes the score file.
    void FormDestroy();
    // One tick of the whole game.
    void DXTimer1Timer();

    // Event handlers; each reports its own errors in a message box and returns.
    void DXDraw1MouseDown(int button, int x, int y);
    void joybutton1Click();
    void joyButton2Click();
    void SpeedButton1Click();
    void N2Click();
    // Ctrl+Z: the shortcut of N2, which works only while N2 is enabled.
    void ShortcutCtrlZ();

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

    // Starts a sound of DXoto1 by name and notes it in the frame log.
    void PlaySound(std::string_view name);
    // The death sound: "死亡1" or "死亡2", drawn anew at every death.
    void PlayDeathSound();

    // Every control in the order the trace and the renderer walk them.
    std::vector<Control*> AllControls();
    Control* FindControl(std::string_view name);

    GameState state;
    Platform& platform;
    Random random;
    Catalogue catalogue;
    FrameLog log;
    MediaPlayer BGM1;
    SDL_Surface* backBuffer = nullptr;  // DXDraw1's 649 × 441 surface

    Control Label2, DXDraw1, Label3, SpeedButton1, Label4, nowranking, hand2, Text1, Hand1, Text2,
        joyButton2, joybutton1, Label11, allranking1, Label7, alranking1, alranking2, alranking3,
        Label6, ranking1, ranking2, ranking3, ranking4, ranking5, ranking6, ranking7, ranking8,
        ranking9, ranking10;
    MenuItem N1, N2;
    std::array<Control*, 10> RankingLabels{};

  private:
    void BuildControls();
};

}  // namespace pekorin
