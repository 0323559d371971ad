// What a frame did that is not game state: the sounds started, the music commands and
// the pictures drawn. The trace writes it after every frame; then it is cleared.
#pragma once

#include <string>
#include <vector>

#include "game/draw_list.h"

namespace pekorin {

struct FrameLog {
    std::vector<std::string> sounds;
    std::vector<std::string> music;
    DrawList pictures;

    void Clear() {
        sounds.clear();
        music.clear();
        pictures.clear();
    }
};

}  // namespace pekorin
