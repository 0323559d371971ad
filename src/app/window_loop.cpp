/*
 * Empties the event queue, then runs at most one tick if the driver says so, and repeats this
 * until a quit event or a stop signal.
 */
#include "app/window_loop.h"

#include "app/session.h"
#include "app/window_chrome.h"
#include "os/stop_signals.h"

namespace pekorin {

void RunWindowLoop(Session& session, WindowChrome& chrome, WindowDriver& driver) {
    bool quit = false;
    while (StopRequests() == 0 && !quit) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) quit = true;
            driver.Handle(event);
        }
        // Checked again here so that no further tick follows a quit.
        if (StopRequests() > 0 || quit) break;
        chrome.KeepSettings(false);
        driver.BeforeTick();
        if (driver.TickDue(SDL_GetTicks64())) {
            chrome.FrameStarted();
            session.Tick();
            driver.AfterTick();
        } else {
            // Sleeps briefly so that waiting does not keep a processor core busy.
            SDL_Delay(1);
        }
    }
}

}  // namespace pekorin
