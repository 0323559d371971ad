/*
 * Checks the JSON text the trace gives for a frame by reading it back with the tests' JsonReader
 * and comparing it with the state it came from. Most tests change a few fields of a TestForm, pass
 * the form to TraceLine and look members up in the parsed line; two try AppendJsonString alone on
 * difficult texts. The writer test goes through TraceWriter and a string stream, since it is about
 * whole lines and the frame log that WriteFrame empties. ShownWidth is handed in to measure the
 * controls that size themselves.
 */
#include "runner/trace.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "catalogue/catalogue_lookup.h"
#include "fake_platform.h"
#include "json_reader.h"
#include "present/render_window.h"
#include "runner/json_text.h"

namespace pekorin {
namespace {

using testing::JsonReader;
using testing::JsonValue;

// A line that does not parse is reported, then stands as an empty value: gtest's ASSERT macros
// need a function returning void, so the caller carries on after the failure.
JsonValue ParseLine(const std::string& line) {
    const std::optional<JsonValue> v = JsonReader::Parse(line);
    EXPECT_TRUE(v.has_value()) << line;
    return v.value_or(JsonValue{});
}

// Counts digits from the first nonzero one on, trailing zeros included, without sign, point or
// exponent: "-0.0120e5" leaves "00120", whose first nonzero digit is at index 2, so the count is 5
// - 2 = 3. A zero counts 0.
int SignificantDigits(const std::string& number) {
    std::string mantissa = number.substr(0, number.find_first_of("eE"));
    mantissa.erase(
        std::remove_if(mantissa.begin(), mantissa.end(),
                       [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); }),
        mantissa.end());
    const size_t first = mantissa.find_first_not_of('0');
    return first == std::string::npos ? 0 : static_cast<int>(mantissa.size() - first);
}

// The hardware's long double as the game's extended number, whichever way that computes.
Extended FromNative(long double v) {
    return Extended::FromBits(NativeExtended::FromLongDouble(v).Bits());
}

TEST(TraceTest, ExtendedVelocitiesReadBackExactly) {
    // A third and a tenth have endless binary fractions, nextafter differs from 1 in its last bit
    // alone, denorm_min and max are the ends of the range, and the two zeros differ only in sign.
    const long double values[] = {
        1.0L / 3.0L,
        -0.1L,
        std::nextafter(1.0L, 2.0L),
        2.718281828459045235360287L * 1e300L,
        -std::numeric_limits<long double>::denorm_min(),
        std::numeric_limits<long double>::max(),
        0.0L,
        -0.0L,
        4.2L,
    };
    for (const long double v : values) {
        SCOPED_TRACE(static_cast<double>(v));
        testing::TestForm t;
        t.s.Critters.resize(1);
        t.s.Critters[0].VX = FromNative(v);
        t.s.Critters[0].VY = FromNative(-v);
        // Speed is compared as a double. Where long double has the wider range, its maximum turns
        // infinite as a double, which JSON cannot hold as a number, so 0.1 stands in for it.
        const double speed = std::isfinite(static_cast<double>(v)) ? static_cast<double>(v) : 0.1;
        t.s.Critters[0].Speed = speed;
        const JsonValue line = ParseLine(TraceLine(t.form, 1, ShownWidth));
        const JsonValue& critter = line["Critters"].items.at(0);
        const std::string vx = critter["VX"].text;
        EXPECT_EQ(std::strtold(vx.c_str(), nullptr), v) << vx;
        // 0.0 and -0.0 compare equal, so the check above would miss a lost minus sign.
        EXPECT_EQ(std::signbit(std::strtold(vx.c_str(), nullptr)), std::signbit(v)) << vx;
        EXPECT_EQ(std::strtold(critter["VY"].text.c_str(), nullptr), -v);
        EXPECT_EQ(std::strtod(critter["Speed"].text.c_str(), nullptr), speed);
        // A value with no short decimal form needs all its digits.
        if (v == 1.0L / 3.0L || v == -0.1L) {
            // Reading back alone would accept -0.1L written as "-0.1", which strtold turns into
            // the same value; the digit count rules such a short form out.
            EXPECT_GE(SignificantDigits(vx), 17) << vx;
        }
    }
}

// JSON has no literal for NaN or the infinities, so they must come out as null, both inside a
// critter and at the top level of the line.
TEST(TraceTest, NonFiniteNumbersStayValidJson) {
    testing::TestForm t;
    t.s.Critters.resize(2);
    t.s.Critters[0].VX = FromNative(std::numeric_limits<long double>::quiet_NaN());
    t.s.Critters[1].VY = FromNative(-std::numeric_limits<long double>::infinity());
    t.s.PlayerStepExact = FromNative(std::numeric_limits<long double>::infinity());
    const JsonValue line = ParseLine(TraceLine(t.form, 1, ShownWidth));
    EXPECT_EQ(line["Critters"].items.at(0)["VX"].type, JsonValue::Type::Null);
    EXPECT_EQ(line["Critters"].items.at(1)["VY"].type, JsonValue::Type::Null);
    EXPECT_EQ(line["PlayerStepExact"].type, JsonValue::Type::Null);
}

TEST(TraceTest, TextsAreEscapedAndReadBackUnchanged) {
    // The text with a NUL gives its length, 8, because a std::string made from a bare literal
    // would end at the NUL and test only "nul".
    const std::string texts[] = {
        "plain",
        "say \"hi\"",
        "back\\slash",
        "two\nlines\r\n",
        "tab\there",
        std::string("nul\0byte", 8),
        "\x01\x1f\x7f",
        "ペコリン探検記 ～午後の丘で～",
        "(´皿`) ： マウス",
        "emoji \xF0\x9F\x90\x87",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::string json;
        AppendJsonString(json, text);
        // JSON forbids raw control characters inside a string. Without the cast, UTF-8 bytes from
        // 0x80 up would be negative where char is signed and fail the check.
        for (const char c : json) EXPECT_GE(static_cast<unsigned char>(c), 0x20);
        const std::optional<JsonValue> v = JsonReader::Parse(json);
        ASSERT_TRUE(v.has_value()) << json;
        EXPECT_EQ(v->text, text);
    }
}

TEST(TraceTest, BrokenUtf8BecomesReplacementCharacters) {
    // Each pair holds the raw bytes and the text expected back. Every rejected byte becomes its
    // own U+FFFD (EF BF BD), not one for the whole sequence: the three bytes of the surrogate give
    // three. The first literal is split because b is a hex digit and would be taken into the \xFF
    // escape.
    const std::pair<std::string, std::string> cases[] = {
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\x82\xA0", "\xEF\xBF\xBD\xEF\xBF\xBD"},          // CP932 bytes that slipped through
        {"cut \xE3\x81", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},  // a sequence cut short at the end
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},          // an overlong slash
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a lone surrogate
    };
    for (const auto& [text, decoded] : cases) {
        std::string json;
        AppendJsonString(json, text);
        const std::optional<JsonValue> v = JsonReader::Parse(json);
        ASSERT_TRUE(v.has_value()) << json;
        EXPECT_EQ(v->text, decoded);
    }
}

