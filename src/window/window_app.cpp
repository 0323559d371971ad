#include "window/window_app.h"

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
#include <optional>
#include <string>
#include <utility>

#include "game/form.h"
#include "game/result_line.h"
#include "os/path_text.h"
#include "os/report.h"
#include "os/stop_signals.h"
#include "platform/http_client.h"
#include "platform/sdl_input.h"
#include "platform/sdl_pacing.h"
#include "platform/sdl_platform.h"
#include "platform/sdl_window.h"
#include "platform/settings.h"
#include "present/catalogue.h"
#include "present/field_painter.h"
#include "present/fonts.h"
#include "present/render_window.h"
#include "runner/kept_replays.h"
#include "runner/player_folders.h"
#include "runner/recording.h"
#include "runner/session.h"
#include "tape/recorder.h"
#include "tape/replay_file.h"
#include "texts/texts.h"
#include "window/board_submit.h"
#include "window/pad_notes.h"
#include "window/replay_window.h"
#include "window/replays_page.h"
#include "window/settings_host.h"
#include "window/web_host.h"
#include "window/window_chrome.h"
#include "window/window_overlay.h"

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
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
    return true;  // Windows' own display, or the page's canvas, is always there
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
               WindowChrome& chrome, WindowOverlay& overlay, const std::string& replaysFolder,
               BoardSender& board, const std::string& settingsPath)
        : session_(session),
          platform_(platform),
          window_(window),
          input_(session.Form()),
          chrome_(chrome),
          overlay_(overlay),
          settings_(chrome, overlay, platform.Pads(), overlay.Speaks()),
          replays_(replaysFolder, overlay.Speaks()),
          board_(board),
          settingsPath_(settingsPath) {
        platform_.Attach(&session.Form(), &painter, &input_.Popup());
        input_.Popup().SetHelpCaption(std::string(Say(overlay_.Speaks(), Text::HelpItem)));
        input_.Popup().SetSettingsCaption(std::string(Say(overlay_.Speaks(), Text::SettingsItem)));
        input_.Popup().SetReplaysCaption(std::string(Say(overlay_.Speaks(), Text::ReplaysItem)));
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

    uint64_t NextDue() const override { return overlay_.GameRuns() ? nextDue_ : 0; }

    void Handle(const SDL_Event& windowEvent) override {
        platform_.Pads().HandleEvent(windowEvent);
        if (windowEvent.type == SDL_WINDOWEVENT) HandleWindowEvent(windowEvent.window);
        if (settings_.HandleKeyOrPad(windowEvent)) return;
        if (chrome_.Handle(windowEvent)) {
            settings_.Refresh();
            return;
        }
        SDL_Event event = windowEvent;
        if (!InClientArea(event)) return;
        // The replays page takes the keys and clicks while open; the game stands still.
        if (replays_.Handle(event)) {
            if (const std::optional<std::string> record = replays_.TakeSend()) {
                // The page sends records alone, whose names say what they claim.
                const KeptReplay named =
                    ReadKeptName(TextFromPath(PathFromText(*record).filename()));
                const std::string claim =
                    named.score ? named.mode + " " + std::to_string(*named.score) : "";
                SendToBoard(
                    [&](const BoardPlayer& p) { return board_.SendFile(p, *record, claim); });
            }
            return;
        }
        // The open settings page takes the mouse and lets the keys it does not use lie.
        if (settings_.IsOpen()) {
            settings_.HandleMouse(event);
            if (event.type == SDL_WINDOWEVENT) overlay_.Handle(event, false);
            return;
        }
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F9 && !event.key.repeat &&
            !(event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI | KMOD_SHIFT))) {
            OpenReplays();
            return;
        }
        // The board's key is the window's: it never reaches the game nor its replay.
        if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_U &&
            !event.key.repeat && !(event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) &&
            overlay_.GameRuns() && recordOffered_) {
            SendRecord();
            return;
        }
        // Nothing done while paused reaches the game: only the pause's own keys act.
        const bool taken = overlay_.Handle(event, input_.Popup().IsOpen());
        if (overlay_.SettingsShown()) {
            input_.Popup().Close();
            settings_.Open();
        }
        if (taken || !overlay_.GameRuns()) return;
        const bool menuWasOpen = input_.Popup().IsOpen();
        input_.Run(input_.Route(event));
        if (input_.TakeHelpRequest()) overlay_.OpenHelp();
        if (input_.TakeSettingsRequest()) settings_.Open();
        if (input_.TakeReplaysRequest()) OpenReplays();
        if (menuWasOpen || input_.Popup().IsOpen()) menuChanged_ = true;
    }

    // Opens the replays page, the menu closed and the held buttons let go.
    void OpenReplays() {
        input_.Reset();
        replays_.Open();
        menuChanged_ = true;
    }

    std::optional<std::string> TakeWatch() override { return replays_.TakeWatch(); }
    void WatchFailed(const std::string& why) override {
        replays_.WatchFailed(why);
        menuChanged_ = true;
    }

  private:
    // The last record's replay to the board the settings name, beside the game; what the
    // board made of it comes back as a note.
    void SendRecord() {
        const Replay* record = RecordToSend(session_.Form(), session_.Recording());
        if (!record) return;
        const std::string& claim = session_.Recording()->LastRecordClaim();
        SendToBoard([&](const BoardPlayer& p) { return board_.Send(p, *record, claim); });
    }

    // Sends with `send` as the player the settings name, a key made and kept first when
    // there is none yet.
    template <typename Send>
    void SendToBoard(const Send& send) {
        const Language language = overlay_.Speaks();
        if (board_.Busy()) {
            overlay_.Note(std::string(Say(language, Text::BoardStillSending)));
            return;
        }
        WindowSettings settings = chrome_.Settings();
        const Result<BoardPlayer> player = BoardPlayerOf(settings, settingsPath_, language);
        if (!player) {
            overlay_.Note(player.error());
            return;
        }
        // A new key is kept before it is sent, or the next record would be another player's.
        if (settings.boardKey != chrome_.Settings().boardKey) {
            chrome_.Apply(settings);
            chrome_.KeepSettings(true);
        }
        if (send(*player)) overlay_.Note(std::string(Say(language, Text::BoardSending)));
    }

    // The pause, the page and the notes: the game's pads and the volume keys are told of.
    void UpdateOverlay() {
        const GameState& s = session_.Form().game.state;
        const int pads = platform_.Pads().Connected();
        const WindowSettings& chosen = chrome_.Settings();
        overlay_.NotePads(padWatch_.Look({s.P1Device, s.P2Device, pads, s.mode == Mode::Versus,
                                          chosen.pad1, chosen.pad2}),
                          pads);
        // Pads plugged in or pulled out change what the page names.
        if (pads != padsSeen_) settings_.Refresh();
        padsSeen_ = pads;
        if (const std::string note = chrome_.TakeNote(); !note.empty()) overlay_.Note(note);
        for (const std::string& note : board_.TakeNotes()) {
            overlay_.Note(note);
            // The page covers the notes' place: it says it at its foot too.
            if (replays_.IsOpen()) replays_.Tell(note);
        }
        std::string result = ResultLine(session_.Form().game);
        // A record of this match, its replay saved: the board's key is offered after it.
        recordOffered_ = RecordToSend(session_.Form(), session_.Recording()) != nullptr;
        if (recordOffered_) {
            result += '\n';
            result += Say(overlay_.Speaks(), Text::BoardKeyHint);
        }
        overlay_.ShowResult(std::move(result));
        overlay_.ShowReplays(replays_.IsOpen() ? std::optional(replays_.Content()) : std::nullopt);
        if (overlay_.Update(SDL_GetTicks64())) menuChanged_ = true;
        // The game going on after a page, a pause or the focus away: a pad's button that closed
        // the page is not also the game's press.
        const bool runs = overlay_.GameRuns();
        if (runs && !ranLastLook_) platform_.Pads().HoldBack();
        ranLastLook_ = runs;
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
    SettingsHost settings_;
    int padsSeen_ = -1;
    bool ranLastLook_ = true;
    ReplaysPage replays_;
    BoardSender& board_;
    std::string settingsPath_;
    bool recordOffered_ = false;
    bool focused_ = false;
    bool handShown_ = false;
    bool menuChanged_ = false;
    uint64_t nextDue_ = 0;
};

}  // namespace

