// The machine a game runs on, as the one that drives it sees it: before each step its input
// is read from here, and after it the step's output is played, shown and saved here. The
// step itself never calls it. The SDL window and the scripted headless runner both
// implement it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/frame_input.h"

namespace pekorin {

class Platform {
  public:
    virtual ~Platform() = default;

    // Held state of a key (or the left mouse button) as of the events handled so far.
    virtual bool KeyDown(Key key) = 0;
    // Mouse cursor in client-area pixels of the window (may lie outside it).
    virtual TPoint Cursor() = 0;
    // Reads game pad 1 or 2; false when the pad is missing or cannot be read.
    virtual bool ReadPad(int pad, TJoyInfo& out) = 0;
    // Starts a sound of the catalogue by its name; returns at once.
    virtual void PlayWave(std::string_view name) = 0;
    // Background music: load a MIDI file (false if it cannot be played), start it from
    // the current position, and go back to its start.
    virtual bool MusicOpen(const std::string& path) = 0;
    virtual void MusicPlay() = 0;
    virtual void MusicRewind() = 0;
    // A modal message box with an OK button (a line on standard error without a window).
    virtual void ShowMessage(const std::string& text) = 0;
    // Shows the finished frame: the frame's draw list painted on the drawing surface and
    // the controls around it, waiting for the display's vertical blank where there is one.
    virtual void Flip() = 0;
    // Milliseconds since some fixed moment; drives the music position.
    virtual uint64_t NowMs() = 0;
};

}  // namespace pekorin
