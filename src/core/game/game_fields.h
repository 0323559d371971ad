// The one list of a game's fields, by name. A snapshot's bytes, its reader, the state hash
// and the trace all walk it, so a field added to the game is added here once and every one
// of them keeps it. `v(name, field)` is called for each field in a fixed order, and
// `v(name, field, kUntraced)` for one the trace leaves out; a visitor recurses into a
// structure through the VisitFields of its type. The game state's fields stand in the order
// the trace writes them.
#pragma once

#include <string>
#include <string_view>

#include "game/game.h"
#include "world/score_tables.h"

namespace pekorin {

// A field the trace does not show: what the controls already show, what only the window
// needs, and what play beyond the window's own controls adds.
enum class Traced { Yes, No };
inline constexpr Traced kUntraced = Traced::No;

// A table's field as the trace names it: SoloRecordMade, HundredTable, ...
inline std::string TableFieldName(const ScoreTableRow& row, std::string_view field) {
    std::string name(row.tracePrefix);
    name += field;
    return name;
}

template <typename V>
void VisitFields(V& v, TCritter& c) {
    v("Dead", c.Dead);
    v("Scared", c.Scared);
    v("Rescuing", c.Rescuing);
    v("X", c.X);
    v("Y", c.Y);
    v("FleeStrength", c.FleeStrength);
    v("Speed", c.Speed);
    v("VX", c.VX);
    v("VY", c.VY);
    v("Up", c.Up);
    v("Down", c.Down);
    v("Left", c.Left);
    v("Right", c.Right);
    v("ClearDirs", c.ClearDirs);
    v("SpinAngle", c.SpinAngle);
}

template <typename V>
void VisitFields(V& v, TFieldObject& f) {
    v("X", f.X);
    v("Y", f.Y);
    v("Width", f.Width);
    v("Height", f.Height);
    v("Kind", f.Kind);
}

template <typename V>
void VisitFields(V& v, TJoyInfo& j) {
    v("wXpos", j.wXpos);
    v("wYpos", j.wYpos);
    v("wButtons", j.wButtons);
}

template <typename V>
void VisitFields(V& v, TPoint& p) {
    v("x", p.x);
    v("y", p.y);
}

template <typename V>
void VisitFields(V& v, TCanMove& m) {
    v("up", m.up);
    v("down", m.down);
    v("left", m.left);
    v("right", m.right);
}

template <typename V>
void VisitFields(V& v, ShownTable& t) {
    v("entries", t.entries);
    v("place", t.place);
}

template <typename V>
void VisitFields(V& v, Shown& s) {
    v("rankLine", s.rankLine);
    v("rankLineText", s.rankLineText);
    v("lifetimeCount", s.lifetimeCount);
    v("tables", s.tables);
    v("ticksLeft", s.ticksLeft);
    v("hurry", s.hurry);
}

template <typename V>
void VisitFields(V& v, GameState& s) {
    // The trace shows the mode as four flags of its own.
    v("mode", s.mode, kUntraced);
    v("MenuCursor", s.MenuCursor);
    v("MenuKeyReleased", s.MenuKeyReleased);
    v("CritterSetting", s.CritterSetting);
    v("SpeedSetting", s.SpeedSetting);
    v("SpeedBar", s.SpeedBar, kUntraced);
    v("CritterBar", s.CritterBar, kUntraced);
    v("FramesPerSecond", s.FramesPerSecond);
    v("P1Device", s.P1Device);
    v("P2Device", s.P2Device);
    v("P1DeviceText", s.P1DeviceText, kUntraced);
    v("P2DeviceText", s.P2DeviceText, kUntraced);
    v("Pad1X", s.Pad1X);
    v("Pad1Y", s.Pad1Y);
    v("Pad2X", s.Pad2X);
    v("Pad2Y", s.Pad2Y);
    v("Pad1Info", s.Pad1Info, kUntraced);
    v("Pad2Info", s.Pad2Info, kUntraced);
    v("CursorPos", s.CursorPos, kUntraced);
    v("PlayerX", s.PlayerX);
    v("PlayerY", s.PlayerY);
    v("PlayerStep", s.PlayerStep);
    v("PlayerStepExact", s.PlayerStepExact);
    v("PlayerTopStep", s.PlayerTopStep);
    v("HoldTicks", s.HoldTicks);
    v("PlayerCanMove", s.PlayerCanMove);
    v("Caught", s.Caught);
    v("CorpseInMeadow", s.CorpseInMeadow);
    v("MeadowX", s.MeadowX);
    v("MeadowY", s.MeadowY);
    v("RescueX", s.RescueX);
    v("RescueY", s.RescueY);
    v("AnimTick", s.AnimTick);
    v("Elapsed", s.Elapsed);
    v("TimeLimit", s.TimeLimit);
    v("HurryAt", s.HurryAt);
    v("HurryPhase", s.HurryPhase);
    v("TimeUp", s.TimeUp);
    // Each field of the tables for every table in turn.
    for (const ScoreTableRow& row : kScoreTables)
        v(TableFieldName(row, "RecordMade"), s.Table(row.table).RecordMade);
    for (const ScoreTableRow& row : kScoreTables)
        v(TableFieldName(row, "EntryPending"), s.Table(row.table).EntryPending);
    v("CountPending", s.CountPending);
    v("RecordTicks", s.RecordTicks);
    for (const ScoreTableRow& row : kScoreTables)
        v(TableFieldName(row, "Score"), s.Table(row.table).Score);
    v("TimeLeftText", s.TimeLeftText);
    for (const ScoreTableRow& row : kScoreTables)
        v(TableFieldName(row, "Table"), s.Table(row.table).Entries);
    v("LifetimeCount", s.LifetimeCount);
    v("RankNames", s.RankNames);
    v("RankThresholds", s.RankThresholds);
    v("RankCountText", s.RankCountText, kUntraced);
    v("MusicTrack", s.MusicTrack);
    v("Critters", s.Critters);
    v("FieldObjects", s.FieldObjects);
    v("EndTicks", s.EndTicks, kUntraced);
    v("ConfirmSwallowed", s.ConfirmSwallowed, kUntraced);
    v("shown", s.shown, kUntraced);
    v("TextLanguage", s.TextLanguage, kUntraced);
}

template <typename V>
void VisitFields(V& v, Control& c) {
    v("name", c.name);
    v("kind", c.kind);
    v("left", c.left);
    v("top", c.top);
    v("width", c.width);
    v("height", c.height);
    v("caption", c.caption);
    v("color", c.color);
    v("fontHeight", c.fontHeight);
    v("bold", c.bold);
    v("italic", c.italic);
    v("textColor", c.textColor);
    v("autoSize", c.autoSize);
    v("visible", c.visible);
    v("enabled", c.enabled);
    v("min", c.min);
    v("max", c.max);
    v("position", c.position);
}

template <typename V>
void VisitFields(V& v, MenuItem& m) {
    v("name", m.name);
    v("caption", m.caption);
    v("shortcut", m.shortcut);
    v("checked", m.checked);
    v("enabled", m.enabled);
    v("separator", m.separator);
}

template <typename V>
void VisitFields(V& v, PadReading& p) {
    v("connected", p.connected);
    v("info", p.info);
}

template <typename V>
void VisitFields(V& v, HeldInput& h) {
    v("keys", h.keys);
    v("cursor", h.cursor);
    v("pads", h.pads);
}

template <typename V>
void VisitFields(V& v, MediaPlayer& player) {
    player.VisitFields(v);
}

template <typename V>
void VisitFields(V& v, Game& g) {
    v("state", g.state);
    v("random", g.random);
    v("BGM1", g.BGM1);
    v("held", g.held);
    v("lastFrame", g.lastFrame);
    v("reportedFaults", g.reportedFaults);
    for (Control* c : g.AllControls()) v(c->name.c_str(), *c);
    v("N1", g.N1);
    v("N2", g.N2);
}

}  // namespace pekorin
