#include "app/sdl_app.h"

#include <SDL.h>
#if !defined(_WIN32)
#include <langinfo.h>
#endif

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "app/pad_notes.h"
#include "app/player_folders.h"
#include "app/recording.h"
#include "app/replay_window.h"
#include "app/session.h"
#include "app/window_chrome.h"
#include "app/window_loop.h"
#include "app/window_overlay.h"
#include "game/form.h"
#include "os/report.h"
#include "os/stop_signals.h"
#include "platform/recorder.h"
#include "platform/sdl_input.h"
#include "platform/sdl_pacing.h"
#include "platform/sdl_platform.h"
#include "platform/sdl_window.h"
#include "platform/settings.h"
#include "present/catalogue.h"
#include "present/field_painter.h"
#include "present/fonts.h"
#include "present/render_window.h"
#include "texts/texts.h"

namespace pekorin {

namespace {

bool StopRequested() {
    return StopRequests() > 0;
}

// SDL's X11 message box and the window's Latin-1 title take their character set from the
// locale in the environment; a locale without UTF-8 (the C locale of a bare login shell)
// blanks every Japanese text there. Only the character type changes: numbers keep theirs.
void UseUtf8Characters() {
#if !defined(_WIN32)
    if (std::setlocale(LC_CTYPE, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
    const char* all = std::getenv("LC_ALL");
    setenv(all && *all ? "LC_ALL" : "LC_CTYPE", "C.UTF-8", 1);
    std::setlocale(LC_CTYPE, "C.UTF-8");
#endif
}

int NoDisplay(const std::string& why) {
#if defined(_WIN32)
    // Windows names no display in the environment; Wine, the one place without one, does.
    Report("no display: " + why + "; under Wine set DISPLAY, or use --headless");
#else
    Report("no display: " + why + "; set DISPLAY, or use --headless");
#endif
    return 1;
}

// The drivers of the display the environment names. Left to itself SDL ends on its
// offscreen driver when no display answers, and the game would run on, unseen.
bool ChooseVideoDriver() {
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (chosen && *chosen) return true;
#if defined(_WIN32)
    return true;  // Windows' own display is always there
#else
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool hasX11 = x11 && *x11;
    const bool hasWayland = wayland && *wayland;
    if (!hasX11 && !hasWayland) return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, !hasWayland ? "x11" : hasX11 ? "x11,wayland" : "wayland");
    return true;
#endif
}

// "DISPLAY=:0, WAYLAND_DISPLAY=wayland-0" for the ones set, in parentheses.
std::string DisplaysNamed() {
    std::string names;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        names += (names.empty() ? " (" : ", ") + std::string(name) + "=" + value;
    }
    return names.empty() ? names : names + ")";
}

// Windows' video driver always starts and always counts a display, also where no window
// can be made on it (Wine without an X display). A hidden window tried first tells, before
// the player's settings are blamed and SDL's reason is shown: a Windows error left over
// from elsewhere ("Environment variable not found").
bool DesktopTakesWindows() {
#if defined(_WIN32)
    const WindowPtr probe(SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN));
    return probe != nullptr;
#else
    return true;
#endif
}

bool ShowsNothing(const char* videoDriver) {
    for (const char* invisible : {"dummy", "offscreen", "evdev"})
        if (std::strcmp(videoDriver, invisible) == 0) return true;
    return false;
}

// SDL is started for the window's lifetime and stopped on every way out.
struct SdlSession {
    bool videoOk = false;
    bool ok = false;
    SdlSession() {
        // We catch SIGINT and SIGTERM ourselves, so that the scores are saved first.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Windows wakes a sleeping thread on its 15.6 ms clock unless asked for 1 ms
        // (timeBeginPeriod, which SDL calls for as long as it runs), and a frame every 25 ms
        // needs the wait between frames to end within a millisecond or two.
        SDL_SetHint(SDL_HINT_TIMER_RESOLUTION, "1");
        videoOk = SDL_Init(SDL_INIT_VIDEO) == 0;
        ok = videoOk && SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;
    }
    ~SdlSession() { SDL_Quit(); }
};

// Live play: the player's input steers the game, a frame every tick while the window has
// the focus and the game is not paused.
class LiveDriver : public WindowDriver {
  public:
    LiveDriver(Session& session, SdlPlatform& platform, GameWindow& window, FieldPainter& painter,
               WindowChrome& chrome, WindowOverlay& overlay)
        : session_(session),
          platform_(platform),
          window_(window),
          input_(session.Form()),
          chrome_(chrome),
          overlay_(overlay) {
        platform_.Attach(&session.Form(), &painter, &input_.Popup());
        input_.RecordInto(&session.Recording()->Recorder());
        input_.Popup().SetHelpCaption(std::string(Say(overlay_.Speaks(), Text::HelpItem)));
        focused_ = window_.HasFocus();
        if (!focused_) {
            SDL_Event lost{};
            lost.type = SDL_WINDOWEVENT;
            lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            overlay_.Handle(lost, false);
        }
    }

