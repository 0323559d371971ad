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

    bool KeyDown(Key key) override { return held_.keys[static_cast<size_t>(key)]; }
    TPoint Cursor() override { return held_.cursor; }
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
    uint64_t NowMs() override { return held_.framesRun * kTickMs; }

    void SetKey(Key key, bool down) { held_.keys[static_cast<size_t>(key)] = down; }
    void SetCursor(TPoint p) { held_.cursor = p; }
    void SetPad(int pad, const TJoyInfo& info);
    void DisconnectPad(int pad);
    void FrameDone() { ++held_.framesRun; }

    // What the script has set and the frames counted: all a seek needs to put back.
    struct Held {
        std::array<bool, kKeyCount> keys{};
        TPoint cursor{-1000, -1000};  // outside the window until the script moves it
        std::array<bool, 2> padConnected{};
        std::array<TJoyInfo, 2> pads{};
        uint64_t framesRun = 0;
    };
    const Held& HeldState() const { return held_; }
    void Restore(const Held& held) { held_ = held; }

  private:
    Platform* output_;
    Held held_;
};

}  // namespace pekorin
