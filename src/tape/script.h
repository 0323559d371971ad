// The input script of the headless runner: one event a line, "F COMMAND ARGS…", applied
// just before frame F runs. The same parser serves a whole file and a pipe read line by line.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/platform.h"
#include "os/result.h"

namespace pekorin {

enum class ScriptCommand {
    Key,
    Cursor,
    Press,
    Click,
    Shortcut,
    Track,
    Pad,
    PadOff,
    Active,
    Close,
    Nop
};

struct ScriptEvent {
    int64_t frame = 0;
    int line = 0;  // line number in its source, from 1
    ScriptCommand command = ScriptCommand::Nop;
    Key key = Key::Up;  // key
    bool down = false;  // key: down or up; active: 1 or 0
    int32_t x = 0;      // cursor, press
    int32_t y = 0;
    int button = kMouseLeft;  // press
    std::string target;       // click, track: the control's own spelling of its name
    int32_t position = 0;     // track
    int pad = 0;              // pad, pad off: 1 or 2
    uint32_t padX = 0;        // pad: axes 0 … 65535 and the button word
    uint32_t padY = 0;
    uint32_t padButtons = 0;

    bool operator==(const ScriptEvent&) const = default;
};

// Reads script lines one at a time, numbering them and checking that frame numbers never
// go down. Errors read "SOURCE:LINE: expected …".
class ScriptParser {
  public:
    // firstLine: the number of the first line read, for a script that starts further down
    // in its file.
    explicit ScriptParser(std::string sourceName, int firstLine = 1)
        : source_(std::move(sourceName)), lineNumber_(firstLine - 1) {}

    struct Result {
        std::optional<ScriptEvent> event;  // empty for a blank or comment line, or on error
        std::string error;                 // empty unless the line is malformed
    };
    Result Next(std::string_view line);

    // The largest frame named so far (0 when none).
    int64_t LastFrame() const { return lastFrame_; }

  private:
    std::string source_;
    int lineNumber_ = 0;
    int64_t lastFrame_ = 0;
};

// The line of the script that stands for the event, in the spelling the parser reads back.
std::string ScriptLine(const ScriptEvent& event);

// Reads a whole script, or fails with its first error.
Result<std::vector<ScriptEvent>> ReadScript(std::istream& in, const std::string& sourceName);

}  // namespace pekorin
