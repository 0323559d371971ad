// How the window shows the fixed client area at any size, and how it keeps its settings.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sdl_window.h"
#include "platform/settings.h"
#include "platform/window_scale.h"

namespace pekorin {

// A failed comparison shows the settings, not their bytes.
void PrintTo(const WindowSettings& s, std::ostream* out) {
    // GoogleTest finds PrintTo by the namespace of its argument, so it stands in pekorin and not
    // in the unnamed namespace below. Optional numbers without a value print as -. The board's
    // address, name and key are left out, so settings that differ only there print alike.
    const auto number = [](const std::optional<int>& n) {
        return n ? std::to_string(*n) : std::string("-");
    };
    *out << "{" << number(s.width) << "x" << number(s.height) << " at " << number(s.x) << ","
         << number(s.y) << (s.fullscreen ? " fullscreen" : "")
         << (s.integerScale ? " integer_scale" : "") << (s.mute ? " mute" : "") << " music "
         << s.musicVolume << " effects " << s.effectVolume << " keys " << s.walkKeys[0] << "/"
         << s.walkKeys[1] << "/" << s.walkKeys[2] << "/" << s.walkKeys[3] << " renderer '"
         << s.renderer << "' language "
         << (!s.language                        ? "-"
             : *s.language == Language::English ? "en"
                                                : "ja")
         << "}";
}

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The side that runs out first sets the scale, and what is left over is halved. At 1920 x 1080 the
// height does: 845 * 1080 / 637 = 1433 across, and (1920 - 1433) / 2 = 243 on the left. With whole
// multiples at 600 x 400 the picture stays 845 wide and starts at (600 - 845) / 2 = -122, so its
// edges are cut off on all sides.
TEST(WindowScale, TheClientAreaFillsWhatFitsWithItsAspectKept) {
    struct Case {
        const char* what;
        int outW, outH;
        bool integer;
        SDL_Rect shown;
    };
    const Case cases[] = {
        {"1x", 845, 637, false, {0, 0, 845, 637}},
        {"2x", 1690, 1274, false, {0, 0, 1690, 1274}},
        {"wide screen, any size", 1920, 1080, false, {243, 0, 1433, 1080}},
        {"wide screen, whole multiples", 1920, 1080, true, {537, 221, 845, 637}},
        {"tall window, whole multiples", 1800, 2000, true, {55, 363, 1690, 1274}},
        {"smaller than 1x, whole multiples stay at 1x", 600, 400, true, {-122, -118, 845, 637}},
        {"smaller than 1x", 422, 318, false, {0, 0, 422, 318}},
    };
    for (const Case& c : cases) {
        const SDL_Rect got = FitClientArea(c.outW, c.outH, c.integer);
        EXPECT_TRUE(SameRect(got, c.shown))
            << c.what << ": " << got.x << "," << got.y << " " << got.w << "x" << got.h;
    }
}

// The first flag wins at any size; sharp counts only from 2 * 845 = 1690 by 2 * 637 = 1274
// upwards, in both directions. At 2560 x 1273 one row is missing, so the picture is scaled freely
// there.
TEST(WindowScale, FullScreenTakesWholeMultiplesWhereTheScreenHasRoomForTwo) {
    struct Case {
        const char* what;
        bool always, sharp;
        int outW, outH;
        bool whole;
    };
    const Case cases[] = {
        {"a window, any size", false, false, 1700, 1280, false},
        {"asked for always", true, false, 1000, 700, true},
        {"full screen at 1920 x 1080: once only, so any size", false, true, 1920, 1080, false},
        {"full screen at 2560 x 1440: twice", false, true, 2560, 1440, true},
        {"full screen just short of twice in height", false, true, 2560, 1273, false},
        {"full screen just twice", false, true, 1690, 1274, true},
        {"full screen at 3840 x 2160", false, true, 3840, 2160, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WholeMultiples(c.always, c.sharp, c.outW, c.outH), c.whole) << c.what;
    // 2560 x 1440 shows the picture twice, sharp, rather than 2.26 times.
    const SDL_Rect sharp = FitClientArea(2560, 1440, WholeMultiples(false, true, 2560, 1440));
    // 1440 / 637 is 2.26, cut to 2, which leaves (2560 - 1690) / 2 = 435 at the side and (1440 -
    // 1274) / 2 = 83 above.
    EXPECT_TRUE(SameRect(sharp, {435, 83, 1690, 1274}));
}

// Each display is its whole screen and then the part free for windows; the free part decides, so
// 800 x 600 with 570 free allows 570. One display with room for the game is enough to ask for 845
// x 637. The floor is a quarter, 845 / 4 = 211 by 637 / 4 = 159, even on a screen smaller than
// that.
TEST(WindowPlan, TheWindowIsNeverSmallerThanTheGameUnlessEveryScreenIs) {
    struct Case {
        const char* what;
        std::vector<DisplayArea> displays;
        int w, h;
    };
    const Case cases[] = {
        {"no display known", {}, 845, 637},
        {"a laptop", {{{0, 0, 1366, 768}, {0, 0, 1366, 740}}}, 845, 637},
        {"a small screen", {{{0, 0, 800, 600}, {0, 0, 800, 570}}}, 800, 570},
        {"a small screen beside a large one",
         {{{0, 0, 800, 600}, {0, 0, 800, 570}}, {{800, 0, 1920, 1080}, {800, 0, 1920, 1050}}},
         845,
         637},
        {"a screen smaller than a quarter", {{{0, 0, 100, 100}, {0, 0, 100, 100}}}, 211, 159},
    };
    for (const Case& c : cases) {
        const SDL_Point least = SmallestWindow(c.displays);
        EXPECT_EQ(least.x, c.w) << c.what;
        EXPECT_EQ(least.y, c.h) << c.what;
    }
}

// A position goes from window points to output pixels and then through the shown rectangle. The
// expected numbers fit a point taken at its pixel's middle and rounded down: row 500 gives 500.5 *
// 637 / 1080 = 295.2, so 295. Rounding down matters in the left bar, where -0.5 * 845 / 1433 =
// -0.3 must become -1, as 0 would be the first column.
TEST(WindowScale, PointerPositionsMapOntoClientPixelsAndTheBarsAreOutside) {
    struct Case {
        const char* what;
        int x, y, windowW, windowH, outW, outH;
        bool integer;
        int cx, cy;
        bool inside;
    };
    const Case cases[] = {
        {"1x, the last pixel", 844, 636, 845, 637, 845, 637, false, 844, 636, true},
        {"2x, a menu item", 280, 216, 1690, 1274, 1690, 1274, false, 140, 108, true},
        {"2x, both halves of a pixel", 281, 217, 1690, 1274, 1690, 1274, false, 140, 108, true},
        {"high density: points are half the pixels", 100, 100, 845, 637, 1690, 1274, false, 100,
         100, true},
        {"the left bar", 242, 500, 1920, 1080, 1920, 1080, false, -1, 295, false},
        {"just right of the left bar", 243, 500, 1920, 1080, 1920, 1080, false, 0, 295, true},
        {"the right bar, past the edge", 1900, 10, 1920, 1080, 1920, 1080, false, 977, 6, false},
    };
    for (const Case& c : cases) {
        const ClientPoint p = ToClientArea(c.x, c.y, c.windowW, c.windowH, c.outW, c.outH,
                                           FitClientArea(c.outW, c.outH, c.integer));
        EXPECT_EQ(p.x, c.cx) << c.what;
        EXPECT_EQ(p.y, c.cy) << c.what;
        EXPECT_EQ(p.inside, c.inside) << c.what;
    }
}

// Fitting comfortably means with room to spare: twice needs 1690 x 1274, which 2560 x 1400 would
// just hold, yet the answer there is 1, and 2 comes at 2560 x 1600. The last line is the lower
// bound: a screen too small for the game still gives 1 and not 0.
TEST(WindowScale, FirstStartOpensAtTheLargestWholeMultipleThatFitsComfortably) {
    EXPECT_EQ(FittingMultiple(1280, 1024), 1);
    EXPECT_EQ(FittingMultiple(1920, 1050), 1);
    EXPECT_EQ(FittingMultiple(2560, 1400), 1);
    EXPECT_EQ(FittingMultiple(2560, 1600), 2);
    EXPECT_EQ(FittingMultiple(3840, 2100), 2);
    EXPECT_EQ(FittingMultiple(5120, 2880), 4);
    EXPECT_EQ(FittingMultiple(640, 480), 1);
}

// A --scale is held against the free part of the first display, a kept size against the whole
// screens of all of them, so 3000 x 2000 passes with two displays while --scale 9 falls back to
// once. With no display known the width is cut at 16384.
TEST(WindowPlan, SizesThatCannotBeShownAreBroughtWithinTheDisplays) {
    const std::vector<DisplayArea> laptop = {{{0, 0, 1366, 768}, {0, 0, 1366, 740}}};
    const std::vector<DisplayArea> two = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1050}},
                                          {{1920, 0, 3840, 2160}, {1920, 0, 3840, 2160}}};
    const std::vector<DisplayArea> large = {{{0, 0, 3840, 2160}, {0, 0, 3840, 2100}}};
    const WindowSettings plain;
    const auto kept = [](int w, int h) {
        WindowSettings s;
        s.width = w;
        s.height = h;
        return s;
    };
    struct Case {
        const char* what;
        WindowSettings settings;
        std::optional<int> scale;
        std::vector<DisplayArea> displays;
        int width, height;
        bool noted;
    };
    const Case cases[] = {
        {"first start on a laptop", plain, std::nullopt, laptop, 845, 637, false},
        {"--scale 2 on a laptop is clamped", plain, 2, laptop, 845, 637, true},
        {"--scale 1 fits", plain, 1, laptop, 845, 637, false},
        {"--scale 3 fits a large display", plain, 3, large, 2535, 1911, false},
        {"--scale 9 on the first of two", plain, 9, two, 845, 637, true},
        {"a size SDL refuses", kept(30000, 20000), std::nullopt, laptop, 1366, 768, true},
        {"a size beyond every display", kept(65536, 65536), std::nullopt, two, 3840, 2160, true},
        {"a size that fits the second display", kept(3000, 2000), std::nullopt, two, 3000, 2000,
         false},
        {"a sliver", kept(1, 1), std::nullopt, laptop, 845, 637, true},
        {"smaller than the game", kept(600, 400), std::nullopt, laptop, 845, 637, true},
        {"smaller than the game on a screen smaller still",
         kept(300, 200),
         std::nullopt,
         {{{0, 0, 800, 600}, {0, 0, 800, 570}}},
         800,
         570,
         true},
        {"no display known", kept(20000, 900), std::nullopt, {}, 16384, 900, true},
    };
    for (const Case& c : cases) {
        const WindowPlan plan = PlanWindow(c.settings, c.scale, false, c.displays);
        EXPECT_EQ(plan.width, c.width) << c.what;
        EXPECT_EQ(plan.height, c.height) << c.what;
        EXPECT_EQ(!plan.note.empty(), c.noted) << c.what << ": " << plan.note;
    }
    // The line says what was asked and what it became.
    const WindowPlan scaled = PlanWindow({}, 2, false, laptop);
    EXPECT_NE(scaled.note.find("--scale 2 (1690 x 1274)"), std::string::npos) << scaled.note;
    EXPECT_NE(scaled.note.find("1366 x 740"), std::string::npos) << scaled.note;
}

