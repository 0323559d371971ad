// Golden replays: whole scripted sessions (tests/golden/NAME.script) replayed headless with
// a fresh copy of the shipped data, and every trace line compared field by field with the
// trace recorded when the session was made. A change that keeps the game the same keeps
// every line the same; a change meant to alter the game rewrites the golden trace with
// tests/golden/regenerate.sh in the same commit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data_dir.h"
#include "japanese_text.h"
#include "json_reader.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;
using testing::JsonReader;
using testing::JsonValue;

// Labels that fit their caption take the width the installed font gives the text, so that
// width says nothing about the game. Every other width is compared, the time bar Label4
// first of all.
const std::set<std::string, std::less<>> kSelfSizingLabels = {
    "nowranking", "Label11",  "allranking1", "Label7",   "alranking1", "alranking2",
    "alranking3", "Label6",   "ranking1",    "ranking2", "ranking3",   "ranking4",
    "ranking5",   "ranking6", "ranking7",    "ranking8", "ranking9",   "ranking10"};

// True for "controls.ranking3" with the key "width", but not for "controls.Label4", whose width is
// the time bar and has to match.
bool IsFontWidth(const std::string& path, const std::string& key) {
    constexpr std::string_view kControls = "controls.";
    return key == "width" && path.starts_with(kControls) &&
           kSelfSizingLabels.count(path.substr(kControls.size())) != 0;
}

// A value as the message shows it: numbers as the trace wrote them, strings in quotes.
std::string Shown(const JsonValue& v) {
    // No default case, so a compiler that checks switches can point out a newly added type. The
    // return after the switch serves only a value outside the enumeration.
    switch (v.type) {
        case JsonValue::Type::Null:
            return "null";
        case JsonValue::Type::Bool:
            return v.boolean ? "true" : "false";
        case JsonValue::Type::Number:
            return v.text;
        case JsonValue::Type::String:
            return "\"" + v.text + "\"";
        case JsonValue::Type::Array:
            return "an array of " + std::to_string(v.items.size());
        case JsonValue::Type::Object:
            return "an object";
    }
    return "?";
}

std::string Items(size_t n) {
    return std::to_string(n) + (n == 1 ? " item" : " items");
}

std::string Lines(size_t n) {
    return std::to_string(n) + (n == 1 ? " line" : " lines");
}

// At the top of a line there is no path yet, so the key stands alone without a leading dot.
std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

// The first place where two values differ, as "path: golden X, got Y". Numbers compare
// as written, so that a value that reads back the same but prints otherwise also counts.
std::optional<std::string> FirstDifference(const JsonValue& golden, const JsonValue& got,
                                           const std::string& path) {
    using T = JsonValue::Type;
    // Words every difference the same way. With an empty path the value is the whole line, so it
    // is called that.
    const auto differ = [&](const std::string& what) {
        return std::optional<std::string>((path.empty() ? "the line" : path) + ": " + what);
    };
    // Types come first, so true against 1 is a difference even though both could be read as a
    // flag.
    if (golden.type != got.type) return differ("golden " + Shown(golden) + ", got " + Shown(got));
    switch (golden.type) {
        case T::Null:
            return std::nullopt;
        case T::Bool:
        case T::Number:
        case T::String:
            // One test serves three types: a boolean differs in the flag, a number or string in
            // the text. Since numbers are compared as text, 1.5 and 1.50 differ.
            if (golden.boolean == got.boolean && golden.text == got.text) return std::nullopt;
            return differ("golden " + Shown(golden) + ", got " + Shown(got));
        case T::Array:
            // The lengths must agree before the loop may use one index for both arrays. It also
            // gives a clearer message than the first shifted element would.
            if (golden.items.size() != got.items.size())
                return differ("golden " + Items(golden.items.size()) + ", got " +
                              Items(got.items.size()));
            for (size_t i = 0; i < golden.items.size(); ++i)
                if (auto d = FirstDifference(golden.items[i], got.items[i],
                                             path + "[" + std::to_string(i) + "]"))
                    return d;
            return std::nullopt;
        case T::Object:
            // Goes through the golden fields first, so a missing or changed field is reported
            // before an added one.
            for (const auto& [key, value] : golden.members) {
                const JsonValue* other = got.Find(key);
                if (!other)
                    return Join(path, key) + ": golden " + Shown(value) + ", got no such field";
                // The skip comes after the search, so a label's width may have any value but must
                // be present.
                if (IsFontWidth(path, key)) continue;
                if (auto d = FirstDifference(value, *other, Join(path, key))) return d;
            }
            for (const auto& [key, value] : got.members)
                if (!golden.Find(key))
                    return Join(path, key) + ": golden has no such field, got " + Shown(value);
            // By now each side has every key of the other, so with no key repeated the lists are
            // equally long and one index fits both. Only the order is left to compare.
            for (size_t i = 0; i < golden.members.size(); ++i)
                if (golden.members[i].first != got.members[i].first)
                    return differ("field " + std::to_string(i + 1) + " is " +
                                  golden.members[i].first + " in golden, got " +
                                  got.members[i].first);
            return std::nullopt;
    }
    return std::nullopt;
}

