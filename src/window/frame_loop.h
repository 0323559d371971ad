// What calls the game each frame. The game is an object with a Step for one turn of its
// loop; whoever hosts it decides when to call: on the desktop, the loop here, which sleeps
// until the next frame is due; in a browser, the page's animation frames.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

namespace pekorin {

// The window's side of a turn: its events, then a tick of the session when the driver (live
// play, or a replay being watched) says one is due.
class WindowDriver {
  public:
    virtual ~WindowDriver() = default;
    // One event of the window; the app itself takes only SDL_QUIT. The driver hands the
    // event to the chrome in its own order.
    virtual void Handle(const SDL_Event& event) = 0;
    // Between the events and the tick: the pointer's shape, a menu drawn without frames.
    virtual void BeforeTick() {}
    // Whether a tick runs at `now` (milliseconds); the driver keeps its own pace.
    virtual bool TickDue(uint64_t now) = 0;
    // When the next tick is due, after the last TickDue; 0 while none is coming (paused,
    // unfocused, a replay at its end).
    virtual uint64_t NextDue() const = 0;
    virtual void AfterTick() {}
    // The player chose, since the last call, a replay to watch (live play) or to go back
    // to the game (a replay watched from the live window).
    virtual std::optional<std::string> TakeWatch() { return std::nullopt; }
    virtual bool TakeBackToGame() { return false; }
    // The replay chosen could not be watched: why.
    virtual void WatchFailed(const std::string& /*why*/) {}
};

// Something the frame loop calls.
class SteppedApp {
  public:
    virtual ~SteppedApp() = default;
    // One turn at `now` (milliseconds on the host's clock). False once the app is done.
    virtual bool Step(uint64_t now) = 0;
    // When the next turn has a frame to run; 0 when none is coming.
    virtual uint64_t NextDue() const = 0;
};

// The desktop's host: calls Step until it returns false, sleeping in between on a steady
// high-resolution clock until the next frame's due time, and no longer than a short while
// when none is due, so that the window's events are still taken.
void RunFrameLoop(SteppedApp& app);

// A web page's host: one of the page's animation frames at `now` (milliseconds on the page's
// clock). Frames due by then run at the moment they were due, so that the beat keeps to the
// clock whatever the display's refresh rate; a page starved for a while makes up at most
// kMostFramesPerTurn - 1 frames at once, and one more than kLongestCatchUpMs late starts the
// beat anew instead. False once the app is done.
inline constexpr int kMostFramesPerTurn = 4;
inline constexpr uint64_t kLongestCatchUpMs = 100;
bool RunAnimationFrame(SteppedApp& app, uint64_t now);

// The wait, in whole ms as a page's timer takes it, from `setAt` (the page's clock, to the
// fraction of a ms) to the frame due at `due`: never short of the due time, as a wake a
// fraction early finds no frame due, and the timer set from inside a timer then waits at
// least 4 ms (the browser's floor for nested timers) before the frame runs. 0 for a frame
// already due, never more than a tick.
int TimerWait(double setAt, uint64_t due);

}  // namespace pekorin
