// Recording a session for its replay: every input the game takes, stamped with the frame
// it comes before, kept in memory as script events.
#pragma once

#include <array>
#include <cstdint>

#include "machine/platform.h"
#include "tape/event_tape.h"
#include "tape/replay_file.h"
#include "tape/script.h"

namespace pekorin {

class SessionRecorder {
  public:
    // Notes an event before the next frame.
    void Note(ScriptEvent event);
    void FrameDone();
    int64_t NextFrame() const { return nextFrame_; }
    // The events so far, then a close before the next frame: the session up to now. A
    // session that outgrew a replay (longer than a day, or more events before one frame
    // than a replay holds) is kept up to the frame it outgrew it before.
    EventTape SoFar() const;
    // The frame before which the session outgrew a replay; 0 while it fits.
    int64_t OutgrownAt() const { return outgrownAt_; }

  private:
    EventTape events_;
    int64_t nextFrame_ = 1;
    int eventsThisFrame_ = 0;
    int64_t outgrownAt_ = 0;
};

// The machine as the game sees it, with every key, cursor and pad reading that differs
// from the one before noted for the replay. A replay starts from the script's start: no
// key held, the cursor outside the window, no pad connected.
class RecordingPlatform : public Platform {
  public:
    RecordingPlatform(Platform& machine, SessionRecorder& recorder)
        : machine_(machine), recorder_(recorder) {}

    bool KeyDown(Key key) override;
    TPoint Cursor() override;
    bool ReadPad(int pad, TJoyInfo& out) override;
    void PlayWave(std::string_view name) override { machine_.PlayWave(name); }
    bool MusicOpen(const std::string& path) override { return machine_.MusicOpen(path); }
    void MusicPlay() override { machine_.MusicPlay(); }
    void MusicRewind() override { machine_.MusicRewind(); }
    void ShowMessage(const std::string& text) override { machine_.ShowMessage(text); }
    void Flip() override { machine_.Flip(); }
    uint64_t NowMs() override { return machine_.NowMs(); }

  private:
    struct PadReading {
        bool connected = false;
        TJoyInfo info;
    };

    Platform& machine_;
    SessionRecorder& recorder_;
    std::array<bool, 6> keys_{};
    TPoint cursor_{-1000, -1000};
    std::array<PadReading, 2> pads_{};
};

}  // namespace pekorin
