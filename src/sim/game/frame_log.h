// What a frame did that is not game state: the sounds started, the music commands, the
// pictures drawn and the scores that entered a table. The trace writes the first three
// after every frame; then it is cleared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/draw_list.h"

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

    void Clear() {
        sounds.clear();
        music.clear();
        pictures.clear();
        entered.clear();
    }
};

}  // namespace pekorin
