// The title menu: latch, cursor, pointing, clicking, choosing a mode and going back.
#pragma once

#include "machine/services.h"
#include "world/game_state.h"

namespace pekorin {

void RearmMenuLatch(GameState& s, Services& io);
void MoveOrChooseByDevices(GameState& s, Services& io);
void HoverMenu(GameState& s);
// A press at (x, y) on the drawing surface.
void ClickMenu(GameState& s, Services& io, int x, int y);
// Starts the mode of the menu's item; an item that is none changes nothing.
void ChooseMode(GameState& s, Services& io, int item);
void BackToTitle(GameState& s, Services& io);
void DrawMenu(const GameState& s, Services& io);

}  // namespace pekorin
