#include "window/replay_window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <utility>

#include "game/form.h"
#include "os/report.h"
#include "os/stop_signals.h"
#include "platform/sdl_pacing.h"
#include "platform/sdl_platform.h"
#include "platform/sdl_window.h"
#include "present/catalogue.h"
#include "present/cover.h"
#include "present/field_painter.h"
#include "present/render_window.h"
#include "runner/replay_data.h"
#include "runner/session.h"
#include "tape/replay_file.h"
#include "tape/scripted_platform.h"
#include "texts/texts.h"
#include "window/window_chrome.h"

namespace pekorin {

namespace {

// Half, normal, double and four times the game's own pace.
constexpr std::array<double, 4> kSpeeds = {0.5, 1.0, 2.0, 4.0};
constexpr size_t kNormalSpeed = 1;
// Page Up and Page Down: ten seconds of the game's own time.
constexpr int64_t kPageFrames = 10 * 1000 / static_cast<int64_t>(kTickMs);

// Watching: the replay's inputs steer the game at the pace the viewer sets.
class ReplayDriver : public WindowDriver {
  public:
    ReplayDriver(GameWindow& window, SdlPlatform& platform, WindowChrome& chrome, Session& session,
                 const ReplaySignParts& sign)
        : window_(window),
          platform_(platform),
          chrome_(chrome),
          session_(session),
          painter_(sign.catalogue),
          language_(sign.language),
          frames_(sign.frames),
          canGoBack_(sign.canGoBack) {
        KeepSnapshotsAhead();
        ShowCaption();
    }

    bool TakeBackToGame() override { return std::exchange(back_, false); }

    bool TickDue(uint64_t now) override {
        if (session_.Ended() || !(step_ || (!paused_ && now >= due_))) return false;
        due_ = pekorin::NextDue(now, due_, static_cast<uint64_t>(kTickMs / kSpeeds[speed_]));
        step_ = false;
        return true;
    }

    uint64_t NextDue() const override {
        if (session_.Ended() || (paused_ && !step_)) return 0;
        return due_;
    }

    void AfterTick() override { ShowCaption(); }

    void Handle(const SDL_Event& event) override {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
            platform_.Present();
        if (chrome_.Handle(event)) {
            // No notes over a replay's field: standard error hears what the key did.
            if (const std::string note = chrome_.TakeNote(); !note.empty()) Report(note);
            return;
        }
        if (SeekByBar(event)) return;
        SDL_Keycode key = SDLK_UNKNOWN;
        bool repeat = false;
        if (event.type == SDL_KEYDOWN) {
            key = event.key.keysym.sym;
            repeat = event.key.repeat != 0;
        } else if (event.type == SDL_CONTROLLERBUTTONDOWN) {
            key = KeyOfPadButton(event.cbutton.button);
        }
        switch (key) {
            case SDLK_F1:
                if (!repeat) keysShown_ = !keysShown_;
                break;
            case SDLK_F9:
                back_ = canGoBack_ && !repeat;
                break;
            // The keys that pause a game pause its replay too; the tune holds meanwhile.
            case SDLK_SPACE:
            case SDLK_p:
            case SDLK_PAUSE:
            case SDLK_ESCAPE:
                paused_ = !paused_;
                platform_.SetPaused(paused_);
                break;
            case SDLK_RIGHT:
                step_ = paused_;
                break;
            // Going back holds the replay on the frame reached, to look at it.
            case SDLK_LEFT:
                Pause();
                Seek(session_.FramesRun() - 1);
                break;
            case SDLK_PAGEUP:
                Seek(session_.FramesRun() - kPageFrames);
                break;
            case SDLK_PAGEDOWN:
                Seek(session_.FramesRun() + kPageFrames);
                break;
            case SDLK_HOME:
                Seek(1);
                break;
            case SDLK_END:
                session_.SeekToEnd();
                Shown();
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
                return;
        }
        ShowCaption();
    }

  private:
    // A pad works the viewer as its keys do: start pauses, the D-pad steps a frame on or
    // back, the shoulders go ten seconds, the east button goes back to the replays page.
    static SDL_Keycode KeyOfPadButton(Uint8 button) {
        switch (button) {
            case SDL_CONTROLLER_BUTTON_START:
                return SDLK_SPACE;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                return SDLK_RIGHT;
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                return SDLK_LEFT;
            case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
                return SDLK_PAGEUP;
            case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
                return SDLK_PAGEDOWN;
            case SDL_CONTROLLER_BUTTON_B:
                return SDLK_F9;
            default:
                return SDLK_UNKNOWN;
        }
    }

    // Played through once, silently, before the first frame is shown, so that every frame has a
    // snapshot at most 5 s before it and any seek shows within milliseconds: a 41 s match takes
    // a few tens of milliseconds, an hour about 4 s. Beyond an hour the snapshots are made as
    // the replay is watched.
    void KeepSnapshotsAhead() {
        constexpr int64_t kAheadFrames = 60 * 60 * 1000 / static_cast<int64_t>(kTickMs);
        if (session_.FramesRun() != 0) return;
        session_.SeekTo(std::min(frames_, kAheadFrames));
        session_.SeekTo(0);
    }

