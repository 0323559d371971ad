// The one list of a game's fields, by name. A snapshot's bytes, its reader and the state
// hash all walk it, so a field added to the game is added here once and every one of them
// keeps it. `v(name, field)` is called for each field in a fixed order; a visitor recurses
// into a structure through the VisitFields of its type.
#pragma once

#include "game/game.h"

namespace pekorin {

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
void VisitFields(V& v, TScoreTable& t) {
    v("RecordMade", t.RecordMade);
    v("EntryPending", t.EntryPending);
    v("Score", t.Score);
    v("Entries", t.Entries);
}

template <typename V>
void VisitFields(V& v, GameState& s) {
    v("mode", s.mode);
    v("MenuCursor", s.MenuCursor);
    v("MenuKeyReleased", s.MenuKeyReleased);
    v("CritterSetting", s.CritterSetting);
    v("SpeedSetting", s.SpeedSetting);
    v("SpeedBar", s.SpeedBar);
    v("CritterBar", s.CritterBar);
    v("FramesPerSecond", s.FramesPerSecond);
    v("P1Device", s.P1Device);
    v("P2Device", s.P2Device);
    v("P1DeviceText", s.P1DeviceText);
    v("P2DeviceText", s.P2DeviceText);
    v("Pad1X", s.Pad1X);
    v("Pad1Y", s.Pad1Y);
    v("Pad2X", s.Pad2X);
    v("Pad2Y", s.Pad2Y);
    v("Pad1Info", s.Pad1Info);
    v("Pad2Info", s.Pad2Info);
    v("CursorPos", s.CursorPos);
    v("PlayerX", s.PlayerX);
    v("PlayerY", s.PlayerY);
    v("PlayerStep", s.PlayerStep);
    v("PlayerStepExact", s.PlayerStepExact);
    v("PlayerTopStep", s.PlayerTopStep);
    v("HoldTicks", s.HoldTicks);
    v("PlayerCanMove", s.PlayerCanMove);
    v("Critters", s.Critters);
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
    v("FieldObjects", s.FieldObjects);
    v("Tables", s.Tables);
    v("CountPending", s.CountPending);
    v("RecordTicks", s.RecordTicks);
    v("TimeLeftText", s.TimeLeftText);
    v("LifetimeCount", s.LifetimeCount);
    v("RankNames", s.RankNames);
    v("RankThresholds", s.RankThresholds);
    v("RankCountText", s.RankCountText);
    v("MusicTrack", s.MusicTrack);
    v("EndTicks", s.EndTicks);
    v("ConfirmSwallowed", s.ConfirmSwallowed);
    v("shown", s.shown);
    v("TextLanguage", s.TextLanguage);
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