// Each test gets a folder of its own under the system's temporary one. dir, path and backup are
// set in the order they are declared, and each is built from the one before, so that order must
// stay. Only dir exists at first; the pekorin folder in it does not.
struct SettingsFile : ::testing::Test {
    std::string dir = [] {
        std::string pattern = (fs::temp_directory_path() / "pekorin_settings_XXXXXX").string();
        // mkdtemp puts real characters over the six X in place and returns the same buffer, hence
        // the writable data() and the copy into a string before pattern is gone.
        return std::string(mkdtemp(pattern.data()));
    }();
    std::string path = dir + "/pekorin/settings.ini";
    std::string backup = path + ".bak";
    ~SettingsFile() override { fs::remove_all(dir); }
    // A settings folder of its own: no backup from before.
    void Write(const std::string& text) {
        fs::remove_all(fs::path(path).parent_path());
        fs::create_directories(fs::path(path).parent_path());
        // Binary, so that CR LF reaches the file unchanged. The stream is a temporary and closes
        // at the end of the statement, before the test reads the file.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Bytes(const std::string& file) {
        // A file that cannot be opened reads as empty, so a missing copy fails a comparison with
        // real text instead of stopping the test.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A file that was written again is another file; one left alone keeps its number.
    ino_t FileNumber() const {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    }
};

// What the window starts with, as it does: the defaults when the file cannot be read, and
// every line it says.
WindowSettings StartingSettings(const std::string& path, std::vector<std::string>& said) {
    // said is replaced, not added to, so a test can use one vector for several starts. When the
    // file could not be read at all, the error is the only line.
    const Result<SettingsRead> loaded = LoadSettings(path);
    said = loaded ? loaded->problems : std::vector<std::string>{loaded.error()};
    return loaded ? loaded->settings : WindowSettings{};
}

// Every setting away from its default.
WindowSettings Chosen() {
    // Must agree with kKeptByHand below, setting by setting: the tests read that text and expect
    // these values. mute stays false, as the text has it, which leaves it free for the tests to
    // switch on.
    WindowSettings s;
    s.width = 1690;
    s.height = 1274;
    s.x = -40;
    s.y = 12;
    s.fullscreen = true;
    s.integerScale = true;
    s.renderer = "software";
    s.musicVolume = 30;
    s.effectVolume = 70;
    s.walkKeys = {"W", "S", "A", "D"};
    s.language = Language::English;
    s.boardUrl = "https://board.example/pekorin";
    s.boardName = "ぺこ太";
    s.boardKey = std::string(32, 'a') + std::string(32, '7');
    return s;
}

// Chosen() as a player may keep it by hand, with comments and names of a newer version.
constexpr const char* kKeptByHand =
    "; Kept by hand: the large screen at home.\n"
    "[window]\n"
    "width=1690\n"
    "height=1274\n"
    "x=-40\n"
    "y=12\n"
    "fullscreen=true\n"
    "integer_scale=true\n"
    "renderer=software\n"
    "shadow=soft\n"
    "[sound]\n"
    "mute=false\n"
    "music_volume=30\n"
    "effect_volume=70\n"
    "[keys]\n"
    "; Player 2 on the left of the keyboard.\n"
    "up=W\n"
    "down=S\n"
    "left=A\n"
    "right=D\n"
    "[game]\n"
    "language=en\n"
    "[board]\n"
    "url=https://board.example/pekorin\n"
    "name=ぺこ太\n"
    "key=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa77777777777777777777777777777777\n"
    "[later]\n"
    "colour=blue\n";

std::string Replaced(std::string text, const std::string& line, const std::string& by) {
    // The line ending is searched for as well, so a line that merely starts with the text is not
    // taken. Only the text is replaced and the ending stays, which lets the new text bring in
    // further lines, such as a comment above the setting.
    const size_t at = text.find(line + "\n");
    // A row with a misspelt line would otherwise write the good file and test nothing.
    if (at == std::string::npos) throw std::logic_error("no line " + line);
    return text.replace(at, line.size(), by);
}

int LineNumber(const std::string& text, const std::string& line) {
    const size_t at = text.find(line + "\n");
    if (at == std::string::npos) throw std::logic_error("no line " + line);
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

// SaveSettings takes the settings before and after a change and gives an empty error when it
// worked. The first save starts from the defaults with no file and no folder yet; the second goes
// the other way and must take out the size, place and language that are unset again.
TEST_F(SettingsFile, WhatIsSavedComesBack) {
    const WindowSettings saved = Chosen();
    ASSERT_EQ(SaveSettings(path, {}, saved).error(), "");
    std::vector<std::string> said;
    EXPECT_EQ(StartingSettings(path, said), saved);
    // The message is put together only when the check fails, and then said has a first line, so
    // said[0] is within bounds.
    EXPECT_TRUE(said.empty()) << said[0];
    EXPECT_FALSE(fs::exists(backup)) << "there was nothing to keep";
    // Back to the defaults: what the defaults leave unset goes.
    ASSERT_EQ(SaveSettings(path, saved, WindowSettings{}).error(), "");
    EXPECT_EQ(StartingSettings(path, said), WindowSettings{});
    EXPECT_TRUE(said.empty()) << said[0];
}

TEST_F(SettingsFile, ASaveThatFailsNamesTheFileAndItsFolder) {
    // A folder where the file belongs: the folder can be made, the file cannot replace it.
    fs::create_directories(path);
    const std::string failure = SaveSettings(path, {}, Chosen()).error();
    const std::string folder = fs::path(path).parent_path().string();
    EXPECT_NE(failure.find("settings.ini in " + folder + ": "), std::string::npos) << failure;
    EXPECT_NE(failure.find("left as it is"), std::string::npos) << failure;
    EXPECT_TRUE(fs::is_directory(path));
}

// One bad value costs that setting alone, says which line, which key and what would do, and
// stays in the file as the player wrote it, with the comments and what the game does not
// know, when the game writes what the player changed while playing (here: M, mute).
TEST_F(SettingsFile, OneBadValueCostsThatSettingAlone) {
    // The end that both refused walking keys share. The list has to match the keys the window
    // keeps for itself, and stands once more in the right=m row further down, so a new key of the
    // window's changes both.
    const std::string kept =
        "; expected another of SDL's key names (the window keeps P, M, "
        "Escape, Pause, F1, F2, F3, F5, F6, F7, F8, F9, F11, F12, Return, Keypad "
        "Enter, U for itself); using ";
    struct Case {
        const char* what;
        std::string line, bad;
        // Puts what a bad line costs back to the value used instead, on top of Chosen(). A size or
        // a place goes as a pair: with width unread, height=1274 is dropped too. It is a plain
        // function pointer, so the lambdas cannot capture anything.
        void (*defaulted)(WindowSettings&);
        // Each after "settings.ini:LINE: ", which the line it names begins with.
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"a volume above the loudest",
         "music_volume=30",
         "music_volume=101",
         [](WindowSettings& s) { s.musicVolume = 100; },
         {"music_volume=101: expected a whole number from 0 to 100; using 100"}},
        {"a walking key the window pauses with",
         "left=A",
         "left=P",
         [](WindowSettings& s) { s.walkKeys[2] = "Left"; },
         {"left=P: P is the window's key for the pause" + kept + "Left"}},
        {"a walking key the window shows its help with",
         "right=D",
         "right=F1",
         [](WindowSettings& s) { s.walkKeys[3] = "Right"; },
         {"right=F1: F1 is the window's key for how to play" + kept + "Right"}},
        {"a flag that is no flag",
         "fullscreen=true",
         "fullscreen=yes",
         [](WindowSettings& s) { s.fullscreen = false; },
         {"fullscreen=yes: expected true or false (or 1 or 0); using false"}},
        {"a language by its name, not its code",
         "language=en",
         "language=english",
         [](WindowSettings& s) { s.language.reset(); },
         {"language=english: expected en or ja; using the locale's language"}},
        {"a key SDL does not know",
         "up=W",
         "up=Wubble",
         [](WindowSettings& s) { s.walkKeys[0] = "Up"; },
         {"up=Wubble: expected one of SDL's key names, such as W, Up or Keypad 8; using Up"}},
        {"a board that is no web address",
         "url=https://board.example/pekorin",
         "url=board.example",
         [](WindowSettings& s) { s.boardUrl.clear(); },
         {"url=board.example: expected the board's address, such as http://127.0.0.1:8080; "
          "using none"}},
        {"a name too long for the board",
         "name=ぺこ太",
         "name=ぺこ太ぺこ太ぺこ太ぺこ太ぺこ太ぺこ太",
         [](WindowSettings& s) { s.boardName.clear(); },
         {"name=ぺこ太ぺこ太ぺこ太ぺこ太ぺこ太ぺこ太: expected a name of 1 to 16 characters; "
          "using none"}},
        {"a key the game did not make",
         "key=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa77777777777777777777777777777777",
         "key=secret",
         [](WindowSettings& s) { s.boardKey.clear(); },
         {"key=secret: expected the key the game made: 64 digits 0-9 and a-f; using none"}},
        {"a size that is no number, written with spaces",
         "width=1690",
         "width = big",
         [](WindowSettings& s) { s.width = s.height = std::nullopt; },
         {"width = big: expected a whole number from 1 to 65536; using the size that fits the "
          "display"}},
        {"a line that is no setting leaves half a place",
         "y=12",
         "y 12",
         [](WindowSettings& s) { s.x = s.y = std::nullopt; },
         {"x=-40: expected y as well; using the place the system chooses",
          "y 12: expected NAME=VALUE, a [SECTION] or a ; comment; passed over"}},
        {"a section never closed",
         "[window]",
         "[window",
         [](WindowSettings& s) {
             // With its header broken, every line down to [sound] is passed over, well-formed ones
             // included, so all of the window's settings here fall back while only the header is
             // complained about.
             const WindowSettings plain;
             s.width = s.height = s.x = s.y = std::nullopt;
             s.fullscreen = plain.fullscreen;
             s.integerScale = plain.integerScale;
             s.renderer = plain.renderer;
         },
         {"[window: expected [NAME]; the lines up to the next section are passed over"}},
    };
    for (const Case& c : cases) {
        const std::string original = Replaced(kKeptByHand, c.line, c.bad);
        Write(original);
        WindowSettings expected = Chosen();
        c.defaulted(expected);
        std::vector<std::string> said;
        const WindowSettings started = StartingSettings(path, said);
        EXPECT_EQ(started, expected) << c.what;
        std::vector<std::string> wanted;
        for (const std::string& line : c.said)
            wanted.push_back(path + ":" +
                             std::to_string(LineNumber(original, line.substr(0, line.find(": ")))) +
                             ": " + line);
        EXPECT_EQ(said, wanted) << c.what;

        // The mute key pressed and nothing else. started already holds the value used in place of
        // the bad one, and so does muted, so the save sees no change there and leaves the bad line
        // alone.
        WindowSettings muted = started;
        muted.mute = true;
        ASSERT_EQ(SaveSettings(path, started, muted).error(), "") << c.what;
        EXPECT_EQ(Bytes(path), Replaced(original, "mute=false", "mute=true")) << c.what;
        EXPECT_EQ(Bytes(backup), original) << c.what;
        // The next start has the same to say, until the player mends the line.
        EXPECT_EQ(StartingSettings(path, said), muted) << c.what;
        EXPECT_EQ(said, wanted) << c.what;
    }
}

TEST_F(SettingsFile, ABadLineGoesOnlyWhenThePlayerChangesItsSettingInTheGame) {
    const std::string original = Replaced(kKeptByHand, "music_volume=30", "music_volume=101");
    Write(original);
    std::vector<std::string> said;
    const WindowSettings started = StartingSettings(path, said);
    WindowSettings quieter = started;
    quieter.musicVolume = 90;  // F5 once, from the 100 it started with
    // started has 100, the value used for the refused 101. 100 against 90 is a change, so here the
    // bad line is rewritten, and the next start has nothing to say.
    ASSERT_EQ(SaveSettings(path, started, quieter).error(), "");
    EXPECT_EQ(Bytes(path), Replaced(original, "music_volume=101", "music_volume=90"));
    EXPECT_EQ(StartingSettings(path, said), quieter);
    EXPECT_TRUE(said.empty()) << said[0];
}

TEST_F(SettingsFile, ASaveThatChangesNothingWritesNothing) {
    Write(kKeptByHand);
    std::vector<std::string> said;
    const WindowSettings started = StartingSettings(path, said);
    const ino_t before = FileNumber();
    ASSERT_EQ(SaveSettings(path, started, started).error(), "");
    // Muted and back before the save: the file says the same already.
    WindowSettings muted = started;
    muted.mute = true;
    // The two arguments differ, but the file already has mute=false, so the save must compare with
    // the file as well and not only one argument with the other.
    ASSERT_EQ(SaveSettings(path, muted, started).error(), "");
    EXPECT_EQ(FileNumber(), before);
    EXPECT_EQ(Bytes(path), kKeptByHand);
    EXPECT_FALSE(fs::exists(backup));
}

// The copy keeps what the player wrote by hand: the file before a rewrite replaces it only
// when it holds something of the player's own the copy lacks, never when the game's own
// changes alone tell them apart.
TEST_F(SettingsFile, TheCopyKeepsWhatThePlayerLastWroteByHand) {
    const WindowSettings plain;
    WindowSettings kept = Chosen();
    // Stands for one change made in the running game. kept moves along with each save, because the
    // next one must be told what the game had before it.
    const auto change = [&](void (*how)(WindowSettings&)) {
        WindowSettings changed = kept;
        how(changed);
        ASSERT_EQ(SaveSettings(path, kept, changed).error(), "");
        kept = changed;
    };
    // The first start makes the file; the first rewrite copies it, the game's own or not.
    ASSERT_EQ(SaveSettings(path, plain, kept).error(), "");
    EXPECT_FALSE(fs::exists(backup));
    const std::string made = Bytes(path);
    change([](WindowSettings& s) { s.mute = true; });
    EXPECT_EQ(Bytes(backup), made);

    // The player writes in it; the game's rewrites keep that copy, also when the player then
    // mends a refused value in the game.
    const std::string byHand =
        Replaced(Bytes(path), "music_volume=30", "; quieter at night\nmusic_volume=101");
    // Written straight to the path: Write would remove the folder and with it the copy this part
    // is about.
    std::ofstream(path, std::ios::binary) << byHand;
    std::vector<std::string> said;
    kept = StartingSettings(path, said);
    change([](WindowSettings& s) { s.effectVolume = 40; });
    EXPECT_EQ(Bytes(backup), byHand);
    // After this and the next change, file and copy differ in effects, music and mute, all changed
    // by the game, so the copy with the 101 written by hand must stay.
    change([](WindowSettings& s) { s.musicVolume = 90; });
    change([](WindowSettings& s) { s.mute = false; });
    EXPECT_EQ(Bytes(backup), byHand);
    EXPECT_NE(Bytes(path).find("; quieter at night\nmusic_volume=90\n"), std::string::npos);

    // A copy that is no file of the game's is never written over or through: nothing is saved.
    fs::remove(backup);
    // A folder under the copy's name stops the copy from being written. The save must then give up
    // before it touches the settings, so that no rewrite goes without its copy.
    fs::create_directory(backup);
    const std::string before = Bytes(path);
    WindowSettings muted = kept;
    muted.mute = true;
    const std::string failure = SaveSettings(path, kept, muted).error();
    EXPECT_NE(failure.find("settings.ini in "), std::string::npos) << failure;
    EXPECT_NE(failure.find("not saved"), std::string::npos) << failure;
    EXPECT_EQ(Bytes(path), before);
    EXPECT_TRUE(fs::is_directory(backup));
}

// Two windows open at once, each saving what its player changed: neither loses the other's.
TEST_F(SettingsFile, TwoGamesKeepEachOthersChanges) {
    for (const bool firstSavesFirst : {true, false}) {
        Write(kKeptByHand);
        std::vector<std::string> said;
        // Both windows read the same file, so atStart is the before of either save, and each
        // writes only where it differs from it. If a window wrote all it has, the later save would
        // put mute back to false or the volume back to 30.
        const WindowSettings atStart = StartingSettings(path, said);
        WindowSettings first = atStart, second = atStart;
        first.mute = true;
        second.musicVolume = 50;
        second.width = 900;
        second.height = 700;
        for (const bool firstNow : {firstSavesFirst, !firstSavesFirst})
            ASSERT_EQ(SaveSettings(path, atStart, firstNow ? first : second).error(), "");
        WindowSettings both = second;
        both.mute = true;
        EXPECT_EQ(StartingSettings(path, said), both) << firstSavesFirst;
        EXPECT_NE(Bytes(path).find("[later]\ncolour=blue\n"), std::string::npos);
    }
}

// Writing back in place keeps the file's shape: its line endings, its order, its comments.
TEST(SettingsText, ChangesAreWrittenWhereThePlayerLooksForThem) {
    using Change = void (*)(WindowSettings&);
    const Change nothing = [](WindowSettings&) {};
    struct Case {
        const char* what;
        const char* text;
        // before must say what the text says, since an edit is made where before and after differ.
        // In the row where the last line counts, before has mute on like the second line, and only
        // that line is turned to false.
        Change before, after;
        const char* edited;
    };
    const Case cases[] = {
        {"CR LF lines stay CR LF", "[sound]\r\nmute=false\r\n", nothing,
         [](WindowSettings& s) {
             s.mute = true;
             s.effectVolume = 20;
         },
         "[sound]\r\nmute=true\r\neffect_volume=20\r\n"},
        {"a new setting after the last of its section, before the next one's comment",
         "[sound]\nmute=false\n\n; The keys.\n[keys]\n", nothing,
         [](WindowSettings& s) { s.musicVolume = 50; },
         "[sound]\nmute=false\nmusic_volume=50\n\n; The keys.\n[keys]\n"},
        {"a new section at the end of a file without a last line ending", "[sound]\nmute=false",
         nothing, [](WindowSettings& s) { s.language = Language::Japanese; },
         "[sound]\nmute=false\n[game]\nlanguage=ja\n"},
        {"the line that counts is the last", "[sound]\nmute=false\nmute=true\n",
         [](WindowSettings& s) { s.mute = true; }, nothing, "[sound]\nmute=false\nmute=false\n"},
        {"a setting under a broken header is not read, so not changed either",
         "[window\nfullscreen=false\n", nothing, [](WindowSettings& s) { s.fullscreen = true; },
         "[window\nfullscreen=false\n[window]\nfullscreen=true\n"},
        {"unset goes, every line of it",
         "[window]\nwidth=900\nheight=700\nwidth=800\nfullscreen=true\n",
         [](WindowSettings& s) {
             // width stands twice and the last one, 800, is in force. With the size unset
             // afterwards both lines must go, or the 900 would come back into force.
             s.width = 800;
             s.height = 700;
             s.fullscreen = true;
         },
         [](WindowSettings& s) { s.fullscreen = true; }, "[window]\nfullscreen=true\n"},
    };
    for (const Case& c : cases) {
        WindowSettings before, after;
        c.before(before);
        c.after(after);
        const std::string edited = EditSettingsText(c.text, before, after);
        EXPECT_EQ(edited, c.edited) << c.what;
        // Reading the edited text must give after again, whole. That catches an edit put where it
        // is not read, such as under the broken [window header.
        EXPECT_EQ(ReadSettingsText(edited, "settings.ini").settings, after) << c.what;
    }
}

TEST_F(SettingsFile, AMissingFileGivesTheDefaultsQuietlyEachBadLineALineOfItsOwn) {
    std::vector<std::string> said;
    // The fixture has made only the empty folder, so there is no file here. That counts as a first
    // start, not as an error.
    EXPECT_EQ(StartingSettings(path, said), WindowSettings{});
    EXPECT_TRUE(said.empty()) << "a first start has nothing to report";

    struct Case {
        const char* what;
        // A std::string and not a char pointer, because one row has a NUL in its text; with the s
        // suffix the literal keeps its full length instead of ending there.
        std::string text;
        // In the order of the lines in the file. A pair with one half refused is told once:
        // width=0 gets its line, and the height=10 left alone does not get another.
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"a size out of all range",
         "[window]\nwidth=0\nheight=10\n",
         {"settings.ini:2: width=0: expected a whole number from 1 to 65536; using the size that "
          "fits the display"}},
        {"a width without its height",
         "[window]\nwidth=900\n",
         {"settings.ini:2: width=900: expected height as well; using the size that fits the "
          "display"}},
        {"a renderer that is no name",
         "[window]\nrenderer=soft ware\n",
         {"settings.ini:2: renderer=soft ware: expected auto or the name of one of SDL's render "
          "drivers, such as software or opengl; using auto"}},
        {"a volume below silence",
         "[sound]\neffect_volume=-1\n",
         {"settings.ini:2: effect_volume=-1: expected a whole number from 0 to 100; using 100"}},
        {"a key the window keeps for mute, in any case",
         "[keys]\nright=m\n",
         {"settings.ini:2: right=m: M is the window's key for mute; expected another of SDL's key "
          "names (the window keeps P, M, Escape, Pause, F1, F2, F3, F5, F6, F7, F8, F9, F11, F12, "
          "Return, Keypad Enter, U for itself); using Right"}},
        {"two bad lines, each its own line, in the file's order",
         "[window]\nx=1\ny=a\nwidth=b\nheight=9\n",
         {"settings.ini:3: y=a: expected a whole number from -65536 to 65536; using the place "
          "the system chooses",
          "settings.ini:4: width=b: expected a whole number from 1 to 65536; using the size that "
          "fits the display"}},
        {"a setting given twice",
         "[sound]\nmusic_volume=20\n[keys]\n[sound]\nmusic_volume=40\n",
         {"settings.ini:2: music_volume=20: set again on line 5, which is the one used"}},
        {"a terminal's escapes are shown, not obeyed",
         "[game]\nlanguage=\x1b[2J\ten\r\n",
         {"settings.ini:2: language=\\x1B[2J\\x09en: expected en or ja; using the locale's "
          "language"}},
        {"a NUL byte",
         "[window]\nwidth=9\0\n"s,
         {"settings.ini:2: width=9\\x00: expected NAME=VALUE, a [SECTION] or a ; comment; passed "
          "over"}},
        {"a language in its own words",
         "[game]\nlanguage=日本語\n",
         {"settings.ini:2: language=日本語: expected en or ja; using the locale's language"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadSettingsText(c.text, "settings.ini").problems, c.said) << c.what;
    // 6 is the place of the row with a setting given twice and changes when a row is put in before
    // it. Of 20 and 40 the later is used.
    EXPECT_EQ(ReadSettingsText(cases[6].text, "settings.ini").settings.musicVolume, 40);

    // What a newer version may add is left alone; a file edited on Windows has CR LF lines.
    Write(
        "# kept by hand\r\n[window]\r\nwidth=900\r\nheight=700\r\nshadow=soft\r\n[sound]\r\n"
        "mute=1\r\n");
    // A # begins a comment as ; does, the unknown shadow is passed over without a word, and mute=1
    // counts as true.
    const WindowSettings read = StartingSettings(path, said);
    EXPECT_TRUE(said.empty()) << said[0];
    EXPECT_EQ(read.width, 900);
    EXPECT_TRUE(read.mute);
    EXPECT_EQ(read.language, std::nullopt) << "no language set: the locale's decides";
}

// The four keys stand in the order up, down, left, right. Small letters are accepted and come back
// as SDL spells them, w as W, so these keys have one spelling however they were typed.
TEST_F(SettingsFile, WalkingKeysAreKeptInSdlsOwnSpellingAndDefaultToTheArrows) {
    std::vector<std::string> said;
    Write("[keys]\nup=w\ndown=s\nleft=a\nright=d\n");
    EXPECT_EQ(StartingSettings(path, said).walkKeys,
              (std::array<std::string, 4>{"W", "S", "A", "D"}));
    EXPECT_TRUE(said.empty());
    // Write starts with a new file, so the keys set above are gone and the three not named here
    // fall back to the arrows.
    Write("[keys]\nleft=Keypad 4\n");
    EXPECT_EQ(StartingSettings(path, said).walkKeys,
              (std::array<std::string, 4>{"Up", "Down", "Keypad 4", "Right"}));
    // The arrows, and a volume at the loudest the mix allows, when nothing is set.
    const WindowSettings plain;
    EXPECT_EQ(plain.walkKeys, (std::array<std::string, 4>{"Up", "Down", "Left", "Right"}));
    EXPECT_EQ(plain.musicVolume, 100);
    EXPECT_EQ(plain.effectVolume, 100);
}

}  // namespace
}  // namespace pekorin