// Everything the window game is made of, in the order it is made; it is taken apart the other
// way round, SDL last.
struct WindowParts {
    SdlSession sdl;
    // The controls' captions and the overlay's text; stopped before SDL is.
    std::optional<FontLibrary> fonts;
    WindowSettings settings;
    std::string settingsPath;
    Language language = Language::Japanese;
    GameWindow window;
    std::optional<SdlPlatform> platform;
    std::optional<WindowChrome> chrome;
    // The replay being watched, which the session reads its inputs from.
    std::optional<Replay> replay;
    std::unique_ptr<Session> session;
    Catalogue catalogue;
    std::unique_ptr<FieldPainter> painter;
    std::optional<WindowOverlay> overlay;
    std::unique_ptr<WindowDriver> driver;
    // The kept replays' folder; empty without a score file.
    std::string replaysFolder;
    std::string appDir;
    std::string rankFile;
    // Submissions to the record board; the first part taken apart, cutting its waits short.
    std::unique_ptr<BoardSender> board;
};

WindowApp::WindowApp(const Options& options) : options_(options) {}

WindowApp::~WindowApp() = default;

WindowApp::Opened WindowApp::Open(const Options& options, const std::string& appDir,
                                  const std::string& rankFile, const PlayerFolders& folders) {
    Opened opened;
    opened.app.reset(new WindowApp(options));
    if (const std::optional<int> status = opened.app->Build(appDir, rankFile, folders)) {
        opened.app.reset();
        opened.status = *status;
    }
    return opened;
}

