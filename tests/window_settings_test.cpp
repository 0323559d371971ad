// How the window shows the fixed client area at any size, and how it keeps its settings.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl_window.h"
#include "platform/settings.h"
#include "platform/window_scale.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST(WindowScale, TheClientAreaFillsWhatFitsWithItsAspectKept) {
    struct Case {
        const char* what;
        int outW, outH;
        bool integer;
        SDL_Rect shown;
    };
    // The smaller of the two ratios decides. At 1920 x 1080 that is 1080 / 637, about 1.695, which
    // turns the width of 845 into 1433 and leaves (1920 - 1433) / 2 = 243 for the left bar. Whole
    // multiples do not go below 1, so at 600 x 400 the area is larger than the window and its
    // corner lies outside, at (600 - 845) / 2 = -122, rounded toward zero.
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

TEST(WindowScale, PointerPositionsMapOntoClientPixelsAndTheBarsAreOutside) {
    struct Case {
        const char* what;
        int x, y, windowW, windowH, outW, outH;
        bool integer;
        int cx, cy;
        bool inside;
    };
    // The expected numbers fit a pointer taken at the middle of its pixel and rounded down: y = 10
    // gives 10.5 * 637 / 1080 = 6.19, so 6, where 10 alone would give 5. On the left bar, x = 242
    // must come out as -1; rounding toward zero would make it 0, a pixel of the client area.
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
        // The pointer comes in window points while the shown area is in output pixels, and the two
        // differ on high density displays. So the position is scaled first: 100 of 845 points is
        // pixel 200 of 1690, which at 2x is client pixel 100.
        const ClientPoint p = ToClientArea(c.x, c.y, c.windowW, c.windowH, c.outW, c.outH,
                                           FitClientArea(c.outW, c.outH, c.integer));
        EXPECT_EQ(p.x, c.cx) << c.what;
        EXPECT_EQ(p.y, c.cy) << c.what;
        EXPECT_EQ(p.inside, c.inside) << c.what;
    }
}

TEST(WindowScale, FirstStartOpensAtTheLargestWholeMultipleThatFitsComfortably) {
    EXPECT_EQ(FittingMultiple(1280, 1024), 1);
    EXPECT_EQ(FittingMultiple(1920, 1050), 1);
    // Twice the client area, 1690 x 1274, would fit into 2560 x 1400, but with only 126 rows to
    // spare, which is not comfortable enough; 1600 rows leave 326 and give 2. The same shows at
    // 3840 x 2100, where 3x would need 1911 rows and 2 is expected.
    EXPECT_EQ(FittingMultiple(2560, 1400), 1);
    EXPECT_EQ(FittingMultiple(2560, 1600), 2);
    EXPECT_EQ(FittingMultiple(3840, 2100), 2);
    EXPECT_EQ(FittingMultiple(5120, 2880), 4);
    EXPECT_EQ(FittingMultiple(640, 480), 1);
}

