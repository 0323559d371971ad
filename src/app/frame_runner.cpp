/*
 * Drives a scripted game tick by tick. RunThrough hands the events that are due to Apply, which
 * either changes platform state for the game to read or calls the form at once; RunFrame then lets
 * the clock run one frame and gathers scores, recording and screenshots in its callback. Ticks and
 * frames are counted apart, since an inactive tick moves nextTick_ on without a frame. Once ended_
 * is set, RunThrough does nothing more.
 */
#include "app/frame_runner.h"

#include "game/form.h"

namespace pekorin {

FrameRunner::FrameRunner(TForm1& form, ScriptedPlatform& platform, TraceWriter* trace,
                         std::vector<std::pair<int64_t, std::string>> screenshots,
                         TakePicture takePicture, std::function<bool()> stopRequested)
    : form_(form),
      platform_(platform),
      clock_(form, trace),
      takePicture_(std::move(takePicture)),
      stopRequested_(std::move(stopRequested)),
      screenshots_(std::move(screenshots)) {}

void FrameRunner::RunThrough(int64_t last) {
    while (!ended_ && nextTick_ <= last) {
        // Checked before the frame, so that a stop during start-up runs none at all.
        if (stopRequested_ && stopRequested_()) {
            ended_ = true;
            break;
        }
        while (!ended_ && !next_.AtEnd() && next_.NextFrame() <= nextTick_) Apply(next_.Next());
        // Events that come one at a time through a pipe need not be kept once applied.
        if (next_.AtEnd() && !pending_.Empty()) {
            // The reader is renewed together with the tape, so that it starts at the first event
            // queued after this.
            pending_.Clear();
            next_ = pending_.Read();
        }
        // An event of this very tick may have closed the window; its frame is then not run.
        if (ended_) break;
        // A tick while another application is active passes without a frame.
        if (active_) RunFrame();
        ++nextTick_;
    }
}

void FrameRunner::Play(EventTape events) {
    // The tape must be in place before the reader is taken from it.
    pending_ = std::move(events);
    next_ = pending_.Read();
}

void FrameRunner::Apply(const ScriptEvent& e) {
    // Keys, the cursor and pads are noted as the game reads them; what works on the form
    // at once is noted here.
    const auto note = [&](const ScriptEvent& event) {
        if (recording_) recording_->Recorder().Note(event);
    };
    switch (e.command) {
        case ScriptCommand::Key:
            platform_.SetKey(e.key, e.down);
            break;
        case ScriptCommand::Cursor:
            platform_.SetCursor({e.x, e.y});
            break;
        case ScriptCommand::Press:
            note(e);
            form_.DXDraw1MouseDown(e.button, e.x, e.y);
            break;
        case ScriptCommand::Click:
            note(e);
            form_.ClickByName(e.target);
            break;
        case ScriptCommand::Shortcut:
            note(e);
            form_.ShortcutCtrlZ();
            break;
        case ScriptCommand::Track: {
            // The mouse can only move a track bar that is on screen.
            Control* c = form_.FindControl(e.target);
            if (!c || !c->visible || !c->enabled) break;
            c->SetPosition(e.position);
            // The recording gets the position the control holds after SetPosition, which need not
            // be the one the script asked for.
            ScriptEvent moved = e;
            moved.position = c->position;
            note(moved);
            break;
        }
        case ScriptCommand::Pad:
            platform_.SetPad(e.pad, TJoyInfo{e.padX, e.padY, e.padButtons});
            break;
        case ScriptCommand::PadOff:
            platform_.DisconnectPad(e.pad);
            break;
        case ScriptCommand::Active:
            // The remaining events of the tick still apply, so the last one of this kind decides
            // whether its frame runs.
            active_ = e.down;
            break;
        case ScriptCommand::Close:
            ended_ = true;
            break;
        case ScriptCommand::Nop:
            break;
    }
}

void FrameRunner::RunFrame() {
    clock_.RunFrame([&](int64_t frame) {
        platform_.FrameDone();
        // made is a copy, so the log keeps its own place. A score of 500 in table 2 takes the
        // place of the entered record with the same table and score; without such a record its
        // place stays as logged.
        for (TableEntry made : form_.log.scored) {
            for (const TableEntry& entered : form_.log.entered)
                if (entered.table == made.table && entered.score == made.score)
                    made.place = entered.place;
            scores_.push_back({made, frame});
        }
        if (recording_) recording_->AfterFrame(form_);
        for (const auto& [due, file] : screenshots_)
            if (due == frame) TakeScreenshot(file, frame);
    });
}

void FrameRunner::TakeScreenshot(const std::string& file, int64_t frame) {
    const std::string what = "screenshot " + file + " after frame " + std::to_string(frame);
    if (!takePicture_) {
        failures_.push_back(what + ": nothing to paint the play field with");
        return;
    }
    // An empty answer means the picture was written.
    if (const std::string why = takePicture_(form_, file); !why.empty())
        failures_.push_back(what + ": " + why);
}

void FrameRunner::ReportMissedScreenshots() {
    // After 100 frames a picture due after frame 100 has had its turn; one due after frame 101 is
    // noted here.
    for (const auto& [frame, file] : screenshots_)
        if (frame > FramesRun())
            failures_.push_back("screenshot " + file + " after frame " + std::to_string(frame) +
                                ": only " + std::to_string(FramesRun()) + " frames ran");
}

}  // namespace pekorin
