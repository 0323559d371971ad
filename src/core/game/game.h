// The game as one value: everything a frame reads or writes — the game state, the one
// source of chance, every control the rules read or show, the tune player, the input as
// last heard, and the faults already reported. A copy is a snapshot; the same game stepped
// with the same input gives the same game and the same output. No pixels and no machine
// live here: the presentation layer paints the controls and the step's draw list, and the
// machine plays what the step asks for.
#pragma once

#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/controls.h"
#include "machine/frame_input.h"
#include "music/media_player.h"
#include "world/game_state.h"
#include "world/random.h"

namespace pekorin {

inline constexpr int kClientWidth = 845;
inline constexpr int kClientHeight = 637;

struct Game {
    // dataDir: the folder of the tunes and, unless told otherwise, the two text files,
    // with its separator.
    explicit Game(std::string dataDir = {}, Language language = Language::Japanese);

    GameState state;
    Random random;
    MediaPlayer BGM1;  // the hidden media player of the background tunes
    HeldInput held;
    // What the machine held at the last frame's end: a key or button held now and not then
    // was pressed for this frame.
    HeldInput lastFrame;
    // A fault that escapes a frame is reported the first time only.
    std::set<std::string> reportedFaults;

    // The controls, top to bottom as the window lays them out.
    Control Label2;        // the title bar of the play field
    Control DXDraw1;       // the 649 × 441 drawing surface of the play field
    Control Label3;        // the instruction line, or what a match is about
    Control SpeedButton1;  // back to the title screen
    Control Label4;        // the time bar, cyan, red in the hurry phase
    Control nowranking;    // the rank title, or the running score of a hundred-critter match
    Control hand2;         // track bar: the player's speed
    Control Text1;         // the speed bar's caption
    Control Hand1;         // track bar: how many critters a match has
    Control Text2;         // the critter count's caption
    Control joyButton2;    // player 2's device: keyboard or game pad 2
    Control joybutton1;    // player 1's device: mouse or game pad 1
    Control Label11;       // heading of the lifetime count
    Control allranking1;   // the lifetime count
    Control Label7;        // heading of the one-player table
    Control alranking1, alranking2, alranking3;  // the one-player table
    Control Label6;                              // heading of the hundred-critter table
    Control ranking1, ranking2, ranking3, ranking4, ranking5, ranking6, ranking7, ranking8,
        ranking9, ranking10;  // the hundred-critter table
    MenuItem N1;              // the context menu's separator
    MenuItem N2;              // the context menu's item back to the title, also Ctrl+Z

    // Every control in the order the trace and the renderer walk them.
    std::vector<Control*> AllControls();
    std::vector<const Control*> AllControls() const;
    Control* FindControl(std::string_view name);
    // The label of a table's place, `place` from 0: one for each of the row's places.
    Control& PlaceLabel(ScoreTable table, size_t place);

    const std::string& DataDir() const { return dataDir_; }

    // Equal when every field a snapshot keeps is equal, the extended numbers bit for bit.
    bool operator==(const Game& other) const;

  private:
    void BuildControls();

    std::string dataDir_;
};

}  // namespace pekorin