TEST(TraceTest, LineHoldsEveryVariableAndControl) {
    testing::TestForm t;
    t.s.PlayerCanMove = {true, false, false, true};
    t.s.Table(ScoreTable::Hundred).Entries[2] = "612";
    t.s.Table(ScoreTable::Solo).Entries[0] = "35";
    t.s.RankNames = {"見習い", "名人"};
    t.s.RankThresholds = {"100", "0"};
    t.s.FieldObjects[3] = {200, 60, 50, 98, fkFire};
    t.form.game.Hand1.position = 9;
    t.form.game.hand2.visible = false;
    t.form.game.alranking2.color = clYellow;
    t.form.game.N2.enabled = false;
    t.form.game.N2.checked = true;
    const JsonValue line = ParseLine(TraceLine(t.form, 42, ShownWidth));

    EXPECT_EQ(line["frame"].Int(), 42);
    // This checks presence only, and one way: a name missing from the line fails, but a variable
    // added to the trace goes unnoticed until it is listed here.
    const char* variables[] = {
        "TitleShown",
        "SoloPlay",
        "HundredPlay",
        "VersusPlay",
        "MenuCursor",
        "MenuKeyReleased",
        "CritterSetting",
        "SpeedSetting",
        "FramesPerSecond",
        "P1Device",
        "P2Device",
        "Pad1X",
        "Pad1Y",
        "Pad2X",
        "Pad2Y",
        "PlayerX",
        "PlayerY",
        "PlayerStep",
        "PlayerStepExact",
        "PlayerTopStep",
        "HoldTicks",
        "PlayerCanMove",
        "Caught",
        "CorpseInMeadow",
        "MeadowX",
        "MeadowY",
        "RescueX",
        "RescueY",
        "AnimTick",
        "Elapsed",
        "TimeLimit",
        "HurryAt",
        "HurryPhase",
        "TimeUp",
        "SoloRecordMade",
        "HundredRecordMade",
        "SoloEntryPending",
        "HundredEntryPending",
        "CountPending",
        "RecordTicks",
        "SoloScore",
        "HundredScore",
        "TimeLeftText",
        "SoloTable",
        "HundredTable",
        "LifetimeCount",
        "RankNames",
        "RankThresholds",
        "MusicTrack",
        "Critters",
        "FieldObjects",
        "controls",
        "sounds",
        "music",
        "pictures",
    };
    for (const char* name : variables) EXPECT_NE(line.Find(name), nullptr) << name;

    const auto& canMove = line["PlayerCanMove"].items;
    // The size has to be certain before the four elements are indexed, hence ASSERT.
    ASSERT_EQ(canMove.size(), 4u);
    EXPECT_TRUE(canMove[0].boolean);
    EXPECT_FALSE(canMove[1].boolean);
    EXPECT_FALSE(canMove[2].boolean);
    EXPECT_TRUE(canMove[3].boolean);
    EXPECT_EQ(line["HundredTable"].items.size(), 10u);
    EXPECT_EQ(line["HundredTable"].items[2].text, "612");
    EXPECT_EQ(line["SoloTable"].items.at(0).text, "35");
    EXPECT_EQ(line["RankNames"].items.at(1).text, "名人");
    EXPECT_EQ(line["RankThresholds"].items.at(0).text, "100");
    const JsonValue& fire = line["FieldObjects"].items.at(3);
    EXPECT_EQ(fire["Height"].Int(), 98);
    // The kind is written as the number behind the enumerator, 2 for fkFire, so renumbering the
    // enumeration changes the trace.
    EXPECT_EQ(fire["Kind"].Int(), 2);

    const JsonValue& controls = line["controls"];
    for (Control* c : t.form.game.AllControls()) {
        SCOPED_TRACE(c->name);
        const JsonValue* json = controls.Find(c->name);
        ASSERT_NE(json, nullptr);
        EXPECT_EQ((*json)["caption"].text, c->caption);
        // The stored width of a self-sizing control need not match its caption, so the trace must
        // give the measured one.
        if (c->autoSize)
            EXPECT_EQ((*json)["width"].Int(), ShownWidth(*c));
        else
            EXPECT_EQ((*json)["width"].Int(), c->width);
        EXPECT_EQ((*json)["visible"].boolean, c->visible);
        // The member must be there for track bars and absent for other kinds, not merely empty.
        EXPECT_EQ(json->Find("position") != nullptr, c->kind == ControlKind::TrackBar);
    }
    const JsonValue* player = controls.Find("BGM1");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ((*player)["width"].Int(), 253);
    EXPECT_FALSE((*player)["visible"].boolean);
    // The loop above compares the line with the controls' own fields; these literals also pin how
    // a value is spelled, such as a colour as # and six hex digits.
    EXPECT_EQ(controls["alranking2"]["color"].text, "#FFFF00");
    EXPECT_EQ(controls["Label2"]["color"].text, "#F0F0F0");
    EXPECT_EQ(controls["Hand1"]["position"].Int(), 9);
    EXPECT_FALSE(controls["hand2"]["visible"].boolean);
    EXPECT_EQ(controls["N2"]["caption"].text, "タイトルへ");
    EXPECT_TRUE(controls["N2"]["checked"].boolean);
    EXPECT_FALSE(controls["N2"]["enabled"].boolean);
}

