// The platform of a scripted game: inputs come from the script and time is counted in
// frames. Headless, sounds and music go nowhere and message boxes become lines on standard
// error; a replay watched in the window passes them on to the window's machine.
#pragma once

#include <array>
#include <cstdint>

#include "machine/platform.h"

namespace pekorin {

class ScriptedPlatform : public Platform {
  public:
    // output: where sounds, music, boxes and finished frames go; nowhere without one.
    explicit ScriptedPlatform(Platform* output = nullptr) : output_(output) {}

    bool KeyDown(Key key) override { return keys_[static_cast<size_t>(key)]; }
    TPoint Cursor() override { return cursor_; }
    bool ReadPad(int pad, TJoyInfo& out) override;
    void PlayWave(std::string_view name) override {
        if (output_) output_->PlayWave(name);
    }
    bool MusicOpen(const std::string& path) override;
    void MusicPlay() override {
        if (output_) output_->MusicPlay();
    }
    void MusicRewind() override {
        if (output_) output_->MusicRewind();
    }
    void ShowMessage(const std::string& text) override;
    void Flip() override {
        if (output_) output_->Flip();
    }
    // Time moves on by one interval per frame that ran, so a replay hears the same tune
    // position however fast the frames are computed.
    uint64_t NowMs() override { return framesRun_ * kTickMs; }

    void SetKey(Key key, bool down) { keys_[static_cast<size_t>(key)] = down; }
    void SetCursor(TPoint p) { cursor_ = p; }
    void SetPad(int pad, const TJoyInfo& info);
    void DisconnectPad(int pad);
    void FrameDone() { ++framesRun_; }

  private:
    Platform* output_;
    std::array<bool, kKeyCount> keys_{};
    TPoint cursor_{-1000, -1000};  // outside the window until the script moves it
    std::array<bool, 2> padConnected_{};
    std::array<TJoyInfo, 2> pads_{};
    uint64_t framesRun_ = 0;
};

}  // namespace pekorin