TEST(WindowPlan, SizesThatCannotBeShownAreBroughtWithinTheDisplays) {
    // Each display is given as its whole area and then the part windows may use: 28 of the
    // laptop's 768 rows are taken.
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
    // A multiple asked for has to fit the usable part of the first display, without the margin a
    // first start leaves: 3x, 2535 x 1911, passes on the large one. With two displays, 9x falls to
    // 1x although the second would hold 3x. A kept size is limited by the whole area of the
    // largest display, and the sliver is raised to a quarter of the client area, 845 / 4 = 211 by
    // 637 / 4 = 159. With no display known, a side of 20000 is cut to 16384.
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
        {"a sliver", kept(1, 1), std::nullopt, laptop, 211, 159, true},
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

struct SettingsFile : ::testing::Test {
    // mkdtemp replaces the X's in the string it is given and makes that folder, so it needs a
    // writable buffer, and each test gets a folder of its own. dir has to stay declared before
    // path, which is built from it.
    std::string dir = [] {
        std::string pattern = (fs::temp_directory_path() / "pekorin_settings_XXXXXX").string();
        return std::string(mkdtemp(pattern.data()));
    }();
    std::string path = dir + "/pekorin/settings.ini";
    ~SettingsFile() override { fs::remove_all(dir); }
    void Write(const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before a test loads it. Binary mode keeps CR LF as written.
        std::ofstream(path, std::ios::binary) << text;
    }
};

// What the window starts with, as it does: the defaults when the file fails, and the line
// it says then.
WindowSettings StartingSettings(const std::string& path, std::string& message) {
    const Result<WindowSettings> loaded = LoadSettings(path);
    message = loaded.error();
    return loaded ? *loaded : WindowSettings{};
}

TEST_F(SettingsFile, WhatIsSavedComesBack) {
    WindowSettings saved;
    saved.width = 1690;
    saved.height = 1274;
    saved.x = -40;
    saved.y = 12;
    saved.fullscreen = true;
    saved.integerScale = true;
    saved.mute = true;
    saved.renderer = "software";
    saved.musicVolume = 0;
    saved.effectVolume = 70;
    saved.walkKeys = {"W", "S", "A", "D"};
    saved.language = Language::English;
    ASSERT_EQ(SaveSettings(path, saved).error(), "");
    std::string message;
    EXPECT_EQ(StartingSettings(path, message), saved);
    EXPECT_EQ(message, "");
    // Saving again replaces the file whole.
    ASSERT_EQ(SaveSettings(path, WindowSettings{}).error(), "");
    // Nothing of the first save may remain: a file merged instead of replaced would still say
    // fullscreen or hold the keys W, S, A, D.
    EXPECT_EQ(StartingSettings(path, message), WindowSettings{});
}

TEST_F(SettingsFile, ASaveThatFailsNamesTheFileAndItsFolder) {
    // A folder where the file belongs: the folder can be made, the file cannot replace it.
    fs::create_directories(path);
    // The message has to name the file, its folder and the reason, which here speaks of a
    // directory.
    const std::string failure = SaveSettings(path, WindowSettings{}).error();
    const std::string folder = fs::path(path).parent_path().string();
    EXPECT_NE(failure.find("settings.ini in " + folder + ": "), std::string::npos) << failure;
    EXPECT_NE(failure.find("directory"), std::string::npos) << failure;
}

TEST_F(SettingsFile, AMissingFileGivesTheDefaultsQuietlyADamagedOneALine) {
    std::string message;
    EXPECT_EQ(StartingSettings(path, message), WindowSettings{});
    EXPECT_EQ(message, "") << "a first start has nothing to report";

    struct Case {
        const char* what;
        const char* text;
        const char* complaint;
    };
    // Lines count from 1 and the section header takes the first, so a bad first setting is
    // reported at 2. A width without its height is reported with no line number, since no single
    // line is wrong. right=m is refused although SDL spells that key M.
    const Case cases[] = {
        {"a size that is no number", "[window]\nwidth=big\nheight=9\n", "settings.ini:2: damaged"},
        {"a flag that is no flag", "[window]\nfullscreen=maybe\n", "settings.ini:2: damaged"},
        {"a line that is no setting", "[window]\nwidth 100\n", "settings.ini:2: damaged"},
        {"a width without its height", "[window]\nwidth=900\n", "settings.ini: damaged"},
        {"a size out of all range", "[window]\nwidth=0\nheight=10\n", "settings.ini:2: damaged"},
        {"a renderer that is no name", "[window]\nrenderer=soft ware\n", "settings.ini:2: damaged"},
        {"a volume above the loudest", "[sound]\nmusic_volume=101\n", "settings.ini:2: damaged"},
        {"a volume below silence", "[sound]\neffect_volume=-1\n", "settings.ini:2: damaged"},
        {"a key SDL does not know", "[keys]\nup=Wubble\n", "settings.ini:2: damaged"},
        {"a key the window keeps for the pause", "[keys]\nleft=P\n", "settings.ini:2: damaged"},
        {"a key the window keeps for mute", "[keys]\nright=m\n", "settings.ini:2: damaged"},
        {"a language the game does not speak", "[game]\nlanguage=fr\n", "settings.ini:2: damaged"},
        {"a language by its name, not its code", "[game]\nlanguage=English\n",
         "settings.ini:2: damaged"},
        {"a section never closed", "[window\nwidth=900\nheight=700\n", "settings.ini:1: damaged"},
        {"the first of two bad lines", "[window]\nx=1\ny=a\nwidth=b\nheight=9\n",
         "settings.ini:3: damaged"},
    };
    for (const Case& c : cases) {
        Write(c.text);
        message.clear();
        // One bad line discards the whole file: in the last case x=1 is fine and still does not
        // reach the settings.
        EXPECT_EQ(StartingSettings(path, message), WindowSettings{}) << c.what;
        EXPECT_NE(message.find(c.complaint), std::string::npos) << c.what << ": " << message;
    }

    // What a newer version may add is left alone; a file edited on Windows has CR LF lines.
    Write(
        "# kept by hand\r\n[window]\r\nwidth=900\r\nheight=700\r\nshadow=soft\r\n[sound]\r\n"
        "mute=1\r\n");
    message.clear();
    const WindowSettings read = StartingSettings(path, message);
    EXPECT_EQ(message, "");
    EXPECT_EQ(read.width, 900);
    EXPECT_TRUE(read.mute);
    EXPECT_EQ(read.language, std::nullopt) << "no language set: the locale's decides";
    // And a language set by hand is written back as it was.
    Write("[game]\nlanguage=ja\n");
    EXPECT_EQ(StartingSettings(path, message).language, Language::Japanese);
    EXPECT_NE(SettingsText(StartingSettings(path, message)).find("[game]\nlanguage=ja\n"),
              std::string::npos);
}

TEST_F(SettingsFile, WalkingKeysAreKeptInSdlsOwnSpellingAndDefaultToTheArrows) {
    std::string message;
    Write("[keys]\nup=w\ndown=s\nleft=a\nright=d\n");
    // The array's order is up, down, left, right, and SDL's name for the w key is W. The extra
    // parentheses keep the commas inside from splitting the macro's arguments.
    EXPECT_EQ(StartingSettings(path, message).walkKeys,
              (std::array<std::string, 4>{"W", "S", "A", "D"}));
    EXPECT_EQ(message, "");
    // A key name may hold a space, and the three directions not set here keep their arrows.
    Write("[keys]\nleft=Keypad 4\n");
    EXPECT_EQ(StartingSettings(path, message).walkKeys,
              (std::array<std::string, 4>{"Up", "Down", "Keypad 4", "Right"}));
    // The arrows, and a volume at the loudest the mix allows, when nothing is set.
    const WindowSettings plain;
    EXPECT_EQ(plain.walkKeys, (std::array<std::string, 4>{"Up", "Down", "Left", "Right"}));
    EXPECT_EQ(plain.musicVolume, 100);
    EXPECT_EQ(plain.effectVolume, 100);
}

}  // namespace
}  // namespace pekorin