std::optional<int> WindowApp::Build(const std::string& appDir, const std::string& rankFile,
                                    const PlayerFolders& folders) {
    const Options& options = options_;
    // From the start: a stop asked for while the window is still being set up ends the
    // game the same orderly way, scores saved.
    CatchStopSignals();
    UseUtf8Characters();
    if (!ChooseVideoDriver()) return NoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
    parts_ = std::make_unique<WindowParts>();
    WindowParts& w = *parts_;
    if (!w.sdl.videoOk) return NoDisplay(SDL_GetError() + DisplaysNamed());
    if (ShowsNothing(SDL_GetCurrentVideoDriver()))
        return NoDisplay(std::string("the video driver ") + SDL_GetCurrentVideoDriver() +
                         " shows no window");
    if (!DesktopTakesWindows()) return NoDisplay("no window can be opened on this desktop");
    if (!w.sdl.ok) {
        Report(std::string("cannot start SDL: ") + SDL_GetError());
        return 1;
    }
    try {
        w.fonts.emplace();
    } catch (const std::runtime_error& e) {
        Report(e.what());
        return 1;
    }
    // A replay being watched neither reads nor writes the player's settings.
    w.settingsPath = options.replay ? std::string() : folders.SettingsFile();
    // Without a home the game still plays; it says once what it cannot keep.
    if (!folders.problem.empty()) Report(folders.problem);
    if (!w.settingsPath.empty()) {
        const Result<SettingsRead> kept = LoadSettings(w.settingsPath);
        if (kept) {
            w.settings = kept->settings;
            for (const std::string& problem : kept->problems) Report(problem);
        } else {
            Report(kept.error());
        }
    }
    if (options.mute) w.settings.mute = true;
    // A replay still speaks the player's language.
    std::optional<Language> chosen = w.settings.language;
    if (options.replay && !folders.SettingsFile().empty())
        if (const Result<SettingsRead> kept = LoadSettings(folders.SettingsFile()))
            chosen = kept->settings.language;
    w.language = SessionLanguage(options, chosen);
    UseFontOf(w.language);
    // A live window's caption names the page of how to play, where it covers nothing.
    std::string title(Say(w.language, Text::WindowCaption));
    if (!options.replay) title += Say(w.language, Text::CaptionHelpHint);
    // The application's own name where SDL passes one on (the sound server's stream name,
    // read when the sound starts). X11's WM_CLASS is a Latin-1 property, so it keeps the
    // executable's name.
    SDL_SetHint(SDL_HINT_APP_NAME, std::string(Say(w.language, Text::ApplicationTitle)).c_str());
    const auto why = [] { return *SDL_GetError() ? SDL_GetError() : "SDL gives no reason"; };
    const WindowPlan plan = PlanWindow(w.settings, options.scale, options.fullscreen, Displays());
    if (!plan.note.empty()) Report(plan.note);
    if (!w.window.Open(plan, title)) {
        // Kept settings must never lock the game out: once more as a first start would.
        const WindowPlan fresh = PlanWindow({}, std::nullopt, false, Displays());
        Report(std::string("cannot open the window as asked (") + why() +
               "); trying the defaults, " + std::to_string(fresh.width) + " x " +
               std::to_string(fresh.height));
        if (!w.window.Open(fresh, title)) {
            Report(std::string("cannot open the window: ") + why());
            return 1;
        }
    }
    w.platform.emplace(w.window.window.get(), w.window.renderer.get(), appDir);
    w.platform->UseLanguage(w.language);
    w.chrome.emplace(w.window, *w.platform, w.settings, w.settingsPath, folders.screenshots,
                     w.language);
    w.appDir = appDir;
    w.rankFile = rankFile;
    // Short timeouts: closing the window waits for a request still under way.
    w.board = std::make_unique<BoardSender>(
        [] {
            return MakeSystemHttpClient({3000, 10000});
        },
        BoardPacing{}, w.language);
    if (!rankFile.empty()) w.replaysFolder = ReplayFolder(rankFile);
    if (options.replay) {
        const std::optional<int> status = BuildReplay(appDir);
        if (status) ReportStats();
        return status;
    }
    return BuildLive(appDir, rankFile);
}