    bool TickDue(uint64_t now) override {
        const FrameDecision d = DecideFrame(now, nextDue_, overlay_.GameRuns());
        nextDue_ = d.nextDue;
        return d.run;
    }

    void Handle(const SDL_Event& windowEvent) override {
        platform_.Pads().HandleEvent(windowEvent);
        if (windowEvent.type == SDL_WINDOWEVENT) HandleWindowEvent(windowEvent.window);
        if (chrome_.Handle(windowEvent)) return;
        SDL_Event event = windowEvent;
        if (!InClientArea(event)) return;
        // Nothing done while paused reaches the game: only the pause's own keys act.
        if (overlay_.Handle(event, input_.Popup().IsOpen()) || !overlay_.GameRuns()) return;
        const bool menuWasOpen = input_.Popup().IsOpen();
        input_.Run(input_.Route(event));
        if (input_.TakeHelpRequest()) overlay_.OpenHelp();
        if (menuWasOpen || input_.Popup().IsOpen()) menuChanged_ = true;
    }

  private:
    // The pause, the page and the notes: the game's pads and the volume keys are told of.
    void UpdateOverlay() {
        const GameState& s = session_.Form().state;
        const int pads = platform_.Pads().Connected();
        overlay_.NotePads(padWatch_.Look({s.P1Device, s.P2Device, pads, s.mode == Mode::Versus}),
                          pads);
        if (chrome_.TakeVolumeChange())
            overlay_.NoteVolumes(chrome_.Settings().musicVolume, chrome_.Settings().effectVolume);
        if (overlay_.Update(SDL_GetTicks64())) menuChanged_ = true;
        if (overlay_.JustPaused()) {
            // Buttons held when the pause began are let go; the trace so far is written.
            input_.Reset();
            chrome_.FramesStopped();
            if (std::ostream* trace = session_.TraceStream()) trace->flush();
        }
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

    // Mouse events in client-area pixels, whatever the window's size. A press on the black
    // bars beside the picture is outside the game; moves and releases there still reach
    // it, so that a drag can run past the edge.
    bool InClientArea(SDL_Event& e) const {
        int* x = nullptr;
        int* y = nullptr;
        if (e.type == SDL_MOUSEMOTION) x = &e.motion.x, y = &e.motion.y;
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP)
            x = &e.button.x, y = &e.button.y;
        if (!x) return true;
        const ClientPoint p = platform_.PointerAt(*x, *y);
        *x = p.x;
        *y = p.y;
        return p.inside || e.type != SDL_MOUSEBUTTONDOWN;
    }

    void BeforeTick() override {
        UpdateOverlay();
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        const ClientPoint p = platform_.PointerAt(x, y);
        const bool hand = p.inside && input_.OverSurface(p.x, p.y) && !input_.Popup().IsOpen();
        if (hand != handShown_) {
            SDL_SetCursor(hand ? window_.hand.get() : window_.arrow.get());
            handShown_ = hand;
        }
        // Frames redraw the menu anyway; without them (paused) it is drawn here.
        const bool runs = overlay_.GameRuns();
        if (menuChanged_ && !runs) platform_.Present();
        if (menuChanged_ && runs && input_.Popup().IsOpen()) platform_.Present();
        menuChanged_ = false;
    }

    Session& session_;
    SdlPlatform& platform_;
    GameWindow& window_;
    InputRouter input_;
    WindowChrome& chrome_;
    WindowOverlay& overlay_;
    PadWatch padWatch_;
    bool focused_ = false;
    bool handShown_ = false;
    bool menuChanged_ = false;
    uint64_t nextDue_ = 0;
};

}  // namespace

