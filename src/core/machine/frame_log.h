// What a frame did that is not game state: the sounds started, the music commands, the
// pictures drawn, the scores made and those that entered a table. The trace writes the first three
// after every frame; then it is cleared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/draw_list.h"

namespace pekorin {

// A score that went into one of the tables: "solo" or "hundred", at place 1 or further down.
struct TableEntry {
    std::string table;
    int32_t score = 0;
    int place = 0;

    bool operator==(const TableEntry&) const = default;
};

struct FrameLog {
    std::vector<std::string> sounds;
    std::vector<std::string> music;
    DrawList pictures;
    std::vector<TableEntry> entered;
    // Every cleared match's score, once, with place 0: entered or not.
    std::vector<TableEntry> scored;

    void Clear() {
        sounds.clear();
        music.clear();
        pictures.clear();
        entered.clear();
        scored.clear();
    }
};

}  // namespace pekorin
