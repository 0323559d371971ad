/*
 * Plays a recorded game in the window. WatchReplay reads and checks the replay, loads the
 * pictures, and builds a form whose input comes from a ScriptedPlatform while its output goes to
 * the window's platform. The replay's files and seed go in at start-up, and its events then go to
 * a FrameRunner. ReplayLoop advances that runner one tick at a time, and its keys change only
 * pause, step and speed, never the game.
 */
#include "app/replay_window.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/frame_runner.h"
#include "app/replay_data.h"
#include "app/session.h"
#include "app/window_chrome.h"
#include "game/form.h"
#include "os/stop_signals.h"
#include "platform/replay_file.h"
#include "platform/scripted_platform.h"
#include "platform/sdl_pacing.h"
#include "platform/sdl_platform.h"
#include "platform/sdl_window.h"
#include "present/catalogue.h"
#include "present/field_painter.h"
#include "present/render_window.h"

namespace pekorin {

namespace {

// Half, normal, double and four times the game's own pace.
constexpr std::array<double, 4> kSpeeds = {0.5, 1.0, 2.0, 4.0};
// Index into kSpeeds, not a factor; it is also the one speed the caption leaves out.
constexpr size_t kNormalSpeed = 1;

class ReplayLoop {
  public:
    ReplayLoop(GameWindow& window, SdlPlatform& platform, WindowChrome& chrome, FrameRunner& runner)
        : window_(window), platform_(platform), chrome_(chrome), runner_(runner) {}

    void Run() {
        ShowCaption();
        while (StopRequests() == 0 && !quit_) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) Handle(event);
            const uint64_t now = SDL_GetTicks64();
            // A step ignores both the pause and the due time. After the last frame nothing runs,
            // yet the loop goes on, so the final picture stays until the window is closed or a
            // stop comes.
            if (!runner_.Ended() && (step_ || (!paused_ && now >= due_))) {
                chrome_.FrameStarted();
                runner_.RunThrough(runner_.NextTick());
                // The cast drops the fraction: an interval of 25 ms would give 50, 25, 12 and 6 ms
                // at the four speeds.
                due_ =
                    NextDue(now, due_, static_cast<uint64_t>(kFrameIntervalMs / kSpeeds[speed_]));
                step_ = false;
                ShowCaption();
            } else {
                // Without this wait the loop would spin at full load between frames and throughout
                // a pause.
                SDL_Delay(1);
            }
        }
    }

  private:
    void Handle(const SDL_Event& event) {
        if (event.type == SDL_QUIT) quit_ = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
            platform_.Present();
        // Quitting and redrawing are dealt with above, so they happen even when the chrome takes
        // the event; the replay's keys see only what it leaves.
        if (chrome_.Handle(event)) return;
        if (event.type != SDL_KEYDOWN) return;
        switch (event.key.keysym.sym) {
            case SDLK_SPACE:
                paused_ = !paused_;
                break;
            case SDLK_RIGHT:
                // Has an effect only while paused; the loop clears the flag after one frame.
                step_ = paused_;
                break;
            case SDLK_PLUS:
            case SDLK_EQUALS:
            case SDLK_KP_PLUS:
                if (speed_ + 1 < kSpeeds.size()) ++speed_;
                break;
            case SDLK_MINUS:
            case SDLK_KP_MINUS:
                if (speed_ > 0) --speed_;
                break;
            default:
                // Other keys change nothing, so the caption need not be rebuilt.
                return;
        }
        ShowCaption();
    }

    void ShowCaption() {
        std::string caption = std::string(kWindowCaption) + " ― リプレイ " +
                              std::to_string(runner_.FramesRun()) + " フレーム";
        if (runner_.Ended()) caption += "（おわり）";
        if (paused_ && !runner_.Ended()) caption += "（一時停止）";
        if (speed_ != kNormalSpeed) {
            char speed[16];
            std::snprintf(speed, sizeof speed, " ×%g", kSpeeds[speed_]);
            caption += speed;
        }
        SDL_SetWindowTitle(window_.window.get(), caption.c_str());
    }

    GameWindow& window_;
    SdlPlatform& platform_;
    WindowChrome& chrome_;
    FrameRunner& runner_;
    bool quit_ = false;
    bool paused_ = false;
    bool step_ = false;
    size_t speed_ = kNormalSpeed;
    // Zero makes the first frame due at once.
    uint64_t due_ = 0;
};

}  // namespace

int WatchReplay(GameWindow& window, SdlPlatform& platform, WindowChrome& chrome,
                const Options& options, const std::string& appDir) {
    std::string error;
    std::optional<Replay> replay =
        ReadReplayFile(*options.replay, error, [] { return StopRequests() > 0; });
    if (!replay) {
        // No replay and no message counts as a read cut short by a stop request, which is an
        // ordinary exit.
        if (error.empty()) return 0;
        std::fprintf(stderr, "pekorin: %s\n", error.c_str());
        return 2;
    }
    if (const std::string foreign = ForeignRules(*replay, *options.replay); !foreign.empty()) {
        std::fprintf(stderr, "pekorin: %s\n", foreign.c_str());
        return 3;
    }
    Catalogue catalogue;
    std::unique_ptr<FieldPainter> painter;
    try {
        catalogue.Load(appDir);
        painter = std::make_unique<FieldPainter>(catalogue);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pekorin: %s\n", e.what());
        return 1;
    }

    // The replay's inputs steer the game; what it plays and shows goes to the window.
    ScriptedPlatform scripted(&platform);
    TForm1 form(scripted, appDir);
    // Must come before FormCreate, so that start-up already finds the replay's files in memory.
    UseReplayFiles(*replay, form);
    platform.Attach(&form, painter.get(), nullptr);
    try {
        form.FormCreate(replay->seed);
    } catch (const std::exception& e) {
        // A start-up error is shown but does not end the replay.
        platform.ShowMessage(e.what());
    }
    TraceOutput trace(ShownWidth);
    if (!trace.Open(options.trace, error)) {
        std::fprintf(stderr, "pekorin: %s\n", error.c_str());
        return 1;
    }
    FrameRunner runner(form, scripted, trace.Writer(), {});
    // Moves the events out, so replay->events must not be used after this.
    runner.Play(std::move(replay->events));
    ReplayLoop(window, platform, chrome, runner).Run();
    ReleaseStopSignals();
    // Its Rank.txt is the replay's own copy, gone with the game.
    form.FormDestroy();
    trace.Flush();
    return 0;
}

}  // namespace pekorin
