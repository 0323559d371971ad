// A replay: everything needed to play a session again exactly, in one text file. The
// header names the format, the game, the seed and the two text files as they were at the
// start; then come the session's input events in the script language, ending with the
// close that ended it. docs/replays.md describes the format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/rules_version.h"
#include "os/result.h"
#include "tape/event_tape.h"

namespace pekorin {

// Format 1 had no rules line: its replays were all made under rules version 1.
inline constexpr int kReplayFormat = 2;
inline constexpr const char* kReplayExtension = ".pkreplay";

// The longest session a replay holds: a day at 40 frames a second. No one plays a day on
// end, and checking such a replay headless takes minutes, not for ever.
inline constexpr int64_t kMostReplayFrames = int64_t{24} * 60 * 60 * 40;
// The most events before one frame. Once a frame the window notes at most six key
// changes, a cursor move and two pad readings, plus the clicks and track-bar moves that
// came since the frame before: a handful, or a few dozen after the window stalled for a
// second. More than this is no window's.
inline constexpr int kMostEventsPerFrame = 256;
// An hour with the mouse moving every frame is about 3.5 MB; a day with the mouse and a
// pad moving every frame is about 180 MB.
inline constexpr size_t kLargestReplay = size_t{256} << 20;
// The largest Rank.txt or level.txt a session starts from: the game reads none larger of
// its own (they are a few hundred bytes), so a replay that brings one did not come from it.
inline constexpr size_t kLargestStartingFile = size_t{16} << 20;

struct Replay {
    // As the game names itself: see IsGameVersion.
    std::string gameVersion;
    // The rules the session was played under; another game's rules play it differently.
    int rulesVersion = kRulesVersion;
    uint32_t seed = 0;
    // The bytes of Rank.txt and level.txt at the start; nothing when the file was missing.
    std::optional<std::string> rankFile;
    std::optional<std::string> levelFile;
    // In frame order; the last one closes the window.
    EventTape events;
};

// The frames a replay runs: every one before its close. Known from the close line alone, so
// that a checker can refuse a replay longer than it allows before playing any of it.
int64_t FramesPlayed(const Replay& replay);

// Whether text is a version as the game gives its own: one to four numbers of one to nine
// digits with a dot between two ("1.0.0"), the form a CMake project's version takes.
bool IsGameVersion(std::string_view text);

// The text of the replay's file.
std::string ReplayText(const Replay& replay);

// Reads a replay's text; fails with "SOURCE:LINE: what is wrong" when the text is damaged,
// cut short, of a newer format, or longer or busier than a session can be. Each header line
// must be as the game writes it (a field in any other form, a byte outside printable ASCII,
// a file larger than kLargestStartingFile is refused), and whatever of the file the message
// quotes is Printable: no byte of a replay reaches a terminal as it was.
Result<Replay> ReadReplay(const std::string& text, const std::string& sourceName);
// Whether the replay read from `source` was made under this game's own rules; if not, why
// this game cannot play it truthfully.
Result<> OwnRules(const Replay& replay, const std::string& source);
// Reads the replay in a file, or says why it cannot. A file larger than kLargestReplay is
// refused before it is read. When stopRequested() turns true meanwhile, reading ends soon
// after with a failure that has no words: nothing went wrong, the player just left.
Result<Replay> ReadReplayFile(const std::string& path,
                              const std::function<bool()>& stopRequested = {});

}  // namespace pekorin
