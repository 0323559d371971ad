// The frame routine: one tick of the whole game, in a fixed order of steps. Later steps
// read what earlier steps of the same frame wrote, so the order is part of the rules.
#include "game/draw_frame.h"
#include "game/form.h"
#include "game/labels.h"
#include "input/devices.h"
#include "input/menu.h"
#include "music/music.h"
#include "rules/catching.h"
#include "rules/clock.h"
#include "rules/field_objects.h"
#include "rules/scores.h"
#include "world/behaviour.h"
#include "world/motion.h"
#include "world/player.h"

namespace pekorin {

namespace {

void ReadCursorAndPads(TForm1& form) {
    form.state.CursorPos = form.platform.Cursor();
    PollPads(form);
}

void MoveChooseByDevicesOnTitle(TForm1& form) {
    // The screen is asked for anew in each title step, so a step that leaves the title also
    // switches off the later title steps of the same tick, down to drawing the menu.
    if (form.state.OnTitle()) MoveOrChooseByDevices(form);
}

void CentreTrackBarsOnTitle(TForm1& form) {
    if (form.state.OnTitle()) CentreTrackBarsOnArrows(form);
}

void PlayerStepAndLimits(TForm1& form) {
    if (!form.state.InMatch()) return;
    // The step works from the hold ticks before CapHoldTicks has limited them; swapping the two
    // would let the cap affect this tick's step.
    StepFromHoldTicks(form.state);
    SetMatchLimits(form);
    CapHoldTicks(form.state);
}

void ClockAndScores(TForm1& form) {
    if (!form.state.InMatch()) return;
    // The clock runs first, so EnterScores judges the match as this tick's clock leaves it.
    RunClock(form);
    EnterScores(form);
}

void MovePlayerAndHerd(TForm1& form) {
    WalkPlayer(form);
    SendHerdCommand(form);
}

// One critter goes through all ten steps before the next one starts. In PairwiseStep the critters
// before i have therefore finished their pass while those after i have not begun it. Splitting
// this into one loop per step, or changing the order of the critters, would change the outcome.
void CritterPass(TForm1& form) {
    GameState& s = form.state;
    for (int i = 0; i < s.CritterCount(); ++i) {
        UpdateScared(s, i);
        CatchTest(form, i);
        PushByDirections(s, i);
        SteerToRescuePoint(s, i);
        FleePlayer(s, i);
        CarryCorpse(s, i);
        KeepOnSurface(s, i, form.DXDraw1.width, form.DXDraw1.height);
        CountClearDirs(s, i);
        PairwiseStep(form, i);
        WallPass(s, i);
    }
}

void DrawMenuOnTitle(TForm1& form) {
    if (form.state.OnTitle()) DrawMenu(form);
}

}  // namespace

void TForm1::DXTimer1Timer() {
    TForm1& form = *this;
    ShowRunningScore(form);            // 1
    ReadCursorAndPads(form);           // 2
    RearmMenuLatch(form);              // 3
    MoveChooseByDevicesOnTitle(form);  // 4
    HoverMenu(form);                   // 5
    CentreTrackBarsOnTitle(form);      // 6
    ClearCorpseDirections(state);      // 7
    ChooseTune(form);                  // 8
    ShowTitleControls(form);           // 9
    UpdateTitleMenuItem(form);         // 10
    ShowRankingCaptions(form);         // 11
    ShowTitleInstruction(form);        // 12
    ShowSoloCaptions(form);            // 13
    ShowDeviceCaptions(form);          // 14
    CountRecordTicks(form);            // 15
    // The critters move here, well before CritterPass, so the catch and wall steps in 23 come
    // after this tick's movement.
    MoveCritters(state);               // 16
    // Advanced before drawing, so the walking and flame pictures of step 24 use the new tick.
    AdvanceAnimTick(state);            // 17
    MarkCorpseInMeadow(state);         // 17
    SetModeParameters(form);           // 18
    PlayerStepAndLimits(form);         // 19
    ClockAndScores(form);              // 20
    HazardPass(form);                  // 21
    MovePlayerAndHerd(form);           // 22
    CritterPass(form);                 // 23
    // Drawing follows all movement and the critter pass, so the pictures show where everything
    // ended up in this tick.
    DrawFrame(form);                   // 24
    DrawMenuOnTitle(form);             // 25
    // Flip has to wait for both drawing steps, or the menu would miss its own frame.
    platform.Flip();                   // 26
    LoopTune(form);                    // 27
}

}  // namespace pekorin
