// The platform of the headless runner: inputs come from the script, sounds and music go
// nowhere, message boxes become lines on standard error, and time is counted in frames.
#pragma once

#include <array>
#include <cstdint>

#include "game/platform.h"

namespace pekorin {

class ScriptedPlatform : public Platform {
  public:
    static constexpr uint64_t kFrameMs = 25;

    bool KeyDown(Key key) override { return keys_[static_cast<size_t>(key)]; }
    TPoint Cursor() override { return cursor_; }
    bool ReadPad(int pad, TJoyInfo& out) override;
    void PlayWave(std::string_view) override {}
    bool MusicOpen(const std::string& path) override;
    void MusicPlay() override {}
    void MusicRewind() override {}
    void ShowMessage(const std::string& text) override;
    void Flip() override {}
    // Time moves on by one interval per frame that ran, so a replay hears the same tune
    // position however fast the frames are computed.
    uint64_t NowMs() override { return framesRun_ * kFrameMs; }

    void SetKey(Key key, bool down) { keys_[static_cast<size_t>(key)] = down; }
    void SetCursor(TPoint p) { cursor_ = p; }
    void SetPad(int pad, const TJoyInfo& info);
    void DisconnectPad(int pad);
    void FrameDone() { ++framesRun_; }

  private:
    std::array<bool, 6> keys_{};
    TPoint cursor_{-1000, -1000};  // outside the window until the script moves it
    std::array<bool, 2> padConnected_{};
    std::array<TJoyInfo, 2> pads_{};
    uint64_t framesRun_ = 0;
};

}  // namespace pekorin