// Takes the number from the trace itself where it has one, and otherwise counts lines from 1.
std::string FrameName(const JsonValue& golden, size_t line) {
    const JsonValue* frame = golden.Find("frame");
    if (frame && frame->type == JsonValue::Type::Number) return "frame " + frame->text;
    return "line " + std::to_string(line + 1);
}

// Every golden line against the replay's line at the same place; nothing when they agree.
// `seen` gets each golden frame in order.
std::optional<std::string> CompareTraces(
    const std::vector<std::string>& golden, const std::vector<std::string>& got,
    const std::function<void(const JsonValue&)>& seen = [](const JsonValue&) {},
    const std::function<void(JsonValue&)>& leaveOut = [](JsonValue&) {}) {
    // Stops at the first difference, so seen gets the golden frames only up to and including that
    // one.
    for (size_t i = 0; i < golden.size(); ++i) {
        std::optional<JsonValue> g = JsonReader::Parse(golden[i]);
        if (!g) return "golden line " + std::to_string(i + 1) + " is not JSON";
        // Called before leaveOut, so the observer sees the golden frame complete.
        seen(*g);
        const std::string frame = FrameName(*g, i);
        // Tested inside the loop so that a replay that ended early is reported with the name of
        // the first golden frame it lacks.
        if (i >= got.size())
            return frame + ": the replay ended after " + Lines(got.size()) + ", golden has " +
                   Lines(golden.size());
        std::optional<JsonValue> r = JsonReader::Parse(got[i]);
        if (!r) return frame + ": the replay's line is not JSON";
        // Applied to both sides alike; what it removes can no longer count as a difference.
        leaveOut(*g);
        leaveOut(*r);
        if (auto d = FirstDifference(*g, *r, "")) return frame + ": " + *d;
    }
    // All golden lines agreed, so only surplus replay lines can be wrong now.
    if (got.size() > golden.size())
        return "the replay goes on after the last golden frame: " + Lines(got.size()) +
               ", golden has " + Lines(golden.size());
    return std::nullopt;
}

TEST(GoldenCompare, NamesTheFirstFieldThatDiffers) {
    // The pieces join into a single trace line with one sample of each kind of value: a number,
    // flags, nested objects, arrays, a self-sizing label and the time bar.
    const std::string base =
        R"({"frame":7,"Caught":1,"Critters":[{"Dead":false,"VX":0.5},{"Dead":true,"VX":1.5}],)"
        R"("controls":{"Label4":{"caption":"","width":40},"ranking3":{"caption":"3位は300",)"
        R"("width":93}},"sounds":["死亡1"]})";
    // Changes the first occurrence of a text in a copy of base. If the text is not there the
    // expectation fails and replace then throws, so a stale case cannot pass unnoticed.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string line = base;
        const size_t at = line.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return line.replace(at, from.size(), to);
    };
    struct Case {
        const char* what;
        std::string got;
        std::string message;  // empty: no difference
    };
    const Case cases[] = {
        {"the same line", base, ""},
        {"a velocity", with(R"("VX":1.5)", R"("VX":1.25)"),
         "frame 7: Critters[1].VX: golden 1.5, got 1.25"},
        {"the same number written otherwise", with(R"("VX":1.5)", R"("VX":1.50)"),
         "frame 7: Critters[1].VX: golden 1.5, got 1.50"},
        {"a flag turned into a number", with(R"("Dead":true)", R"("Dead":1)"),
         "frame 7: Critters[1].Dead: golden true, got 1"},
        {"a self-sizing label's width", with(R"("width":93)", R"("width":90)"), ""},
        {"the time bar's width", with(R"("width":40)", R"("width":39)"),
         "frame 7: controls.Label4.width: golden 40, got 39"},
        {"a self-sizing label's caption", with("3位は300", "3位は250"),
         "frame 7: controls.ranking3.caption: golden \"3位は300\", got \"3位は250\""},
        {"a sound fewer", with(R"(["死亡1"])", "[]"),
         "frame 7: sounds: golden 1 item, got 0 items"},
        {"a critter fewer", with(R"(,{"Dead":true,"VX":1.5})", ""),
         "frame 7: Critters: golden 2 items, got 1 item"},
        {"a field missing", with(R"("Caught":1,)", ""),
         "frame 7: Caught: golden 1, got no such field"},
        {"a field added", with(R"("Caught":1,)", R"("Caught":1,"Extra":null,)"),
         "frame 7: Extra: golden has no such field, got null"},
        {"two fields swapped", with(R"("Dead":false,"VX":0.5)", R"("VX":0.5,"Dead":false)"),
         "frame 7: Critters[0]: field 1 is Dead in golden, got VX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Compares traces of one line each, so every message begins with "frame 7".
        const std::optional<std::string> d = CompareTraces({base}, {c.got});
        EXPECT_EQ(d.value_or(""), c.message);
    }
}

