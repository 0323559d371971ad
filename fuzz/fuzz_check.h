// What a fuzz target checks beyond "no crash, no sanitizer report": a broken invariant is
// told on standard error and aborts, so that libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "machine/platform.h"

namespace pekorin::fuzz {

inline void Check(bool holds, const std::string& what) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

// The machine of a fuzz target: no input, no sound, messages dropped.
class QuietPlatform : public Platform {
  public:
    bool KeyDown(Key) override { return false; }
    TPoint Cursor() override { return {-1000, -1000}; }
    bool ReadPad(int, TJoyInfo&) override { return false; }
    void PlayWave(std::string_view) override {}
    bool MusicOpen(const std::string&) override { return false; }
    void MusicPlay() override {}
    void MusicRewind() override {}
    void ShowMessage(const std::string&) override {}
    void Flip() override {}
    uint64_t NowMs() override { return 0; }
};

}  // namespace pekorin::fuzz
