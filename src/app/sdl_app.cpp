#include "app/sdl_app.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "app/session.h"
#include "game/form.h"
#include "platform/sdl_input.h"
#include "platform/sdl_pacing.h"
#include "platform/sdl_platform.h"
#include "platform/sdl_window.h"
#include "platform/stop_signals.h"
#include "present/catalogue.h"
#include "present/field_painter.h"

namespace pekorin {

namespace {

bool StopRequested() {
    return StopRequests() > 0;
}

// SDL is started for the window's lifetime and stopped on every way out.
struct SdlSession {
    bool ok = false;
    SdlSession() {
        // The application's own name where SDL passes one on (the sound server's stream
        // name). X11's WM_CLASS is a Latin-1 property, so it keeps the executable's name.
        SDL_SetHint(SDL_HINT_APP_NAME, kApplicationTitle);
        // We catch SIGINT and SIGTERM ourselves, so that the scores are saved first.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;
    }
    ~SdlSession() { SDL_Quit(); }
};

class WindowLoop {
  public:
    WindowLoop(TForm1& form, SdlPlatform& platform, GameWindow& window, FieldPainter& painter,
               TraceWriter* trace)
        : platform_(platform), window_(window), input_(form), clock_(form, trace) {
        platform_.Attach(&form, &painter, &input_.Popup());
        focused_ = window_.HasFocus();
    }

    void Run() {
        while (!StopRequested() && !quit_) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) Handle(event);
            if (StopRequested() || quit_) break;
            UpdatePointer();
            const FrameDecision d = DecideFrame(SDL_GetTicks64(), nextDue_, focused_);
            nextDue_ = d.nextDue;
            if (d.run) {
                clock_.RunFrame();
            } else {
                SDL_Delay(1);
            }
        }
    }

  private:
    void Handle(const SDL_Event& event) {
        platform_.Pads().HandleEvent(event);
        if (event.type == SDL_QUIT) quit_ = true;
        if (event.type == SDL_WINDOWEVENT) HandleWindowEvent(event.window);
        const bool menuWasOpen = input_.Popup().IsOpen();
        input_.Run(input_.Route(event));
        if (menuWasOpen || input_.Popup().IsOpen()) menuChanged_ = true;
    }

    void HandleWindowEvent(const SDL_WindowEvent& e) {
        switch (e.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused_ = false;
                input_.Reset();
                menuChanged_ = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                menuChanged_ = true;
                break;
            default:
                break;
        }
    }

    void UpdatePointer() {
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        const bool hand = input_.OverSurface(x, y) && !input_.Popup().IsOpen();
        if (hand != handShown_) {
            SDL_SetCursor(hand ? window_.hand.get() : window_.arrow.get());
            handShown_ = hand;
        }
        // Frames redraw the menu anyway; without them (no focus) it is drawn here.
        if (menuChanged_ && !focused_) platform_.Present();
        if (menuChanged_ && focused_ && input_.Popup().IsOpen()) platform_.Present();
        menuChanged_ = false;
    }

    SdlPlatform& platform_;
    GameWindow& window_;
    InputRouter input_;
    FrameClock clock_;
    bool focused_ = false;
    bool quit_ = false;
    bool handShown_ = false;
    bool menuChanged_ = false;
    uint64_t nextDue_ = 0;
};

}  // namespace

int RunWindow(const Options& options, const std::string& appDir) {
    // From the start: a stop asked for while the window is still being set up ends the
    // game the same orderly way, scores saved.
    CatchStopSignals();
    SdlSession sdl;
    if (!sdl.ok) {
        std::fprintf(stderr, "pekorin: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    GameWindow window;
    if (!window.Open()) {
        std::fprintf(stderr, "pekorin: cannot open the window: %s\n", SDL_GetError());
        return 1;
    }
    SdlPlatform platform(window.window.get(), window.renderer.get(), appDir);
    TForm1 form(platform, appDir);
    TraceOutput trace;
    // A stop while a message box waits for its answer: the box's thread stays blocked in
    // it, untouched, while this saves and ends.
    platform.OnStopWhileModal([&] {
        form.FormDestroy();
        trace.Flush();
        std::fflush(nullptr);
        std::_Exit(0);
    });
    Catalogue catalogue;
    std::unique_ptr<FieldPainter> painter;
    try {
        if (!StopRequested()) catalogue.Load(appDir);
        if (!StopRequested()) painter = std::make_unique<FieldPainter>(catalogue);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pekorin: a picture or sound is missing or damaged: %s\n", e.what());
        return 1;
    }
    // Up to here nothing was read or written: a stop that came meanwhile just ends. From
    // start-up on, the loop below runs no frame after a stop and the scores are saved.
    if (StopRequested()) return 0;
    try {
        form.FormCreate(SessionSeed(options));
    } catch (const std::exception& e) {
        // Any other start-up error (a damaged device entry) is shown; the game still runs.
        platform.ShowMessage(e.what());
    }

    // A trace of real play, for replays and bug reports.
    std::string traceError;
    if (!trace.Open(options.trace, traceError)) {
        std::fprintf(stderr, "pekorin: %s\n", traceError.c_str());
        return 1;
    }

    WindowLoop(form, platform, window, *painter, trace.Writer()).Run();
    ReleaseStopSignals();

    form.FormDestroy();
    trace.Flush();
    return 0;
}

}  // namespace pekorin