int RunWindow(const Options& options, const std::string& appDir, const std::string& rankFile,
              const PlayerFolders& folders) {
    // From the start: a stop asked for while the window is still being set up ends the
    // game the same orderly way, scores saved.
    CatchStopSignals();
    UseUtf8Characters();
    if (!ChooseVideoDriver()) return NoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
    SdlSession sdl;
    if (!sdl.videoOk) return NoDisplay(SDL_GetError() + DisplaysNamed());
    if (ShowsNothing(SDL_GetCurrentVideoDriver()))
        return NoDisplay(std::string("the video driver ") + SDL_GetCurrentVideoDriver() +
                         " shows no window");
    if (!DesktopTakesWindows()) return NoDisplay("no window can be opened on this desktop");
    if (!sdl.ok) {
        Report(std::string("cannot start SDL: ") + SDL_GetError());
        return 1;
    }
    // The controls' captions and the overlay's text; stopped before SDL is.
    std::optional<FontLibrary> fonts;
    try {
        fonts.emplace();
    } catch (const std::runtime_error& e) {
        Report(e.what());
        return 1;
    }
    // A replay being watched neither reads nor writes the player's settings.
    WindowSettings settings;
    const std::string settingsPath = options.replay ? std::string() : folders.SettingsFile();
    // Without a home the game still plays; it says once what it cannot keep.
    if (!folders.problem.empty()) Report(folders.problem);
    if (!settingsPath.empty()) {
        const Result<SettingsRead> kept = LoadSettings(settingsPath);
        if (kept) {
            settings = kept->settings;
            for (const std::string& problem : kept->problems) Report(problem);
        } else {
            Report(kept.error());
        }
    }
    if (options.mute) settings.mute = true;
    // A replay still speaks the player's language.
    std::optional<Language> chosen = settings.language;
    if (options.replay && !folders.SettingsFile().empty())
        if (const Result<SettingsRead> kept = LoadSettings(folders.SettingsFile()))
            chosen = kept->settings.language;
    const Language language = SessionLanguage(options, chosen);
    const std::string title(Say(language, Text::WindowCaption));
    // The application's own name where SDL passes one on (the sound server's stream name,
    // read when the sound starts). X11's WM_CLASS is a Latin-1 property, so it keeps the
    // executable's name.
    SDL_SetHint(SDL_HINT_APP_NAME, std::string(Say(language, Text::ApplicationTitle)).c_str());
    GameWindow window;
    const auto why = [] { return *SDL_GetError() ? SDL_GetError() : "SDL gives no reason"; };
    const WindowPlan plan = PlanWindow(settings, options.scale, options.fullscreen, Displays());
    if (!plan.note.empty()) Report(plan.note);
    if (!window.Open(plan, title)) {
        // Kept settings must never lock the game out: once more as a first start would.
        const WindowPlan fresh = PlanWindow({}, std::nullopt, false, Displays());
        Report(std::string("cannot open the window as asked (") + why() +
               "); trying the defaults, " + std::to_string(fresh.width) + " x " +
               std::to_string(fresh.height));
        if (!window.Open(fresh, title)) {
            Report(std::string("cannot open the window: ") + why());
            return 1;
        }
    }
    SdlPlatform platform(window.window.get(), window.renderer.get(), appDir);
    platform.UseLanguage(language);
    WindowChrome chrome(window, platform, settings, settingsPath, folders.screenshots);
    const auto reportStats = [&] {
        if (options.stats)
            Report("stats (renderer " + window.RendererName() +
                   "): " + Describe(chrome.Stats().Summary()));
    };
    if (options.replay) {
        const int status = WatchReplay(window, platform, chrome, options, appDir, language);
        reportStats();
        return status;
    }

    // Every session is recorded, so that a record can be proved and a fault replayed.
    SessionParts parts;
    parts.appDir = appDir;
    parts.rankFile = rankFile;
    parts.seed = SessionSeed(options);
    parts.language = language;
    parts.window = &platform;
    parts.record = true;
    parts.recordTo = options.record;
    parts.width = ShownWidth;
    // A trace of real play, for replays and bug reports.
    parts.trace = options.trace;
    const std::unique_ptr<Session> session = OpenSession(std::move(parts));
    if (!session) return 1;
    // The exit status: 1 when something asked for (the --record replay, the trace) could
    // not be written, as headless.
    const auto finish = [&] {
        const Session::Ending ending = session->Finish();
        for (const std::string& line : ending.notes) Report(line);
        for (const std::string& line : ending.failures) Report(line);
        return ending.failures.empty() ? 0 : 1;
    };
    // A stop while a message box waits for its answer: the box's thread stays blocked in
    // it, untouched, while this saves and ends.
    platform.OnStopWhileModal([&] {
        const int status = finish();
        std::fflush(nullptr);
        std::_Exit(status);
    });
    Catalogue catalogue;
    std::unique_ptr<FieldPainter> painter;
    try {
        if (!StopRequested()) catalogue.Load(appDir, language);
        if (!StopRequested()) painter = std::make_unique<FieldPainter>(catalogue);
    } catch (const std::exception& e) {
        Report(std::string("a picture or sound is missing or damaged: ") + e.what());
        return 1;
    }
    // Up to here nothing of the player's was read or written: after a stop that came
    // meanwhile the game never starts, and its ending keeps only the replay that --record
    // asked for, one with no frame. From start-up on, the loop below runs no frame after a
    // stop and the scores are saved.
    if (StopRequested()) return finish();
    try {
        session->Start();
    } catch (const std::exception& e) {
        // Any other start-up error (a damaged device entry) is shown; the game still runs.
        platform.ShowMessage(e.what());
    }

    WindowOverlay overlay(platform, catalogue, language);
    LiveDriver live(*session, platform, window, *painter, chrome, overlay);
    RunWindowLoop(*session, chrome, live);
    ReleaseStopSignals();
    chrome.KeepSettings(true);
    const int status = finish();
    reportStats();
    return status;
}

}  // namespace pekorin
