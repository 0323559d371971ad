// Runs the ticks of a scripted game: applies each tick's events, runs the frame when the
// application is active, then writes the trace line and the screenshots of that frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/recording.h"
#include "app/session.h"
#include "game/frame_log.h"
#include "platform/event_tape.h"
#include "platform/script.h"
#include "platform/scripted_platform.h"

namespace pekorin {

class TForm1;
class TraceWriter;

// Paints the frame just run into a picture file; says why it could not, or nothing.
using TakePicture = std::function<std::string(TForm1& form, const std::string& file)>;

class FrameRunner {
  public:
    // trace may be null; screenshots are (frame, file) pairs, frame counting frames run,
    // taken with takePicture (which may be empty when there are none); the run stops after
    // the frame during which stopRequested() becomes true.
    FrameRunner(TForm1& form, ScriptedPlatform& platform, TraceWriter* trace,
                std::vector<std::pair<int64_t, std::string>> screenshots,
                TakePicture takePicture = {}, std::function<bool()> stopRequested = {});

    // Notes the inputs and records of the run for its replay.
    void RecordInto(SessionRecording* recording) { recording_ = recording; }

    // Events must come in the order of their frames.
    void Queue(const ScriptEvent& event) { pending_.Append(event); }
    // All the events of a run at once, in place of any queued before.
    void Play(EventTape events);

    // Runs every tick up to and including `last`, unless the run ends first.
    void RunThrough(int64_t last);

    // The script closed the window or a stop was requested.
    bool Ended() const { return ended_; }

    int64_t FramesRun() const { return clock_.FramesRun(); }
    // The tick that runs next.
    int64_t NextTick() const { return nextTick_; }

    // Every cleared match's score with the frame it was made in, and its place in the
    // game's own table (0 when it took none).
    struct Entry {
        TableEntry entry;
        int64_t frame = 0;
    };
    const std::vector<Entry>& Scores() const { return scores_; }
    // Screenshots that could not be taken, each with the reason; the run itself goes on.
    const std::vector<std::string>& Failures() const { return failures_; }
    // Notes the screenshots whose frame never ran.
    void ReportMissedScreenshots();

  private:
    void Apply(const ScriptEvent& e);
    void RunFrame();
    void TakeScreenshot(const std::string& file, int64_t frame);

    TForm1& form_;
    ScriptedPlatform& platform_;
    FrameClock clock_;
    TakePicture takePicture_;
    std::function<bool()> stopRequested_;
    std::vector<std::pair<int64_t, std::string>> screenshots_;
    EventTape pending_;
    EventTape::Reader next_{pending_};
    std::vector<std::string> failures_;
    std::vector<Entry> scores_;
    SessionRecording* recording_ = nullptr;
    int64_t nextTick_ = 1;
    bool active_ = true;
    bool ended_ = false;
};

}  // namespace pekorin
