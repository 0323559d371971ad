// What a step caused, for the machine to play, show and save after it, and for the trace:
// the sounds started, the tune commands, the pictures drawn, the scores made and those that
// entered a table, the messages, and whether the score file must be saved. A step calls no
// machine itself, so a step run again (a snapshot restored, a replay sought) leaves nothing
// behind once its output is thrown away.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/draw_list.h"
#include "machine/frame_input.h"

namespace pekorin {

// A score that went into one of the tables, by the table's name ("solo", "hundred": its row
// in kScoreTables), at place 1 or further down.
struct TableEntry {
    std::string table;
    int32_t score = 0;
    int place = 0;

    bool operator==(const TableEntry&) const = default;
};

// What the background tune player asks of the machine.
struct TuneCommand {
    enum class Kind { Open, Play, Rewind };
    Kind kind = Kind::Open;
    std::string path;  // Open: the tune's file

    bool operator==(const TuneCommand&) const = default;
};

struct FrameOutput {
    std::vector<std::string> sounds;
    // The tune commands as the trace names them, and as the machine carries them out.
    std::vector<std::string> music;
    std::vector<TuneCommand> tunes;
    DrawList pictures;
    std::vector<TableEntry> entered;
    // Every cleared match's score, once, with place 0: entered or not.
    std::vector<TableEntry> scored;
    // Message boxes, in order; and lines for standard error only.
    std::vector<std::string> messages;
    std::vector<std::string> reports;
    // A score entered a table, the lifetime count grew or a device was switched: the score
    // file is to be saved at once, so that a crash later cannot lose it.
    bool scoresChanged = false;
    // A frame ran: its picture is to be shown.
    bool frameRan = false;
    // The events as the game took them, for a replay: a track bar's position as clamped,
    // a drag on a hidden bar left out.
    std::vector<InputEvent> taken;

    // Appends what a later step caused.
    void Append(const FrameOutput& later);
    // Empties it, keeping the room the lists took, so that a steady frame allocates nothing.
    void Clear();
};

}  // namespace pekorin
