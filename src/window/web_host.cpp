#include "window/web_host.h"

#if defined(__EMSCRIPTEN__)

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "machine/frame_input.h"
#include "window/window_app.h"

namespace pekorin {

namespace {

struct PageHost {
    std::unique_ptr<WindowApp> app;
    bool testClock = false;
    // Turns by the page's timer, each at the next frame's due time: frames as evenly spaced
    // as on the desktop, each shown at the display's next refresh after it. Animation frames
    // alone (?timer=0) space them by the display's refresh instead: at 60 Hz 16.7 and 33.3 ms.
    bool timer = true;
    uint64_t testNow = 0;
    bool ended = false;
    int status = 0;
};

PageHost* host = nullptr;

void End() {
    if (!host || host->ended) return;
    host->ended = true;
    emscripten_cancel_main_loop();
    host->status = host->app->Finish();
    host->app.reset();
    EM_ASM(
        {
            if (Module.pekorinEnded) Module.pekorinEnded($0);
        },
        host->status);
}

// One turn of the page: at an animation frame, at 60 Hz two frames in three, at 120 Hz one
// in three, at 30 Hz sometimes two in one; or with the timer, at the next frame's due time.
void Turn() {
    if (!host || host->ended) return;
    const auto now = static_cast<uint64_t>(emscripten_get_now());
    if (!RunAnimationFrame(*host->app, now)) End();
}

}  // namespace

void HostInPage(std::unique_ptr<WindowApp> app) {
    host = new PageHost;
    host->app = std::move(app);
    host->testClock = EM_ASM_INT({ return Module.pekorinTestClock ? 1 : 0; }) != 0;
    EM_ASM({
        if (Module.pekorinStarted) Module.pekorinStarted();
    });
    if (host->testClock) return;
    // 0: the browser's animation frames; false: main returns, the page keeps running.
    emscripten_set_main_loop(Turn, 0, false);
    host->timer = EM_ASM_INT({ return Module.pekorinTimer == false ? 0 : 1; }) != 0;
    if (!host->timer) return;
    // The runtime's own timer counts from the turn's start and drops the fraction of what is
    // left, waking up to a ms early; the page's clock is read here as the timer is set. With
    // no frame due (the game paused), and while the page is hidden, the turns come from the
    // animation frames: the events at each refresh, nothing at all while hidden.
    EM_ASM({
        Browser.mainLoop.scheduler = function() {
            const wait = document.hidden ? -1 : Module._pekorin_web_timer_wait(performance.now());
            if (wait < 0)
                Browser.requestAnimationFrame(Browser.mainLoop.runner);
            else
                setTimeout(Browser.mainLoop.runner, wait);
        };
    });
}

void OfferAsDownload(const std::string& path) {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    EM_ASM(
        {
            const path = UTF8ToString($0);
            const data = FS.readFile(path);
            FS.unlink(path);
            if (Module.pekorinOffer) Module.pekorinOffer(UTF8ToString($1), data);
        },
        path.c_str(), name.c_str());
}

}  // namespace pekorin

// The page's own calls: its tests' clock, its end and its being hidden.
extern "C" {

// Runs n turns on the test clock, each at the moment its frame is due; the frames run.
EMSCRIPTEN_KEEPALIVE int pekorin_web_step(int n) {
    using pekorin::host;
    if (!host || host->ended) return 0;
    uint64_t ran = 0;
    for (int i = 0; i < n; ++i) {
        pekorin::WindowApp& app = *host->app;
        const uint64_t due = app.NextDue();
        host->testNow = due != 0 ? std::max(due, host->testNow) : host->testNow + pekorin::kTickMs;
        const uint64_t before = app.FramesRun();
        const bool goesOn = app.Step(host->testNow);
        ran += app.FramesRun() - before;
        if (!goesOn) {
            pekorin::End();
            break;
        }
    }
    // What the test reads next is the trace so far.
    if (!host->ended) host->app->FlushTrace();
    return static_cast<int>(ran);
}

// The page's timer, set at `now`: how long it waits for the next frame, or -1 when none is
// due (the game paused or ended).
EMSCRIPTEN_KEEPALIVE int pekorin_web_timer_wait(double now) {
    using pekorin::host;
    if (!host || host->ended) return -1;
    const uint64_t next = host->app->NextDue();
    return next == 0 ? -1 : pekorin::TimerWait(now, next);
}

EMSCRIPTEN_KEEPALIVE double pekorin_web_frames() {
    using pekorin::host;
    return host && host->app ? static_cast<double>(host->app->FramesRun()) : 0;
}

// The page is closed: the game ends in order (scores, settings, the replay kept). The exit
// status, or -1 when the game was not running.
EMSCRIPTEN_KEEPALIVE int pekorin_web_quit() {
    using pekorin::host;
    if (!host || host->ended) return -1;
    pekorin::End();
    return host->status;
}

EMSCRIPTEN_KEEPALIVE void pekorin_web_flush() {
    using pekorin::host;
    if (host && !host->ended) host->app->FlushTrace();
}

// The page is hidden: what the game keeps is written now, as it may never be shown again.
EMSCRIPTEN_KEEPALIVE void pekorin_web_keep() {
    using pekorin::host;
    if (host && !host->ended) host->app->KeepNow();
}

EMSCRIPTEN_KEEPALIVE int pekorin_web_screenshot(const char* path) {
    using pekorin::host;
    if (!host || host->ended) return 0;
    return host->app->SaveScreenshot(path) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void pekorin_web_watch(const char* path) {
    using pekorin::host;
    if (host && !host->ended) host->app->Watch(path);
}

// The statistics line, in a buffer of the page's (kept until the next call).
EMSCRIPTEN_KEEPALIVE const char* pekorin_web_stats() {
    using pekorin::host;
    static std::string line;
    line = host && host->app ? host->app->StatsLine() : std::string();
    return line.c_str();
}
}

#endif
