// Every variable of the game, under the names the whole team uses. One GameState
// lives in the main window; the frame routine reads and writes it in a fixed order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/extended.h"
#include "base/language.h"
#include "world/mode.h"
#include "world/score_tables.h"

namespace pekorin {

struct TCritter {
    bool Dead = false;
    bool Scared = false;
    bool Rescuing = false;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t FleeStrength = 0;
    double Speed = 0.0;
    Extended VX;
    Extended VY;
    bool Up = false;
    bool Down = false;
    bool Left = false;
    bool Right = false;
    int32_t ClearDirs = 0;
    int32_t SpinAngle = 0;
};

enum TFieldKind : int32_t { fkSmallWall = 0, fkBigWall = 1, fkFire = 2, fkNet = 3 };

// The fire's place among the field's records (three walls, the fire, the net).
inline constexpr size_t kFireRecord = 3;

struct TFieldObject {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Kind = fkSmallWall;
};

// A game pad reading: axes on 0 … 65535 and a word of button bits.
struct TJoyInfo {
    uint32_t wXpos = 0;
    uint32_t wYpos = 0;
    uint32_t wButtons = 0;
};

struct TPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// Directions in the order up, down, left, right.
struct TCanMove {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
};

inline constexpr int kSurfaceWidth = 649;
inline constexpr int kSurfaceHeight = 441;
inline constexpr int kSurfaceLeft = 0;  // the drawing surface within the window's client area
inline constexpr int kSurfaceTop = 40;

// The two track bars' ranges: the player's speed and how many critters a match has.
inline constexpr int32_t kSpeedBarMin = 1;
inline constexpr int32_t kSpeedBarMax = 5;
inline constexpr int32_t kCritterBarMin = 2;
inline constexpr int32_t kCritterBarMax = 10;

// Each table's part of a whole, one for each row of kScoreTables in its order, with room for
// the row's places in its entries.
template <typename Part>
std::array<Part, kScoreTableCount> OnePerTable(std::vector<std::string> Part::*entries) {
    std::array<Part, kScoreTableCount> parts{};
    for (const ScoreTableRow& row : kScoreTables)
        (parts[IndexOf(row.table)].*entries).resize(row.places);
    return parts;
}

// A table as the window shows it.
struct ShownTable {
    // The entries as the frame's table step read them, from the first place down.
    std::vector<std::string> entries;
    // The place (from 1) that the match's score took in it; 0 for none.
    int place = 0;
};

// What the window shows, as the steps of the frame decided it. The texts, colours and
// sizes are made from it in one place, after the frame has drawn its picture; a value
// that a step sets early in the frame is kept here so that later steps cannot change
// what it shows.
struct Shown {
    // The line under the play field: a rank title (one of the titles file's, or one of the
    // two that certain counts earn), or the running score; or what it showed at start-up
    // until either is decided.
    enum class RankLine { StartUp, Title, TitleOfFives, TitleOfFours, Score };
    RankLine rankLine = RankLine::StartUp;
    std::string rankLineText;  // the titles file's name, or the ticks left as digits
    std::optional<int32_t> lifetimeCount;
    // Each table, by its row.
    std::array<ShownTable, kScoreTableCount> tables = OnePerTable(&ShownTable::entries);
    // The clock as the last match frame left it: the ticks left and the hurry phase.
    std::optional<int32_t> ticksLeft;
    bool hurry = false;

    ShownTable& Table(ScoreTable table) { return tables[IndexOf(table)]; }
    const ShownTable& Table(ScoreTable table) const { return tables[IndexOf(table)]; }
};

// A score table's part of the game.
struct TScoreTable {
    // The match's score took a place in the table; the congratulation follows.
    bool RecordMade = false;
    // The match may still enter its score: set as it starts, cleared once it is entered.
    bool EntryPending = false;
    // The last cleared match's score, as digits; empty before the first.
    std::string Score;
    // From the first place down, one for each of the row's places.
    std::vector<std::string> Entries;
};

struct GameState {
    // Mode and screen.
    Mode mode = Mode::Title;
    int32_t MenuCursor = 0;
    bool MenuKeyReleased = false;

    // Settings and input.
    int32_t CritterSetting = 0;
    int32_t SpeedSetting = 0;
    // Where the player left the track bars; the title screen reads them into the settings.
    int32_t SpeedBar = 3;
    int32_t CritterBar = 6;
    int32_t FramesPerSecond = 0;
    int32_t P1Device = 0;
    int32_t P2Device = 0;
    std::string P1DeviceText;
    std::string P2DeviceText;
    int32_t Pad1X = 0;
    int32_t Pad1Y = 0;
    int32_t Pad2X = 0;
    int32_t Pad2Y = 0;
    TJoyInfo Pad1Info;
    TJoyInfo Pad2Info;
    TPoint CursorPos;  // client-area pixels of the window

    // Player character.
    int32_t PlayerX = 0;
    int32_t PlayerY = 0;
    int32_t PlayerStep = 0;
    Extended PlayerStepExact;
    int32_t PlayerTopStep = 0;
    int32_t HoldTicks = 0;
    TCanMove PlayerCanMove;

    // Critters as a whole.
    std::vector<TCritter> Critters;
    int32_t Caught = 0;
    bool CorpseInMeadow = false;
    int32_t MeadowX = 0;
    int32_t MeadowY = 0;
    int32_t RescueX = 0;
    int32_t RescueY = 0;
    int32_t AnimTick = 0;

    // Match clock and field.
    int32_t Elapsed = 0;
    int32_t TimeLimit = 0;
    int32_t HurryAt = 0;
    bool HurryPhase = false;
    bool TimeUp = false;
    std::array<TFieldObject, 5> FieldObjects{};

    // Results, tables and files. The tables by their rows.
    std::array<TScoreTable, kScoreTableCount> Tables = OnePerTable(&TScoreTable::Entries);
    bool CountPending = false;
    int32_t RecordTicks = 0;
    std::string TimeLeftText;
    int32_t LifetimeCount = 0;
    std::vector<std::string> RankNames;
    std::vector<std::string> RankThresholds;
    std::string RankCountText;
    int32_t MusicTrack = 0;

    // Play from the keyboard and the pads beyond the window's own controls. The trace leaves
    // them out, and a session that never uses it keeps them as they start.
    int32_t EndTicks = 0;           // frames since the match ended, cleared or out of time
    bool ConfirmSwallowed = false;  // the press that left a match's end is not the title's too

    Shown shown;
    // What the captions and messages are written in; no rule depends on it.
    Language TextLanguage = Language::Japanese;

    const ModeRules& Rules() const { return RulesOf(mode); }
    bool OnTitle() const { return mode == Mode::Title; }
    bool InMatch() const { return Rules().match; }
    // A table this long is the hundred-critter match; the other modes have at most 10.
    bool FewerThanHundred() const { return Critters.size() < 100; }
    int32_t CritterCount() const { return static_cast<int32_t>(Critters.size()); }
    TScoreTable& Table(ScoreTable table) { return Tables[IndexOf(table)]; }
    const TScoreTable& Table(ScoreTable table) const { return Tables[IndexOf(table)]; }
    // The match's score took a place in one of the tables.
    bool AnyRecordMade() const {
        for (const TScoreTable& t : Tables)
            if (t.RecordMade) return true;
        return false;
    }
};

}  // namespace pekorin
