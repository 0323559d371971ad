// Turns the window's mouse and key events into the form's handlers: presses on the
// drawing surface, clicks on the flat buttons, drags on the track bars, the context menu
// and its Ctrl+Z shortcut.
#pragma once

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "game/form.h"
#include "platform/sdl_popup.h"

namespace pekorin {

// A handler of the form to run; the window runs them in order after routing an event.
struct InputCommand {
    enum class Kind { SurfacePress, Click, CtrlZ };
    Kind kind = Kind::Click;
    std::string target;  // Click: SpeedButton1, joybutton1, joyButton2 or N2
    int button = kMouseLeft;
    int x = 0;  // SurfacePress: surface pixels
    int y = 0;

    bool operator==(const InputCommand&) const = default;
};

class InputRouter {
  public:
    explicit InputRouter(TForm1& form) : form_(form) {}

    // Track-bar drags take effect at once; everything else comes back as commands.
    std::vector<InputCommand> Route(const SDL_Event& event);
    // Runs the commands on the form, each guarded like any handler.
    void Run(const std::vector<InputCommand>& commands);

    // The hand pointer belongs over the uncovered part of the drawing surface.
    bool OverSurface(int x, int y);
    PopupMenu& Popup() { return popup_; }
    // Focus went elsewhere: let go of held buttons and close the menu.
    void Reset();
    // The menu's how-to-play item was chosen since the last call.
    bool TakeHelpRequest() { return std::exchange(helpRequested_, false); }
    // The menu's settings item was chosen since the last call.
    bool TakeSettingsRequest() { return std::exchange(settingsRequested_, false); }
    // The menu's replays item was chosen since the last call.
    bool TakeReplaysRequest() { return std::exchange(replaysRequested_, false); }

  private:
    std::vector<InputCommand> Press(const SDL_MouseButtonEvent& e);
    std::vector<InputCommand> Release(const SDL_MouseButtonEvent& e);
    void MoveTrackBar(Control& bar, int x);

    TForm1& form_;
    PopupMenu popup_;
    Control* pressed_ = nullptr;   // flat button under a held left button
    Control* dragging_ = nullptr;  // track bar under a held left button
    bool helpRequested_ = false;
    bool settingsRequested_ = false;
    bool replaysRequested_ = false;
};

}  // namespace pekorin
