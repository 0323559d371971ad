// The game in a real window on SDL2, as one object that its host calls each frame.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/language.h"
#include "os/result.h"
#include "runner/options.h"
#include "window/frame_loop.h"

namespace pekorin {

struct PlayerFolders;
struct WindowParts;

// Owns everything the window game is made of (SDL, the fonts, the settings, the window, the
// platform, the chrome, the session, the pictures and their painter, the overlay and the
// driver), so that a host without a loop of its own can keep it between frames.
class WindowApp : public SteppedApp {
  public:
    // The app ready to step, or none and the exit status when it ends before its first turn
    // (no display, a damaged replay, a stop during start-up: the scores kept as they are).
    struct Opened {
        std::unique_ptr<WindowApp> app;
        int status = 0;
    };
    static Opened Open(const Options& options, const std::string& appDir,
                       const std::string& rankFile, const PlayerFolders& folders);
    ~WindowApp() override;
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    // The window's events, the settings kept, and a frame when one is due. False once the
    // window was closed or a stop was asked for: Finish then.
    bool Step(uint64_t now) override;
    uint64_t NextDue() const override;
    // Saves what the game keeps (scores, settings, the replay asked for) and says what it
    // could not; the exit status.
    int Finish();

    // For a host that is a web page, which can be hidden or closed at any moment and can be
    // handed a replay file from outside the game.
    // Frames of the game run so far.
    uint64_t FramesRun() const { return framesRun_; }
    // The replay at `path` is watched from the next turn on, as if chosen on the replays page.
    void Watch(const std::string& path) { watchAsked_ = path; }
    // Writes the settings changed and the trace so far now, without ending anything.
    void KeepNow();
    void FlushTrace();
    // The game's picture of the last frame as a PNG file.
    Result<> SaveScreenshot(const std::string& path);
    // The frame statistics line F3 shows.
    std::string StatsLine() const;

  private:
    explicit WindowApp(const Options& options);
    // Builds the parts; the exit status when the app cannot run.
    std::optional<int> Build(const std::string& appDir, const std::string& rankFile,
                             const PlayerFolders& folders);
    std::optional<int> BuildLive(const std::string& appDir, const std::string& rankFile);
    std::optional<int> BuildReplay(const std::string& appDir);
    // The session of the replay read, and its driver.
    std::optional<int> WatchReplay(const std::string& appDir);
    void SwitchToReplay(const std::string& path);
    void BackToGame();
    // Takes the session and its driver away, the window kept.
    void LeaveSession();
    int EndSession();
    void ReportStats() const;

    const Options options_;
    std::unique_ptr<WindowParts> parts_;
    bool quit_ = false;
    // The live game went over to a replay chosen on the replays page, at least once.
    bool switched_ = false;
    // The exit status of the live games that ended so.
    int liveStatus_ = 0;
    uint64_t framesRun_ = 0;
    std::optional<std::string> watchAsked_;
};

// Opens the window, runs the game until it is closed and returns the exit status.
int RunWindow(const Options& options, const std::string& appDir, const std::string& rankFile,
              const PlayerFolders& folders);

}  // namespace pekorin