    // A click on the position bar, or a drag along it, goes to the frame at that place.
    bool SeekByBar(const SDL_Event& event) {
        int x = 0;
        int y = 0;
        if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
            x = event.button.x;
            y = event.button.y;
        } else if (event.type == SDL_MOUSEMOTION && (event.motion.state & SDL_BUTTON_LMASK) &&
                   dragging_) {
            x = event.motion.x;
            y = event.motion.y;
        } else {
            if (event.type == SDL_MOUSEBUTTONUP) dragging_ = false;
            return false;
        }
        const ClientPoint p = platform_.PointerAt(x, y);
        const SDL_Rect bar = ReplayBarArea();
        const bool onBar = p.y >= bar.y - 4 && p.y < bar.y + bar.h + 4;
        if (event.type == SDL_MOUSEBUTTONDOWN && (!p.inside || !onBar)) return false;
        dragging_ = true;
        const double at = std::clamp((p.x - bar.x) / static_cast<double>(bar.w), 0.0, 1.0);
        const int64_t total = std::max<int64_t>(Total(), 1);
        Pause();
        Seek(1 + static_cast<int64_t>(at * static_cast<double>(total - 1) + 0.5));
        ShowCaption();
        return true;
    }

    // The replay's last frame, once known; the tape's before.
    int64_t Total() const {
        const int64_t shown = session_.FramesRun();
        // Frames run where the session was unfocused pass no frame: the end tells the truth.
        return session_.Ended() ? shown : std::max(frames_, shown);
    }

    void Pause() {
        paused_ = true;
        platform_.SetPaused(true);
    }

    void Seek(int64_t frame) {
        session_.SeekTo(std::max<int64_t>(frame, 1));
        Shown();
    }

    // The frame reached is shown, and heard in its tune (from the tune's start).
    void Shown() {
        session_.ShowSought();
        step_ = false;
    }

    void ShowCaption() {
        const Language language = session_.Form().game.state.TextLanguage;
        std::string caption =
            Say(language, Text::ReplayCaption,
                {Say(language, Text::WindowCaption), std::to_string(session_.FramesRun())});
        if (session_.Ended()) caption += Say(language, Text::ReplayEnded);
        if (paused_ && !session_.Ended()) caption += Say(language, Text::ReplayPaused);
        if (speed_ != kNormalSpeed) {
            char speed[16];
            std::snprintf(speed, sizeof speed, " ×%g", kSpeeds[speed_]);
            caption += speed;
        }
        SDL_SetWindowTitle(window_.window.get(), caption.c_str());
        ShowSign();
    }

    // The caption is gone in full screen: the field itself says what is shown.
    void ShowSign() {
        const int64_t shown = session_.FramesRun();
        const int64_t total = Total();
        std::string sign =
            Say(language_, Text::ReplaySign, {std::to_string(shown), std::to_string(total)});
        char speed[32];
        std::snprintf(speed, sizeof speed, "   ×%g", kSpeeds[speed_]);
        sign += speed;
        if (session_.Ended())
            sign += "   " + std::string(Say(language_, Text::ReplaySignEnded));
        else if (paused_)
            sign += "   " + std::string(Say(language_, Text::ReplaySignPaused));
        CoverContent content;
        content.replaySign = sign;
        content.replayPosition =
            total > 1 ? static_cast<double>(shown - 1) / static_cast<double>(total - 1) : 0;
        content.replaySignHint = Say(language_, Text::ReplaySignKeys);
        if (canGoBack_)
            content.replaySignHint += "   " + std::string(Say(language_, Text::ReplaySignBack));
        if (keysShown_)
            for (const Text line :
                 {Text::ReplayKeysTitle, Text::ReplayKeyPause, Text::ReplayKeyStep,
                  Text::ReplayKeyBack, Text::ReplayKeyPage, Text::ReplayKeyEnds,
                  Text::ReplayKeySpeed, Text::ReplayKeyPad, Text::ReplayKeyClose})
                content.replayKeys.emplace_back(Say(language_, line));
        if (content == shown_) return;
        shown_ = content;
        platform_.SetCover(painter_.Paint(shown_, language_));
        // Without frames (paused, ended) the change is shown here.
        if (paused_ || session_.Ended()) platform_.Present();
    }

    GameWindow& window_;
    SdlPlatform& platform_;
    WindowChrome& chrome_;
    Session& session_;
    bool paused_ = false;
    bool step_ = false;
    size_t speed_ = kNormalSpeed;
    uint64_t due_ = 0;
    CoverPainter painter_;
    Language language_;
    int64_t frames_;
    bool dragging_ = false;  // the left button went down on the position bar
    bool canGoBack_;
    bool keysShown_ = false;
    bool back_ = false;
    CoverContent shown_;
};

}  // namespace

std::optional<int> ReadReplayToWatch(const std::string& path, std::optional<Replay>& replay) {
    Result<Replay> read = ReadReplayFile(path, [] { return StopRequests() > 0; });
    if (!read) {
        // A stop fails without words.
        if (read.error().empty()) return 0;
        Report(read.error());
        return 2;
    }
    if (const Result<> own = OwnRules(*read, path); !own) {
        Report(own.error());
        return 3;
    }
    replay.emplace(std::move(*read));
    return std::nullopt;
}

std::unique_ptr<WindowDriver> MakeReplayDriver(GameWindow& window, SdlPlatform& platform,
                                               WindowChrome& chrome, Session& session,
                                               const ReplaySignParts& sign) {
    return std::make_unique<ReplayDriver>(window, platform, chrome, session, sign);
}

}  // namespace pekorin
