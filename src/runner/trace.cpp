#include "runner/trace.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "game/form.h"
#include "game/snapshot.h"
#include "runner/json_text.h"
#include "world/score_tables.h"

namespace pekorin {

namespace {

template <typename Items, typename WriteItem>
void WriteArray(std::string& out, const Items& items, WriteItem write) {
    out += '[';
    bool first = true;
    for (const auto& item : items) {
        if (!first) out += ',';
        first = false;
        write(out, item);
    }
    out += ']';
}

// Writes the members of one JSON object, commas and all.
class JsonObject {
  public:
    explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
    ~JsonObject() { out_ += '}'; }
    JsonObject(const JsonObject&) = delete;
    JsonObject& operator=(const JsonObject&) = delete;

    std::string& Key(std::string_view name) {
        if (!first_) out_ += ',';
        first_ = false;
        AppendJsonString(out_, name);
        out_ += ':';
        return out_;
    }

    void Int(std::string_view name, int64_t value) { Key(name) += std::to_string(value); }
    void Bool(std::string_view name, bool value) { Key(name) += value ? "true" : "false"; }
    void Text(std::string_view name, std::string_view value) { AppendJsonString(Key(name), value); }
    void Number(std::string_view name, Extended value) { AppendJsonNumber(Key(name), value); }
    void Number(std::string_view name, double value) { AppendJsonNumber(Key(name), value); }

    template <typename Strings>
    void Texts(std::string_view name, const Strings& values) {
        WriteArray(Key(name), values,
                   [](std::string& out, const auto& v) { AppendJsonString(out, v); });
    }

    void Bools(std::string_view name, std::initializer_list<bool> values) {
        WriteArray(Key(name), values,
                   [](std::string& out, bool v) { out += v ? "true" : "false"; });
    }

