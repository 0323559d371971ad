// How critters move: held directions, the speed limit, the surface edges and pushes.
#pragma once

#include <string_view>

#include "world/game_state.h"

namespace pekorin {

// The direction words "上" "下" "左" "右" "左上" "右上" "左下" "右下" "間" and "stops"
// (or any other text), kept as an enumeration inside.
enum class Direction { Up, Down, Left, Right, UpLeft, UpRight, DownLeft, DownRight, Rescue, Stop };
Direction DirectionFromWord(std::string_view word);

// Every live critter takes the word when which is "all" and the mode lets the herd be
// steered.
void SteerCritters(GameState& s, std::string_view direction, std::string_view which);
// One live critter takes the word.
void SteerCritter(GameState& s, std::string_view direction, int index);

void ClearCorpseDirections(GameState& s);
void MoveCritters(GameState& s);
void PushByDirections(GameState& s, int i);
void KeepOnSurface(GameState& s, int i, int surfaceWidth, int surfaceHeight);
void CountClearDirs(GameState& s, int i);
void PushApart(GameState& s, int a, int b);
void PushApartSized(GameState& s, int a, int b, int width, int height);

}  // namespace pekorin