std::optional<int> WindowApp::BuildLive(const std::string& appDir, const std::string& rankFile) {
    WindowParts& w = *parts_;
    // Every session is recorded, so that a record can be proved and a fault replayed.
    SessionParts parts;
    parts.appDir = appDir;
    parts.rankFile = rankFile;
    parts.seed = SessionSeed(options_);
    parts.language = w.language;
    parts.window = &*w.platform;
    parts.record = true;
    parts.keepSessionIn = w.replaysFolder;
    parts.width = ShownWidth;
    parts.stateHash = options_.stateHash;
    // The replay and the trace asked for are the first game's: one back from watching a
    // replay would write over them.
    if (!switched_) {
        parts.recordTo = options_.record;
        // A trace of real play, for replays and bug reports.
        parts.trace = options_.trace;
    }
    w.session = OpenSession(std::move(parts));
    if (!w.session) return 1;
    // A stop while a message box waits for its answer: the box's thread stays blocked in
    // it, untouched, while this saves and ends.
    w.platform->OnStopWhileModal([this] {
        const int status = EndSession();
        std::fflush(nullptr);
        std::_Exit(status);
    });
    try {
        if (!StopRequested() && !w.painter) w.catalogue.Load(appDir, w.language);
        if (!StopRequested() && !w.painter) w.painter = std::make_unique<FieldPainter>(w.catalogue);
    } catch (const std::exception& e) {
        Report(std::string("a picture or sound is missing or damaged: ") + e.what());
        return 1;
    }
    // Up to here nothing of the player's was read or written: after a stop that came
    // meanwhile the game never starts, and its ending keeps only the replay that --record
    // asked for, one with no frame. From start-up on, no frame runs after a stop and the
    // scores are saved.
    if (StopRequested()) return EndSession();
    try {
        w.session->Start();
    } catch (const std::exception& e) {
        // Any other start-up error (a damaged device entry) is shown; the game still runs.
        w.platform->ShowMessage(e.what());
    }
    w.overlay.emplace(*w.platform, w.catalogue, w.language);
    w.driver =
        std::make_unique<LiveDriver>(*w.session, *w.platform, w.window, *w.painter, *w.chrome,
                                     *w.overlay, w.replaysFolder, *w.board, w.settingsPath);
    return std::nullopt;
}

std::optional<int> WindowApp::BuildReplay(const std::string& appDir) {
    WindowParts& w = *parts_;
    if (const std::optional<int> refused = ReadReplayToWatch(*options_.replay, w.replay))
        return refused;
    try {
        w.catalogue.Load(appDir, w.language);
        w.painter = std::make_unique<FieldPainter>(w.catalogue);
    } catch (const std::exception& e) {
        Report(e.what());
        return 1;
    }
    return WatchReplay(appDir);
}

std::optional<int> WindowApp::WatchReplay(const std::string& appDir) {
    WindowParts& w = *parts_;
    // The replay's inputs steer the game; what it plays and shows goes to the window.
    SessionParts parts;
    parts.appDir = appDir;
    parts.seed = w.replay->seed;
    parts.language = w.language;
    parts.window = &*w.platform;
    parts.scripted = true;
    parts.replay = &*w.replay;
    // Five seconds apart: a seek runs at most that far, and an hour keeps 720 snapshots.
    parts.snapshotEvery = 200;
    parts.width = ShownWidth;
    parts.trace = options_.trace;
    parts.stateHash = options_.stateHash;
    w.session = OpenSession(std::move(parts));
    if (!w.session) return 1;
    w.platform->Attach(&w.session->Form(), w.painter.get(), nullptr);
    try {
        w.session->Start();
    } catch (const std::exception& e) {
        w.platform->ShowMessage(e.what());
    }
    w.driver = MakeReplayDriver(w.window, *w.platform, *w.chrome, *w.session,
                                {w.catalogue, w.language, w.replay->events.LastFrame(), switched_});
    return std::nullopt;
}

