// Virtual game pads for the real-window tests: SDL's virtual joysticks, which the game sees
// as pads plugged in, steered by lines that the test appends to a file while the game runs.
// Only the test build's own executable has this; the game never fakes a pad.
//
// One command a line, pads numbered from 1 in the order attached:
//   attach NAME            a pad SDL knows (buttons and axes in its controller order)
//   attach-raw NAME        a joystick SDL does not know: 2 axes, a hat, 8 buttons
//   detach N
//   press N BUTTON / release N BUTTON / tap N BUTTON (held for a few frames)
//       BUTTON: south east west north start back up down left right lshoulder rshoulder,
//       or b0 … b7 on a raw joystick
//   axis N AXIS VALUE      AXIS: leftx lefty ltrigger rtrigger (raw: 0, 1), VALUE −32768 … 32767
//   hat N up|down|left|right|centre
// After each command the number of commands done so far is written to FILE.done, so that the
// test knows when its command has been carried out.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <ios>
#include <string>
#include <vector>

namespace pekorin {

class PadFeeder {
  public:
    explicit PadFeeder(std::string commandFile) : file_(std::move(commandFile)) {}
    ~PadFeeder() { DetachAll(); }
    PadFeeder(const PadFeeder&) = delete;
    PadFeeder& operator=(const PadFeeder&) = delete;

    // Carries out the lines appended since the last call and the taps' releases due at `now`
    // (milliseconds). SDL's joystick subsystem must be running.
    void Poll(uint64_t now);
    // Lets the pads go, before SDL stops.
    void DetachAll();

  private:
    struct Pad {
        SDL_Joystick* joystick = nullptr;
        bool raw = false;
    };
    struct Release {
        uint64_t at;
        size_t pad;
        int button;
    };

    void Run(const std::string& line, uint64_t now);
    Pad* PadAt(const std::string& number);
    void Fail(const std::string& line, const std::string& why) const;

    std::string file_;
    std::streamoff read_ = 0;
    int done_ = 0;
    std::vector<Pad> pads_;
    std::vector<Release> releases_;
};

}  // namespace pekorin
