// The window's one loop: it takes the window's events, keeps the settings and runs a tick of
// the session whenever the driver (live play, or a replay being watched) says one is due.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace pekorin {

class Session;
class WindowChrome;

class WindowDriver {
  public:
    virtual ~WindowDriver() = default;
    // One event of the window; the loop itself takes only SDL_QUIT. The driver hands the
    // event to the chrome in its own order.
    virtual void Handle(const SDL_Event& event) = 0;
    // Between the events and the tick: the pointer's shape, a menu drawn without frames.
    virtual void BeforeTick() {}
    // Whether a tick runs now; the driver keeps its own pace.
    virtual bool TickDue(uint64_t now) = 0;
    virtual void AfterTick() {}
};

// Runs until the window is closed or a stop is asked for.
void RunWindowLoop(Session& session, WindowChrome& chrome, WindowDriver& driver);

}  // namespace pekorin