TEST(TraceTest, WriterPutsOneLinePerFrameAndEmptiesTheFrameLog) {
    testing::TestForm t;
    std::ostringstream out;
    TraceWriter writer(out, ShownWidth);
    t.form.log.sounds = {"死亡1", "復活1"};
    t.form.log.music = {"open bgm/menu.mid", "play"};
    t.form.log.pictures = {{&FindPicture("DXbig", "背景")}, {&GetPicture("DXImageList5", 3)}};
    // A raw line break here would split the frame over two lines, and the count of lines below
    // would be wrong.
    t.form.game.state.TimeLeftText = "line\nbreak";
    writer.WriteFrame(t.form, 1);
    EXPECT_TRUE(t.form.log.sounds.empty());
    EXPECT_TRUE(t.form.log.music.empty());
    EXPECT_TRUE(t.form.log.pictures.empty());
    // Only a sound is logged for the second frame, so music or pictures in its line could only be
    // left over from the first.
    t.form.log.sounds = {"死亡2"};
    writer.WriteFrame(t.form, 2);

    std::istringstream lines(out.str());
    std::string first, second, rest;
    ASSERT_TRUE(std::getline(lines, first));
    ASSERT_TRUE(std::getline(lines, second));
    // Two frames must give exactly two lines. getline also accepts a last line without its
    // newline, so the final character is checked apart.
    EXPECT_FALSE(std::getline(lines, rest));
    EXPECT_EQ(out.str().back(), '\n');

    const JsonValue one = ParseLine(first);
    EXPECT_EQ(one["frame"].Int(), 1);
    ASSERT_EQ(one["sounds"].items.size(), 2u);
    EXPECT_EQ(one["sounds"].items[1].text, "復活1");
    ASSERT_EQ(one["music"].items.size(), 2u);
    EXPECT_EQ(one["music"].items[0].text, "open bgm/menu.mid");
    ASSERT_EQ(one["pictures"].items.size(), 2u);
    EXPECT_EQ(one["pictures"].items[1].text, "DXImageList5[3]");
    EXPECT_EQ(one["TimeLeftText"].text, "line\nbreak");

    const JsonValue two = ParseLine(second);
    EXPECT_EQ(two["frame"].Int(), 2);
    ASSERT_EQ(two["sounds"].items.size(), 1u);
    EXPECT_EQ(two["sounds"].items[0].text, "死亡2");
    EXPECT_TRUE(two["music"].items.empty());
    EXPECT_TRUE(two["pictures"].items.empty());
}

// A label that fits its text reports the width it takes on the screen, which follows the
// text; fixed-size controls keep theirs.
TEST(TraceTest, SelfSizingLabelsReportTheWidthOfTheirText) {
    testing::TestForm t;
    // Traces the form afresh on each call; t is captured by reference, so a caption changed
    // between calls is seen.
    auto widthOf = [&](const char* name) {
        return ParseLine(TraceLine(t.form, 1, ShownWidth))["controls"][name]["width"].Int();
    };
    t.form.game.nowranking.caption = "格付 ：見習い";
    const auto shortWidth = widthOf("nowranking");
    t.form.game.nowranking.caption = "格付 ：見習いハンターのそのまた見習い";
    const auto longWidth = widthOf("nowranking");
    EXPECT_GT(shortWidth, 0);
    // Only the order of the widths is checked, as the exact pixels depend on the font.
    EXPECT_GT(longWidth, shortWidth);
    // The new caption is short, yet the width stays 505: this label does not size itself.
    t.form.game.Label3.caption = "短い";
    EXPECT_EQ(widthOf("Label3"), 505);
}

}  // namespace
}  // namespace pekorin