  private:
    std::string& out_;
    bool first_ = true;
};

// BGM1's place on the window: 392, 232, 253 × 30.
constexpr int kMediaPlayerWidth = 253;

std::string ColourText(uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
}

void WriteCritter(std::string& out, const TCritter& c) {
    JsonObject o(out);
    o.Bool("Dead", c.Dead);
    o.Bool("Scared", c.Scared);
    o.Bool("Rescuing", c.Rescuing);
    o.Int("X", c.X);
    o.Int("Y", c.Y);
    o.Int("FleeStrength", c.FleeStrength);
    o.Number("Speed", c.Speed);
    o.Number("VX", c.VX);
    o.Number("VY", c.VY);
    o.Bool("Up", c.Up);
    o.Bool("Down", c.Down);
    o.Bool("Left", c.Left);
    o.Bool("Right", c.Right);
    o.Int("ClearDirs", c.ClearDirs);
    o.Int("SpinAngle", c.SpinAngle);
}

void WriteFieldObject(std::string& out, const TFieldObject& f) {
    JsonObject o(out);
    o.Int("X", f.X);
    o.Int("Y", f.Y);
    o.Int("Width", f.Width);
    o.Int("Height", f.Height);
    o.Int("Kind", f.Kind);
}

void WriteControls(std::string& out, TForm1& form, const ControlWidth& width) {
    JsonObject controls(out);
    for (const Control* c : form.game.AllControls()) {
        JsonObject o(controls.Key(c->name));
        o.Text("caption", c->caption);
        o.Text("color", ColourText(c->color));
        o.Int("width", width(*c));
        o.Bool("visible", c->visible);
        if (c->kind == ControlKind::TrackBar) o.Int("position", c->position);
    }
    // The media player sits on the window too, hidden for good; it has no text.
    {
        JsonObject player(controls.Key("BGM1"));
        player.Text("caption", "");
        player.Text("color", ColourText(clBtnFace));
        player.Int("width", kMediaPlayerWidth);
        player.Bool("visible", false);
    }
    JsonObject n2(controls.Key(form.game.N2.name));
    n2.Text("caption", form.game.N2.caption);
    n2.Bool("checked", form.game.N2.checked);
    n2.Bool("enabled", form.game.N2.enabled);
}

// A table's field as the trace names it: SoloRecordMade, HundredTable, …
std::string TableField(const ScoreTableRow& row, std::string_view field) {
    std::string name(row.tracePrefix);
    name += field;
    return name;
}

void WriteState(JsonObject& o, const GameState& s) {
    const ModeFlags mode = FlagsOf(s.mode);
    o.Bool("TitleShown", mode.titleShown);
    o.Bool("SoloPlay", mode.soloPlay);
    o.Bool("HundredPlay", mode.hundredPlay);
    o.Bool("VersusPlay", mode.versusPlay);
    o.Int("MenuCursor", s.MenuCursor);
    o.Bool("MenuKeyReleased", s.MenuKeyReleased);
    o.Int("CritterSetting", s.CritterSetting);
    o.Int("SpeedSetting", s.SpeedSetting);
    o.Int("FramesPerSecond", s.FramesPerSecond);
    o.Int("P1Device", s.P1Device);
    o.Int("P2Device", s.P2Device);
    o.Int("Pad1X", s.Pad1X);
    o.Int("Pad1Y", s.Pad1Y);
    o.Int("Pad2X", s.Pad2X);
    o.Int("Pad2Y", s.Pad2Y);
    o.Int("PlayerX", s.PlayerX);
    o.Int("PlayerY", s.PlayerY);
    o.Int("PlayerStep", s.PlayerStep);
    o.Number("PlayerStepExact", s.PlayerStepExact);
    o.Int("PlayerTopStep", s.PlayerTopStep);
    o.Int("HoldTicks", s.HoldTicks);
    const TCanMove& m = s.PlayerCanMove;
    o.Bools("PlayerCanMove", {m.up, m.down, m.left, m.right});
    o.Int("Caught", s.Caught);
    o.Bool("CorpseInMeadow", s.CorpseInMeadow);
    o.Int("MeadowX", s.MeadowX);
    o.Int("MeadowY", s.MeadowY);
    o.Int("RescueX", s.RescueX);
    o.Int("RescueY", s.RescueY);
    o.Int("AnimTick", s.AnimTick);
    o.Int("Elapsed", s.Elapsed);
    o.Int("TimeLimit", s.TimeLimit);
    o.Int("HurryAt", s.HurryAt);
    o.Bool("HurryPhase", s.HurryPhase);
    o.Bool("TimeUp", s.TimeUp);
    // Each field of the tables for every table in turn, as the trace has always had them.
    for (const ScoreTableRow& row : kScoreTables)
        o.Bool(TableField(row, "RecordMade"), s.Table(row.table).RecordMade);
    for (const ScoreTableRow& row : kScoreTables)
        o.Bool(TableField(row, "EntryPending"), s.Table(row.table).EntryPending);
    o.Bool("CountPending", s.CountPending);
    o.Int("RecordTicks", s.RecordTicks);
    for (const ScoreTableRow& row : kScoreTables)
        o.Text(TableField(row, "Score"), s.Table(row.table).Score);
    o.Text("TimeLeftText", s.TimeLeftText);
    for (const ScoreTableRow& row : kScoreTables)
        o.Texts(TableField(row, "Table"), s.Table(row.table).Entries);
    o.Int("LifetimeCount", s.LifetimeCount);
    o.Texts("RankNames", s.RankNames);
    o.Texts("RankThresholds", s.RankThresholds);
    o.Int("MusicTrack", s.MusicTrack);
    WriteArray(o.Key("Critters"), s.Critters, WriteCritter);
    WriteArray(o.Key("FieldObjects"), s.FieldObjects, WriteFieldObject);
}

}  // namespace

int GivenWidth(const Control& control) {
    return control.width;
}

std::string TraceLine(TForm1& form, int64_t frame, const ControlWidth& width, bool stateHash) {
    std::string line;
    {
        JsonObject o(line);
        o.Int("frame", frame);
        WriteState(o, form.game.state);
        WriteControls(o.Key("controls"), form, width);
        o.Texts("sounds", form.log.sounds);
        o.Texts("music", form.log.music);
        std::vector<std::string> pictures;
        pictures.reserve(form.log.pictures.size());
        for (const DrawCommand& c : form.log.pictures) pictures.push_back(DrawnName(c));
        o.Texts("pictures", pictures);
        if (stateHash) o.Text("StateHash", StateHashText(form.game));
    }
    return line;
}

void TraceWriter::WriteFrame(TForm1& form, int64_t frame) {
    line_ = TraceLine(form, frame, width_, stateHash_);
    line_ += '\n';
    out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    form.log.Clear();
}

}  // namespace pekorin