// The live game ends as it would when the window closes (its scores saved, its replay
// kept), and the replay plays in its place, in the same window.
void WindowApp::SwitchToReplay(const std::string& path) {
    WindowParts& w = *parts_;
    Result<Replay> read = ReadReplayFile(path, StopRequested);
    if (read)
        if (const Result<> own = OwnRules(*read, path); !own) read = Failure{own.error()};
    if (!read) {
        if (!read.error().empty()) w.driver->WatchFailed(read.error());
        return;
    }
    Report("watching the replay " + path);
    liveStatus_ = std::max(liveStatus_, EndSession());
    LeaveSession();
    w.replay.emplace(std::move(*read));
    switched_ = true;
    if (WatchReplay(w.appDir)) quit_ = true;
}

// From the replay watched back to a new game, on the replays page it was chosen on.
void WindowApp::BackToGame() {
    WindowParts& w = *parts_;
    w.session->Finish();
    LeaveSession();
    w.replay.reset();
    if (BuildLive(w.appDir, w.rankFile)) {
        quit_ = true;
        return;
    }
    SDL_SetWindowTitle(w.window.window.get(),
                       std::string(Say(w.language, Text::WindowCaption)).c_str());
    static_cast<LiveDriver&>(*w.driver).OpenReplays();
}

void WindowApp::LeaveSession() {
    WindowParts& w = *parts_;
    w.platform->Attach(nullptr, nullptr, nullptr);
    w.platform->SetCover({});
    w.platform->SetPaused(false);
    w.driver.reset();
    w.overlay.reset();
    w.session.reset();
}

bool WindowApp::Step(uint64_t now) {
    WindowParts& w = *parts_;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) quit_ = true;
        w.driver->Handle(event);
    }
    if (!StopRequested() && !quit_) {
        std::optional<std::string> watch = w.driver->TakeWatch();
        if (!watch) watch = std::exchange(watchAsked_, std::nullopt);
        if (watch)
            SwitchToReplay(*watch);
        else if (w.driver->TakeBackToGame())
            BackToGame();
    }
    if (StopRequested() || quit_) return false;
    w.chrome->KeepSettings(false);
    w.driver->BeforeTick();
    if (w.driver->TickDue(now)) {
        w.chrome->FrameStarted();
        w.session->Tick();
        w.driver->AfterTick();
        ++framesRun_;
    }
    return true;
}

void WindowApp::KeepNow() {
    parts_->chrome->KeepSettings(true);
    FlushTrace();
}

void WindowApp::FlushTrace() {
    if (parts_->session)
        if (std::ostream* trace = parts_->session->TraceStream()) trace->flush();
}

Result<> WindowApp::SaveScreenshot(const std::string& path) {
    return parts_->platform->SaveScreenshot(path);
}

std::string WindowApp::StatsLine() const {
    return Describe(parts_->chrome->Stats().Summary());
}

uint64_t WindowApp::NextDue() const {
    return parts_->driver->NextDue();
}

int WindowApp::Finish() {
    ReleaseStopSignals();
    // A replay being watched keeps nothing: its Rank.txt is the replay's own copy, gone with
    // the game.
    if (options_.replay) {
        parts_->session->Finish();
        ReportStats();
        return 0;
    }
    parts_->chrome->KeepSettings(true);
    // A replay being watched from the live game: that game has ended already.
    if (parts_->replay) {
        parts_->session->Finish();
        ReportStats();
        return liveStatus_;
    }
    const int status = std::max(liveStatus_, EndSession());
    ReportStats();
    return status;
}

// The exit status: 1 when something asked for (the --record replay, the trace) could not be
// written, as headless.
int WindowApp::EndSession() {
    const Session::Ending ending = parts_->session->Finish();
    for (const std::string& line : ending.notes) Report(line);
    for (const std::string& line : ending.failures) Report(line);
    return ending.failures.empty() ? 0 : 1;
}

void WindowApp::ReportStats() const {
    if (options_.stats)
        Report("stats (renderer " + parts_->window.RendererName() +
               "): " + Describe(parts_->chrome->Stats().Summary()));
}

int RunWindow(const Options& options, const std::string& appDir, const std::string& rankFile,
              const PlayerFolders& folders) {
    WindowApp::Opened opened = WindowApp::Open(options, appDir, rankFile, folders);
    if (!opened.app) return opened.status;
#if defined(__EMSCRIPTEN__)
    // The page's animation frames call the app from here on; the page ends it.
    HostInPage(std::move(opened.app));
    return 0;
#else
    RunFrameLoop(*opened.app);
    return opened.app->Finish();
#endif
}

}  // namespace pekorin
