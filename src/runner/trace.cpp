/*
 * Turns the form's state into one line of JSON and writes it to the stream. TraceLine opens the
 * outer object, then the state, the controls and the frame log's lists are added through
 * JsonObject, which places the commas and braces as its objects come into and go out of scope.
 * Everything is appended to one string, so a nested object must be closed before its parent gets
 * the next key. TraceWriter::WriteFrame adds the line end and empties the log only after the line
 * has been built from it.
 */
#include "runner/trace.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/form.h"
#include "game/game_fields.h"
#include "game/snapshot.h"
#include "runner/json_text.h"
#include "world/score_tables.h"

namespace pekorin {

namespace {

// The comma goes before every item but the first, so an empty list gives [] and no comma trails.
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
    // The closing brace comes from the destructor, so the scope of the variable decides where the
    // object ends in the text. A copy would write a second closing brace, hence no copying.
    explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
    ~JsonObject() { out_ += '}'; }
    JsonObject(const JsonObject&) = delete;
    JsonObject& operator=(const JsonObject&) = delete;

    // Returns the output just behind the colon. The caller must append exactly one value there
    // before it asks for another key, or the JSON breaks.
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
    // The mask leaves at most six hex digits, so '#', the digits and the terminating zero fill the
    // eight bytes exactly: 0x1FF becomes #0001FF.
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
}

// The traced fields of a part of the game state, in the order of the game's one list of
// fields, each as JSON.
class TraceFields {
  public:
    explicit TraceFields(JsonObject& o) : o_(o) {}

    template <typename T>
    void operator()(std::string_view name, T& field, Traced traced = Traced::Yes) {
        // A field that is not traced is left out before its key is written, so it leaves neither a
        // name nor a stray comma.
        if (traced == Traced::Yes) Write(o_.Key(name), field);
    }

  private:
    template <typename T>
    static void Write(std::string& out, const T& x) {
        // The order of these tests matters. A bool is also an integral type and would come out as
        // 1 or 0 if that branch were first; a std::string also has begin() and would come out as
        // an array of characters if the range test came before it.
        if constexpr (std::is_same_v<T, bool>) {
            out += x ? "true" : "false";
        } else if constexpr (std::is_integral_v<T>) {
            out += std::to_string(x);
        } else if constexpr (std::is_enum_v<T>) {
            out += std::to_string(static_cast<int64_t>(x));
        } else if constexpr (requires { x.has_value(); }) {
            // An empty optional still gets its key, with null as the value, so the line keeps the
            // same members from frame to frame.
            if (x)
                Write(out, *x);
            else
                out += "null";
        } else if constexpr (std::is_same_v<T, Extended> || std::is_same_v<T, double>) {
            AppendJsonNumber(out, x);
        } else if constexpr (std::is_same_v<T, std::string>) {
            AppendJsonString(out, x);
        } else if constexpr (std::is_same_v<T, TCanMove>) {
            WriteArray(out, std::initializer_list<bool>{x.up, x.down, x.left, x.right},
                       [](std::string& o, bool b) { Write(o, b); });
        } else if constexpr (requires { x.begin(); }) {
            WriteArray(out, x, [](std::string& o, const auto& item) { Write(o, item); });
        } else {
            JsonObject object(out);
            TraceFields fields(object);
            // Any other type is taken as a structure whose fields VisitFields can list, and comes
            // back into Write field by field. This visitor only reads, so casting const away
            // leaves x unchanged.
            VisitFields(fields, const_cast<T&>(x));
        }
    }

    JsonObject& o_;
};

void WriteControls(std::string& out, TForm1& form, const ControlWidth& width) {
    JsonObject controls(out);
    for (const Control* c : form.game.AllControls()) {
        // Destroyed at the end of each pass, which closes this control's object before the next
        // key is added to controls.
        JsonObject o(controls.Key(c->name));
        o.Text("caption", c->caption);
        o.Text("color", ColourText(c->color));
        o.Int("width", width(*c));
        o.Bool("visible", c->visible);
        if (c->kind == ControlKind::TrackBar) o.Int("position", c->position);
    }
    // The media player sits on the window too, hidden for good; it has no text.
    {
        // The block around the player closes its object before the key of N2 is written.
        JsonObject player(controls.Key("BGM1"));
        player.Text("caption", "");
        player.Text("color", ColourText(clBtnFace));
        player.Int("width", kMediaPlayerWidth);
        player.Bool("visible", false);
    }
    // Locals are destroyed in reverse order, so n2 writes its brace first and controls closes
    // around it.
    JsonObject n2(controls.Key(form.game.N2.name));
    n2.Text("caption", form.game.N2.caption);
    n2.Bool("checked", form.game.N2.checked);
    n2.Bool("enabled", form.game.N2.enabled);
}

// A table's field as the trace names it: SoloRecordMade, HundredTable, …
void WriteState(JsonObject& o, const GameState& s) {
    // The one mode value is spelled out as four flags, written ahead of the listed fields.
    const ModeFlags mode = FlagsOf(s.mode);
    o.Bool("TitleShown", mode.titleShown);
    o.Bool("SoloPlay", mode.soloPlay);
    o.Bool("HundredPlay", mode.hundredPlay);
    o.Bool("VersusPlay", mode.versusPlay);
    TraceFields fields(o);
    VisitFields(fields, const_cast<GameState&>(s));
}

}  // namespace

int GivenWidth(const Control& control) {
    return control.width;
}

std::string TraceLine(TForm1& form, int64_t frame, const ControlWidth& width, bool stateHash) {
    std::string line;
    {
        // The block ends before the return so that the destructor's last brace is in line by the
        // time the string is handed back.
        JsonObject o(line);
        o.Int("frame", frame);
        WriteState(o, form.game.state);
        // WriteControls writes a complete object of its own, which serves as the value of this
        // key.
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
    // This also drops the entered scores, which the line does not contain; a caller that wants
    // them must read them before this call.
    form.log.Clear();
}

}  // namespace pekorin
