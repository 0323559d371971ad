#include "world/reset_match.h"

#include "world/rank_title.h"
#include "world/score_tables.h"

namespace pekorin {

namespace {

void PlaceCritters(GameState& s, Random& random) {
    for (TCritter& c : s.Critters) {
        c.X = 250 + random.Below(300);
        c.Y = 200 + random.Below(200);
        c.Dead = false;
        c.Rescuing = false;
        // Left over from the title screen, a scared critter would flee for a whole
        // two-player match while no other critter ever does.
        c.Scared = false;
        c.Up = c.Down = c.Left = c.Right = false;
        // Set inside the loop: an empty table (the first start) leaves the player frozen.
        s.PlayerCanMove = {true, true, true, true};
    }
}

void ResetFieldObjects(GameState& s) {
    s.FieldObjects = {{
        {50, 200, 50, 53, fkSmallWall},
        {200, 200, 50, 198, fkBigWall},
        {500, 350, 50, 53, fkSmallWall},
        {s.MeadowX - 100, 60, 50, 98, fkFire},
        {s.MeadowX, 275, 80, 80, fkNet},
    }};
}

}  // namespace

void ResetMatch(GameState& s, Random& random) {
    ShowRankTitle(s);
    ShowLifetimeCount(s);

    s.MeadowX = 300;
    s.MeadowY = 100;
    PlaceCritters(s, random);
    s.PlayerX = 375;
    s.PlayerY = 150;
    s.PlayerStep = 2;
    s.PlayerStepExact = 1;
    s.HoldTicks = 1;
    s.Caught = 0;
    s.HurryPhase = false;
    s.Elapsed = 0;
    s.MusicTrack = -1;
    s.TimeUp = false;
    for (const ScoreTableRow& row : kScoreTables) {
        TScoreTable& table = s.Table(row.table);
        table.RecordMade = false;
        table.EntryPending = true;
        s.shown.Table(row.table).place = 0;
    }
    s.CountPending = true;
    ResetFieldObjects(s);
    s.RecordTicks = 0;
    s.EndTicks = 0;
    s.MenuCursor = 0;
}

}  // namespace pekorin
