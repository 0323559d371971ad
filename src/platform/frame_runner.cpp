/*
 * Plays a queue of script events against the form, tick by tick. RunThrough applies the events
 * that are due, then RunFrame runs one timer step of the form, writes the trace and takes the
 * screenshots asked for. Ticks and frames are counted apart: a tick passes even while the game is
 * inactive, but framesRun_ grows only when a frame really runs. Failed screenshots are collected
 * in failures_ and do not stop the run.
 */
#include "platform/frame_runner.h"

#include <SDL.h>

#include "app/form.h"
#include "app/trace.h"
#include "present/render_window.h"

namespace pekorin {

// `trace` and `stop` may be null: then no trace is written, and no outside flag ends the run.
FrameRunner::FrameRunner(TForm1& form, ScriptedPlatform& platform, TraceWriter* trace,
                         std::vector<std::pair<int64_t, std::string>> screenshots,
                         const volatile std::sig_atomic_t* stop)
    : form_(form),
      platform_(platform),
      trace_(trace),
      stop_(stop),
      screenshots_(std::move(screenshots)) {}

// Runs up to and including tick `last`, and a later call goes on from there: from tick 5,
// RunThrough(7) runs 5, 6 and 7 and leaves 8 as the next. Once ended_ is set, further calls do
// nothing.
void FrameRunner::RunThrough(int64_t last) {
    while (!ended_ && nextTick_ <= last) {
        // Events come before the frame of their tick, and also while inactive, or an Active event
        // could never wake the game again. Only the front is looked at, so pending_ has to be in
        // frame order.
        while (!ended_ && !pending_.empty() && pending_.front().frame <= nextTick_) {
            Apply(pending_.front());
            pending_.pop_front();
        }
        // A Close ends the run before the frame of its own tick.
        if (ended_) break;
        // A tick while another application is active passes without a frame.
        if (active_) RunFrame();
        ++nextTick_;
        // Looked at after the tick, so a stop request lets the current frame finish.
        if (stop_ && *stop_) ended_ = true;
    }
}

// Keys, cursor and pads only change the platform's state; presses, clicks, track bars and the
// shortcut act on the form at once, before the frame runs.
void FrameRunner::Apply(const ScriptEvent& e) {
    switch (e.command) {
        case ScriptCommand::Key:
            platform_.SetKey(e.key, e.down);
            break;
        case ScriptCommand::Cursor:
            platform_.SetCursor({e.x, e.y});
            break;
        case ScriptCommand::Press:
            form_.DXDraw1MouseDown(e.button, e.x, e.y);
            break;
        case ScriptCommand::Click: {
            // Handled before the lookup, so the test for visible and enabled does not apply to it.
            if (e.target == "N2") {
                form_.N2Click();
                break;
            }
            // A hidden or disabled button cannot be clicked.
            const Control* c = form_.FindControl(e.target);
            if (!c || !c->visible || !c->enabled) break;
            if (e.target == "SpeedButton1") form_.SpeedButton1Click();
            if (e.target == "joybutton1") form_.joybutton1Click();
            if (e.target == "joyButton2") form_.joyButton2Click();
            break;
        }
        case ScriptCommand::Shortcut:
            form_.ShortcutCtrlZ();
            break;
        case ScriptCommand::Track: {
            // The mouse can only move a track bar that is on screen.
            Control* c = form_.FindControl(e.target);
            if (c && c->visible && c->enabled) c->SetPosition(e.position);
            break;
        }
        case ScriptCommand::Pad:
            platform_.SetPad(e.pad, TJoyInfo{e.padX, e.padY, e.padButtons});
            break;
        case ScriptCommand::PadOff:
            platform_.DisconnectPad(e.pad);
            break;
        case ScriptCommand::Active:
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
    form_.Guarded([&] { form_.DXTimer1Timer(); });
    platform_.FrameDone();
    // Counted before the trace and the screenshots, so the first frame is number 1 in both.
    ++framesRun_;
    if (trace_)
        trace_->WriteFrame(form_, framesRun_);
    else
        form_.log.Clear();
    for (const auto& [frame, file] : screenshots_)
        if (frame == framesRun_) TakeScreenshot(file);
}

void FrameRunner::TakeScreenshot(const std::string& file) {
    SDL_Surface* picture = RenderClientArea(form_);
    if (!picture) {
        failures_.push_back("screenshot " + file + " after frame " + std::to_string(framesRun_) +
                            ": the window could not be drawn: " + SDL_GetError());
        return;
    }
    // SDL_GetError is read before the surface is freed, and the surface is freed whether or not
    // saving worked.
    if (!SavePng(picture, file.c_str()))
        failures_.push_back("screenshot " + file + " after frame " + std::to_string(framesRun_) +
                            ": could not write the file: " + SDL_GetError());
    SDL_FreeSurface(picture);
}

// Meant for after the last RunThrough: a screenshot wanted after frame 12 is reported when only 10
// frames ran. Each call adds its reports anew.
void FrameRunner::ReportMissedScreenshots() {
    for (const auto& [frame, file] : screenshots_)
        if (frame > framesRun_)
            failures_.push_back("screenshot " + file + " after frame " + std::to_string(frame) +
                                ": only " + std::to_string(framesRun_) + " frames ran");
}

}  // namespace pekorin