// Golden is always the first argument. A short replay is named by the golden frame it lacks; a
// long one has no golden frame to name, so only the counts are given.
TEST(GoldenCompare, LineCountsMustAgree) {
    const std::vector<std::string> two = {R"({"frame":1})", R"({"frame":2})"};
    EXPECT_EQ(CompareTraces(two, {two[0]}).value_or(""),
              "frame 2: the replay ended after 1 line, golden has 2 lines");
    EXPECT_EQ(CompareTraces({two[0]}, two).value_or(""),
              "the replay goes on after the last golden frame: 2 lines, golden has 1 line");
}

// ---- the sessions ----

std::string ReadText(const fs::path& path) {
    // A file that cannot be opened gives empty text, so a caller that must tell the two apart has
    // to check for the file itself.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a trace, plain or gzip-compressed (gzread reads both).
std::optional<std::vector<std::string>> ReadTrace(const fs::path& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string text;
    char chunk[1 << 16];
    int n = 0;
    while ((n = gzread(file, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(n));
    // gzread ends the loop with 0 at the end of the file and with -1 on an error. A damaged
    // archive therefore gives no trace at all, and not a shortened one.
    const bool ok = n == 0;
    gzclose(file);
    if (!ok) return std::nullopt;
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the line ends, and a line end at the close of the file adds no empty last
    // line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The executable's exit status (-1 when it did not exit), its errors in errorFile.
int RunGame(const char* exe, const std::vector<std::string>& args, const std::string& errorFile) {
    // The array only borrows the strings' memory, so exe and args must stay unchanged until
    // posix_spawn has returned. It needs the program's name first and a null pointer last.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1, the standard output, is thrown away; descriptor 2, the errors, goes to the
    // file so that a failing test can show it.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    // Does not search PATH, so exe has to be a path. It reports failure through its return value;
    // in that case there is no child to wait for.
    const int spawned = posix_spawn(&pid, exe, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A game killed by a signal did not exit, so a crash gives -1 and cannot look like success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A field that is not a boolean counts as false, so a milestone built on it is simply not reached.
bool Flag(const JsonValue& frame, std::string_view key) {
    return frame[key].type == JsonValue::Type::Bool && frame[key].boolean;
}

// Numbers come back as the trace wrote them, which is why the milestones compare with "1" or "-1".
std::string Text(const JsonValue& frame, std::string_view key) {
    return frame[key].text;
}

// Also true for a frame with no critters and a count of 0. The record sessions therefore ask for
// it only after a milestone that requires a match.
bool AllCaught(const JsonValue& f) {
    return Text(f, "Caught") == std::to_string(f["Critters"].items.size());
}

// A critter that lay dead in the previous frame and lives in this one.
bool Revived(const JsonValue& before, const JsonValue& now) {
    // Critters are matched by index. A different count means that the herd was replaced, so
    // nothing was revived. The same test covers the first frame, whose predecessor is an empty
    // value.
    const auto& a = before["Critters"].items;
    const auto& b = now["Critters"].items;
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Flag(a[i], "Dead") && !Flag(b[i], "Dead")) return true;
    return false;
}

// Something a session is there to show; the golden trace must reach its milestones in
// order, so that a trace regenerated after a change of the rules cannot quietly stop
// showing what the session is named for.
struct Milestone {
    // Shown in the failure message when the trace never gets there.
    const char* what;
    // last is true only for the final golden frame, for milestones that must hold at the end.
    std::function<bool(const JsonValue& before, const JsonValue& now, bool last)> reached;
};

// The mode flag counts only while the title is hidden.
bool Playing(const JsonValue& f, const char* mode) {
    return !Flag(f, "TitleShown") && Flag(f, mode);
}

// Milestones are ticked off in order and at most one per frame, so each of these needs a frame of
// its own, later than the one before.
const std::vector<Milestone> kSoloRecord = {
    {"a one-player match",
     [](auto&, auto& f, bool) { return Playing(f, "SoloPlay") && !Flag(f, "HundredPlay"); }},
    {"every critter caught", [](auto&, auto& f, bool) { return AllCaught(f); }},
    {"a record in the one-player table",
     [](auto&, auto& f, bool) { return Flag(f, "SoloRecordMade"); }},
};

const std::vector<Milestone> kHundredRecord = {
    {"a hundred-critter match",
     [](auto&, auto& f, bool) {
         // The count is checked along with the mode flag, so AllCaught in the next milestone
         // really means a hundred.
         return Playing(f, "HundredPlay") && f["Critters"].items.size() == 100;
     }},
    {"every critter caught", [](auto&, auto& f, bool) { return AllCaught(f); }},
    {"a record in the hundred table",
     [](auto&, auto& f, bool) { return Flag(f, "HundredRecordMade"); }},
};

const std::vector<Milestone> kVersusRevive = {
    {"player 1 on the pad", [](auto&, auto& f, bool) { return Text(f, "P1Device") == "1"; }},
    {"a two-player match", [](auto&, auto& f, bool) { return Playing(f, "VersusPlay"); }},
    {"a corpse revived while pad 1 steers the herd",
     [](auto& before, auto& f, bool) {
         // Either axis away from zero counts as steering; it has to happen in the very frame in
         // which the corpse comes alive.
         const bool steering = Text(f, "Pad1X") != "0" || Text(f, "Pad1Y") != "0";
         return Playing(f, "VersusPlay") && steering && Revived(before, f);
     }},
    {"the hurry phase", [](auto&, auto& f, bool) { return Flag(f, "HurryPhase"); }},
    {"time up", [](auto&, auto& f, bool) { return Flag(f, "TimeUp") && !AllCaught(f); }},
};

// A milestone may come any number of frames after the one before. The pairs of match and title
// therefore prove two separate trips, since each must be found after the last.
const std::vector<Milestone> kTitleTour = {
    {"the cursor on item 1", [](auto&, auto& f, bool) { return Text(f, "MenuCursor") == "1"; }},
    {"the cursor on item 3", [](auto&, auto& f, bool) { return Text(f, "MenuCursor") == "3"; }},
    {"player 1 on the pad", [](auto&, auto& f, bool) { return Text(f, "P1Device") == "1"; }},
    {"player 2 on the pad", [](auto&, auto& f, bool) { return Text(f, "P2Device") == "1"; }},
    {"both devices back",
     [](auto&, auto& f, bool) {
         return Text(f, "P1Device") == "-1" && Text(f, "P2Device") == "-1";
     }},
    {"a match", [](auto&, auto& f, bool) { return !Flag(f, "TitleShown"); }},
    {"back on the title", [](auto&, auto& f, bool) { return Flag(f, "TitleShown"); }},
    {"another match", [](auto&, auto& f, bool) { return !Flag(f, "TitleShown"); }},
    {"back on the title, to the end",
     [](auto&, auto& f, bool last) { return last && Flag(f, "TitleShown"); }},
};

struct Session {
    const char* name;  // tests/golden/NAME.script and NAME.trace.jsonl[.gz]
    const std::vector<Milestone>* milestones;
};

const Session kSessions[] = {
    {"solo_record", &kSoloRecord},
    {"hundred_record", &kHundredRecord},
    {"versus_revive", &kVersusRevive},
    {"title_tour", &kTitleTour},
};

// GoogleTest finds this by its name and the argument's type, and uses it to print the session's
// name in place of the bytes of the struct.
void PrintTo(const Session& session, std::ostream* out) {
    *out << session.name;
}

// solo_record -> SoloRecord
std::string CaseName(const ::testing::TestParamInfo<Session>& info) {
    // GoogleTest does not accept every character in a test name, so anything but letters and
    // digits is dropped and the next letter becomes a capital: versus_revive gives VersusRevive.
    std::string out;
    bool upper = true;
    for (const char* c = info.param.name; *c; ++c) {
        // The cast is needed because isalnum and toupper are undefined for negative values, which
        // a plain char can hold.
        if (!std::isalnum(static_cast<unsigned char>(*c))) {
            upper = true;
            continue;
        }
        out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return out;
}

class GoldenReplay : public ::testing::TestWithParam<Session> {};

// Every caption of a trace line's controls, the menu item's among them.
std::vector<JsonValue*> Captions(JsonValue& frame) {
    // The pointers lead into frame itself, so callers can blank the captions in place. They are
    // valid only while frame lives and its members are not added to or removed.
    std::vector<JsonValue*> captions;
    for (auto& [name, control] : frame.members)
        if (name == "controls")
            for (auto& [controlName, fields] : control.members)
                for (auto& [field, value] : fields.members)
                    if (field == "caption") captions.push_back(&value);
    return captions;
}

// Plays the session's script with the executable and returns its trace lines.
std::vector<std::string> PlayScript(const Session& session, const char* exe,
                                    const std::vector<std::string>& mode,
                                    const std::string& language = "ja") {
    const fs::path script =
        fs::path(PEKORIN_SOURCE_DIR) / "tests" / "golden" / (std::string(session.name) + ".script");
    // The seed belongs to the session, so it lives in the script: "# seed: N".
    std::vector<std::string> seeds;
    std::istringstream scriptLines(ReadText(script));
    for (std::string l; std::getline(scriptLines, l);) {
        constexpr std::string_view kSeed = "# seed: ";
        if (l.starts_with(kSeed) && l.size() > kSeed.size() &&
            l.find_first_not_of("0123456789", kSeed.size()) == std::string::npos)
            seeds.push_back(l.substr(kSeed.size()));
    }
    if (seeds.size() != 1) {
        ADD_FAILURE() << script << " must name its seed once, as \"# seed: N\"";
        return {};
    }
    const std::string dir = testing::FreshDataDir("golden");
    const std::string trace = dir + "replay.jsonl";
    std::vector<std::string> args = mode;
    for (const std::string& a :
         {std::string("--seed"), seeds[0], std::string("--data-dir"), dir, std::string("--script"),
          script.string(), std::string("--trace"), trace, std::string("--lang"), language})
        args.push_back(a);
    const int status = RunGame(exe, args, dir + "errors.txt");
    const std::string errors = ReadText(dir + "errors.txt");
    const std::optional<std::vector<std::string>> replay = ReadTrace(trace);
    fs::remove_all(dir);
    EXPECT_EQ(status, 0) << errors;
    EXPECT_TRUE(replay.has_value()) << "no trace from the replay";
    return replay.value_or(std::vector<std::string>{});
}

// Plays the session's script with the executable and compares the trace with the golden one.
// In English the captions are the only difference, and none of them holds Japanese.
void ReplaySession(const Session& session, const char* exe, const std::vector<std::string>& mode,
                   const std::string& language = "ja") {
    const fs::path golden = fs::path(PEKORIN_SOURCE_DIR) / "tests" / "golden";
    const fs::path script = golden / (std::string(session.name) + ".script");
    const fs::path plain = golden / (std::string(session.name) + ".trace.jsonl");
    const fs::path packed = golden / (std::string(session.name) + ".trace.jsonl.gz");
    ASSERT_TRUE(fs::exists(script)) << script;
    ASSERT_NE(fs::exists(plain), fs::exists(packed))
        << "exactly one of " << plain << " and " << packed << " must exist";

    const std::optional<std::vector<std::string>> expected =
        ReadTrace(fs::exists(packed) ? packed : plain);
    ASSERT_TRUE(expected.has_value()) << "cannot read the golden trace of " << session.name;
    const std::optional<std::vector<std::string>> replay = PlayScript(session, exe, mode, language);
    if (::testing::Test::HasFailure()) return;

    const bool english = language == "en";
    if (english) {
        size_t captionsSeen = 0;
        for (const std::string& l : *replay) {
            std::optional<JsonValue> frame = JsonReader::Parse(l);
            ASSERT_TRUE(frame.has_value()) << l;
            for (const JsonValue* caption : Captions(*frame)) {
                ++captionsSeen;
                ASSERT_EQ(testing::FirstJapanese(caption->text), "")
                    << FrameName(*frame, 0) << ": " << caption->text;
            }
        }
        EXPECT_GT(captionsSeen, replay->size() * 20) << "the trace has lost its captions";
    }

    size_t next = 0, line = 0;
    JsonValue before;
    const std::vector<Milestone>& milestones = *session.milestones;
    const std::optional<std::string> difference = CompareTraces(
        *expected, *replay,
        [&](const JsonValue& now) {
            const bool last = ++line == expected->size();
            if (next < milestones.size() && milestones[next].reached(before, now, last)) ++next;
            before = now;
        },
        [&](JsonValue& frame) {
            if (english)
                for (JsonValue* caption : Captions(frame)) caption->text.clear();
        });
    EXPECT_FALSE(difference.has_value())
        << session.name << " no longer replays as recorded: " << *difference
        << "\nIf the change is meant to alter the game, regenerate the trace with "
           "tests/golden/regenerate.sh "
        << session.name << " and say why in the commit message.";
    if (!difference) {
        EXPECT_EQ(next, milestones.size())
            << "the golden trace of " << session.name
            << " never shows: " << milestones[std::min(next, milestones.size() - 1)].what;
    }
}

TEST_P(GoldenReplay, MatchesTheGoldenTrace) {
    // The full executable needs the flag to run without a window; the one built without SDL in the
    // next test gets none.
    ReplaySession(GetParam(), PEKORIN_EXE, {"--headless"});
}

// The game built without SDL, as every other CPU builds it, plays the same frames. Having no
// fonts it writes the given widths of the self-sizing labels, which the comparison leaves out.
TEST_P(GoldenReplay, TheGameWithoutSdlMatchesItToo) {
    ReplaySession(GetParam(), PEKORIN_HEADLESS_EXE, {});
}

// The same sessions in English: the same frames, only the captions differ, all in English.
TEST_P(GoldenReplay, InEnglishOnlyTheCaptionsDifferAndNoneIsJapanese) {
    ReplaySession(GetParam(), PEKORIN_EXE, {"--headless"}, "en");
}

// Every 50 frames the game is saved to bytes and played on by a fresh game loaded from them:
// the trace cannot tell.
TEST_P(GoldenReplay, ASnapshotEveryFiftyFramesChangesNothing) {
    ReplaySession(GetParam(), PEKORIN_HEADLESS_EXE, {"--reload-every", "50"});
}

// The hash of the whole game after each frame is the same whether the game went through a
// snapshot after every frame or never, and it changes as the game does.
TEST_P(GoldenReplay, TheStateHashSurvivesASnapshotAfterEveryFrame) {
    const std::vector<std::string> straight =
        PlayScript(GetParam(), PEKORIN_HEADLESS_EXE, {"--state-hash"});
    const std::vector<std::string> reloaded =
        PlayScript(GetParam(), PEKORIN_HEADLESS_EXE, {"--state-hash", "--reload-every", "1"});
    ASSERT_EQ(straight.size(), reloaded.size());
    std::set<std::string> hashes;
    for (size_t k = 0; k < straight.size(); ++k) {
        ASSERT_EQ(straight[k], reloaded[k]) << "frame " << k + 1;
        const std::optional<JsonValue> frame = JsonReader::Parse(straight[k]);
        ASSERT_TRUE(frame.has_value());
        const JsonValue* hash = frame->Find("StateHash");
        ASSERT_NE(hash, nullptr);
        ASSERT_EQ(hash->text.size(), 16u);
        hashes.insert(hash->text);
    }
    EXPECT_GT(hashes.size(), straight.size() / 2);
}

// Runs each of the three tests above once per session, twelve replays in all, with names that end
// in, for example, SoloRecord.
INSTANTIATE_TEST_SUITE_P(Golden, GoldenReplay, ::testing::ValuesIn(kSessions), CaseName);

}  // namespace
}  // namespace pekorin
