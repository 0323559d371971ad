#include "game/keyboard_play.h"

#include "input/devices.h"
#include "input/menu.h"

namespace pekorin {

namespace {

// Pressed for this frame: held now and not at the last frame's end.
bool Pressed(const Game& game, Key key) {
    return game.held.KeyDown(key) && !game.lastFrame.KeyDown(key);
}

// A pad the game listens to whose button is held now (and, with `fresh`, was not at the
// last frame's end).
bool PadButton(const Game& game, uint32_t button, bool fresh) {
    const GameState& s = game.state;
    const bool listens[] = {s.P1Device == 1, s.P2Device == 1};
    for (size_t pad = 0; pad < 2; ++pad) {
        if (!listens[pad]) continue;
        const PadReading& now = game.held.pads[pad];
        const PadReading& before = game.lastFrame.pads[pad];
        const bool held = now.connected && (now.info.wButtons & button) != 0;
        const bool heldBefore = before.connected && (before.info.wButtons & button) != 0;
        if (held && !(fresh && heldBefore)) return true;
    }
    return false;
}

bool MatchOver(const GameState& s) {
    return s.InMatch() && (s.Caught == s.CritterCount() || s.TimeUp);
}

void StepBar(Control& bar, bool down, bool up) {
    if (down != up) bar.SetPosition(bar.position + (up ? 1 : -1));
}

}  // namespace

void GoOnAfterMatch(Game& game, Services& io) {
    GameState& s = game.state;
    if (s.ConfirmSwallowed && !game.held.KeyDown(Key::Enter) &&
        !PadButton(game, kPadConfirm, false))
        s.ConfirmSwallowed = false;
    if (!MatchOver(s)) return;
    if (s.EndTicks < kEndPictureTicks) {
        ++s.EndTicks;
        return;
    }
    const bool confirm = Pressed(game, Key::Enter) || Pressed(game, Key::Space) ||
                         PadButton(game, kPadConfirm, true);
    const bool again = Pressed(game, Key::Restart) || PadButton(game, kPadRestart, true);
    if (!confirm && !again) return;
    const int item = s.Rules().menuItem;
    // The title takes Enter and button 2 too: the press that went back chooses nothing there.
    s.ConfirmSwallowed = confirm;
    BackToTitle(s, io);
    if (again && !confirm) ChooseMode(s, io, item);
}

void MoveTrackBarsByKeys(Game& game) {
    if (!game.state.OnTitle()) return;
    StepBar(game.hand2, Pressed(game, Key::SpeedDown) || PadButton(game, kPadSpeedDown, true),
            Pressed(game, Key::SpeedUp) || PadButton(game, kPadSpeedUp, true));
    StepBar(game.Hand1,
            Pressed(game, Key::FewerCritters) || PadButton(game, kPadFewerCritters, true),
            Pressed(game, Key::MoreCritters) || PadButton(game, kPadMoreCritters, true));
}

}  // namespace pekorin
