// The frame routine: one tick of the whole game, in a fixed order of steps. Later steps
// read what earlier steps of the same frame wrote, so the order is part of the rules.
#include "game/draw_frame.h"
#include "game/keyboard_play.h"
#include "game/labels.h"
#include "game/step.h"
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

void ReadCursorAndPads(GameState& s, Services& io) {
    s.CursorPos = io.input.cursor;
    PollPads(s, io);
}

void MoveChooseByDevicesOnTitle(GameState& s, Services& io) {
    if (s.OnTitle()) MoveOrChooseByDevices(s, io);
}

void CentreTrackBarsOnTitle(GameState& s, Services& io) {
    if (s.OnTitle()) CentreTrackBarsOnArrows(s, io);
}

void PlayerStepAndLimits(GameState& s) {
    if (!s.InMatch()) return;
    StepFromHoldTicks(s);
    SetMatchLimits(s);
    CapHoldTicks(s);
}

// The clock runs first, so EnterScores sees the state as this frame's tick left it. Outside a
// match neither runs.
void ClockAndScores(GameState& s, Services& io) {
    if (!s.InMatch()) return;
    RunClock(s);
    EnterScores(s, io);
}

// lastFrame still holds the previous frame's input here, because RunFrameSteps overwrites it only
// at its end, so the herd command gets both the current and the earlier input.
void MovePlayerAndHerd(Game& game, Services& io) {
    WalkPlayer(game.state, io);
    SendHerdCommand(game.state, io.input, game.lastFrame);
}

// Each critter goes through all ten steps before the next one starts. Critter 2 therefore runs on
// a state that critters 0 and 1 have already changed this frame, and splitting this into one loop
// per step could change the outcome.
void CritterPass(GameState& s, Services& io) {
    for (int i = 0; i < s.CritterCount(); ++i) {
        UpdateScared(s, i);
        CatchTest(s, io, i);
        PushByDirections(s, i);
        SteerToRescuePoint(s, i);
        FleePlayer(s, i);
        CarryCorpse(s, i);
        KeepOnSurface(s, i, kSurfaceWidth, kSurfaceHeight);
        CountClearDirs(s, i);
        PairwiseStep(s, io, i);
        WallPass(s, i);
    }
}

void DrawMenuOnTitle(GameState& s, Services& io) {
    if (s.OnTitle()) DrawMenu(s, io);
}

}  // namespace

// Input and track bars come first, then menu and tune, motion and rules, and last the pictures and
// controls. Only the two tune steps use now.
void RunFrameSteps(Game& game, Services& io, uint64_t now) {
    GameState& s = game.state;
    GoOnAfterMatch(game, io);
    // Must come before the bars are copied into the state, or a move by key would reach the rules
    // a frame late.
    MoveTrackBarsByKeys(game);
    // Where the player left the track bars between frames.
    s.SpeedBar = game.hand2.position;
    s.CritterBar = game.Hand1.position;
    ShowRunningScore(s);                    // 1
    ReadCursorAndPads(s, io);               // 2
    RearmMenuLatch(s, io);                  // 3
    MoveChooseByDevicesOnTitle(s, io);      // 4
    HoverMenu(s);                           // 5
    CentreTrackBarsOnTitle(s, io);          // 6
    ClearCorpseDirections(s);               // 7
    ChooseTune(s, game.BGM1, io.out, now);  // 8
    NoteShownTables(s);                     // 11, 13
    CountRecordTicks(s);                    // 15
    MoveCritters(s);                        // 16
    // DrawFrame picks the walk and flame pictures from this tick, so the frame shows the advanced
    // one.
    AdvanceAnimTick(s);                     // 17
    MarkCorpseInMeadow(s);                  // 17
    SetModeParameters(s);                   // 18
    PlayerStepAndLimits(s);                 // 19
    ClockAndScores(s, io);                  // 20
    HazardPass(s, io);                      // 21
    MovePlayerAndHerd(game, io);            // 22
    CritterPass(s, io);                     // 23
    DrawFrame(s, io.out.pictures);          // 24
    DrawMenuOnTitle(s, io);                 // 25
    ShowControls(game);                     // 9, 10, 12, 14 and what the steps above decided
    // TForm1::Carry flips the screen only when this is set.
    io.out.frameRan = true;                 // 26: the machine shows the picture after the step
    LoopTune(game.BGM1, io.out, now);       // 27
    // Kept last: any earlier, and SendHerdCommand would be given the same input twice.
    game.lastFrame = game.held;
}

}  // namespace pekorin
