// The executable itself, run headless as a test, a bot or a replay would run it, and asked
// for its window where there is no display.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "json_reader.h"
#include "run_game.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;
using testing::JsonReader;
using testing::JsonValue;

using testing::DataDirForTests;
using testing::EnvChange;
using testing::Process;
using testing::ReadFile;
using testing::RunGame;
using testing::RunResult;
using testing::WriteFile;

// A line that fails to parse records a test failure and is left out, so the result can be shorter
// than the input. EXPECT is used because gtest's ASSERT macros need a function returning void.
std::vector<JsonValue> ParseTrace(const std::vector<std::string>& lines) {
    std::vector<JsonValue> frames;
    for (const std::string& line : lines) {
        std::optional<JsonValue> v = JsonReader::Parse(line);
        EXPECT_TRUE(v.has_value()) << line;
        if (v) frames.push_back(std::move(*v));
    }
    return frames;
}

// A final newline adds no empty last element and empty text gives no lines, so the size of the
// result can serve as a count of trace frames. Blank lines in the middle are kept, and so is a
// carriage return at a line's end.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs a script file headless with seed 5 and returns the trace lines.
struct ScriptRun {
    // File names are appended to this path as they are, so it has to end with a separator. The
    // object owns the folder: a copy would leave two destructors removing the same one.
    std::string dir = DataDirForTests();
    RunResult result;
    std::vector<JsonValue> trace;

    // All the work happens here: the script is written, the game runs to its end, and only then is
    // the trace read back. A test finds everything ready in result and trace, and must check
    // result.status itself, since a failed run is not reported here.
    ScriptRun(const std::string& script, std::vector<std::string> extra = {}) {
        WriteFile(dir + "script.txt", script);
        std::vector<std::string> args = {"--headless",       "--data-dir", dir,
                                         "--seed",           "5",          "--script",
                                         dir + "script.txt", "--trace",    dir + "t.jsonl"};
        // Options of the single test follow the fixed ones, so each test names just what differs,
        // such as --frames or --screenshot.
        args.insert(args.end(), extra.begin(), extra.end());
        result = RunGame(args);
        trace = ParseTrace(Lines(ReadFile(dir + "t.jsonl")));
    }
    // Tests that read files in dir must do so while the object lives. A screenshot given by a bare
    // name lands in the working directory instead, so those tests remove it themselves.
    ~ScriptRun() { fs::remove_all(dir); }
};

// Each event line starts with the tick it belongs to. The last event is at 30, so a run with
// --frames 40 also covers ten ticks with no new input.
const char* kBusyScript =
    "# a little of everything\n"
    "2 cursor 100 140\n"
    "3 key Enter down\n"
    "4 key Enter up\n"
    "5 press 120 210\n"
    "6 pad 1 0 32767 4\n"
    "7 click joybutton1\n"
    "8 track Hand1 3\n"
    "9 key Right down\n"
    "20 pad 1 off\n"
    "30 key Right up\n";

TEST(HeadlessTest, SameSeedAndScriptGiveIdenticalTraces) {
    ScriptRun first(kBusyScript, {"--frames", "40"});
    ScriptRun second(kBusyScript, {"--frames", "40"});
    ASSERT_EQ(first.result.status, 0) << first.result.errors;
    ASSERT_EQ(second.result.status, 0) << second.result.errors;
    const std::string a = ReadFile(first.dir + "t.jsonl");
    // Two missing traces would compare equal, so the text is first shown to hold something.
    EXPECT_FALSE(a.empty());
    // The raw text is compared rather than the parsed values, so a change in number format or key
    // order between the runs fails too.
    EXPECT_EQ(a, ReadFile(second.dir + "t.jsonl"));
    ASSERT_EQ(first.trace.size(), 40u);
    for (size_t i = 0; i < first.trace.size(); ++i)
        EXPECT_EQ(first.trace[i]["frame"].Int(), static_cast<long long>(i + 1));
}

struct TickCase {
    std::string name;
    std::string script;
    std::vector<std::string> options;
    // The number of trace lines expected, which is less than the number of ticks when some pass
    // inactive.
    size_t framesRun;
};

// Without --frames a run lasts to the tick of the last event, and for at least one tick; with it,
// that number decides, whether the script is shorter or longer. The frame number counts frames
// that ran, not ticks: with "3 active 0", "5 active 1" and 6 ticks, ticks 1, 2, 5 and 6 run and
// are traced as frames 1 to 4.
TEST(HeadlessTest, TicksRunUntilTheScriptOrFramesEnd) {
    const TickCase cases[] = {
        {"nothing to do runs one frame", "", {}, 1},
        {"the last event's frame runs", "5 nop\n", {}, 5},
        {"--frames runs on after the script", "3 nop\n", {"--frames", "6"}, 6},
        {"--frames cuts the script short", "9 nop\n", {"--frames", "4"}, 4},
        {"--frames 0 runs none", "2 nop\n", {"--frames", "0"}, 0},
        {"inactive ticks pass without frames", "3 active 0\n5 active 1\n", {"--frames", "6"}, 4},
        {"close ends before its frame", "4 close\n8 nop\n", {}, 3},
        {"close while inactive", "2 active 0\n3 close\n", {"--frames", "9"}, 1},
    };
    for (const TickCase& c : cases) {
        // Names the case in each failure message, as the loop shares its assertions among all
        // cases.
        SCOPED_TRACE(c.name);
        ScriptRun run(c.script, c.options);
        EXPECT_EQ(run.result.status, 0) << run.result.errors;
        ASSERT_EQ(run.trace.size(), c.framesRun);
        for (size_t i = 0; i < run.trace.size(); ++i)
            EXPECT_EQ(run.trace[i]["frame"].Int(), static_cast<long long>(i + 1));
    }
}

TEST(HeadlessTest, TrackBarsMoveBeforeTheirFrameAndClamp) {
    ScriptRun run("2 track Hand1 99\n3 track hand2 -4\n4 track Hand1 7\n");
    ASSERT_EQ(run.result.status, 0) << run.result.errors;
    ASSERT_EQ(run.trace.size(), 4u);
    // One row per frame, Hand1 then hand2. Frame 1 shows the starting positions 6 and 3; 99 is
    // held to 10 in frame 2, -4 is raised to 1 in frame 3, and 7 is taken as it is in frame 4. A
    // bar without an event keeps its place.
    const int expected[][2] = {{6, 3}, {10, 3}, {10, 1}, {7, 1}};
    for (size_t i = 0; i < 4; ++i) {
        const JsonValue& controls = run.trace[i]["controls"];
        EXPECT_EQ(controls["Hand1"]["position"].Int(), expected[i][0]) << "frame " << i + 1;
        EXPECT_EQ(controls["hand2"]["position"].Int(), expected[i][1]) << "frame " << i + 1;
    }
}

TEST(HeadlessTest, MalformedScriptStopsBeforeAnyFrame) {
    ScriptRun run("1 nop\n# fine so far\n4 key Up sideways\n5 nop\n");
    // The tests expect status 2 for a faulty script or command line, and 1 when a valid request
    // could not be carried out.
    EXPECT_EQ(run.result.status, 2);
    EXPECT_NE(run.result.errors.find("script.txt:3: expected down or up"), std::string::npos)
        << run.result.errors;
    EXPECT_FALSE(fs::exists(run.dir + "t.jsonl"));
}

TEST(HeadlessTest, BadCommandLinesPrintUsage) {
    const std::vector<std::string> cases[] = {
        {"--headless", "--bogus"},
        {"--headless", "--frames"},
        {"--headless", "--frames", "many"},
        {"--headless", "--seed", "-1"},
        {"--headless", "--screenshot", "shot.png"},
        {"--headless", "--screenshot", "0:shot.png"},
        {"--headless", "stray"},
    };
    for (const std::vector<std::string>& args : cases) {
        // The last argument is both the label and the text the message must quote, so a new case
        // has to end with the argument at fault. For "--frames" without a value that is the option
        // itself; for "--frames many" it is the value.
        SCOPED_TRACE(args.back());
        const RunResult r = RunGame(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.errors.find("usage:"), std::string::npos) << r.errors;
        EXPECT_NE(r.errors.find(args.back()), std::string::npos) << r.errors;
        // Usage goes to the error stream, so a program reading the standard output gets nothing.
        EXPECT_TRUE(r.output.empty());
    }
}

// The frame wanted lies past the end of the run, which can be known only once the run is over:
// both frames are still traced, and the failure shows in the status and in a message naming the
// file.
TEST(HeadlessTest, ScreenshotOfAFrameThatNeverRanIsAnError) {
    ScriptRun run("", {"--frames", "2", "--screenshot", "9:late.png"});
    EXPECT_EQ(run.result.status, 1);
    EXPECT_NE(run.result.errors.find("late.png"), std::string::npos) << run.result.errors;
    EXPECT_EQ(run.trace.size(), 2u);
}

// The screenshot is the whole client area as the player sees it. The second flame's
// near-white background must vanish: the grass below shows through at its corner.
TEST(HeadlessTest, ScreenshotShowsTheGrassThroughTheFlamesBackground) {
    // The picture is taken at frame 8, the last of the run, in the form frame:file.
    ScriptRun run("1 press 10 280\n", {"--frames", "8", "--screenshot", "8:shot.png"});
    ASSERT_EQ(run.result.status, 0) << run.result.errors;
    ASSERT_EQ(run.trace.size(), 8u);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, "shot.png"));
    // The pixel offsets further down use 845 as the row length, so a change of the client area's
    // size has to be made there too.
    ASSERT_EQ(image.width, 845u);
    ASSERT_EQ(image.height, 637u);
    // The format is set between the two read calls because PNG_IMAGE_SIZE and the conversion both
    // depend on it. With RGB and a stride of 0 the rows are packed, three bytes a pixel: 845 * 3 =
    // 2535 bytes each.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    fs::remove("shot.png");

    // Two-player match, tick 8: the second flame stands at (200 - 18, 60 - 5) on the field.
    SDL_Surface* grass = SDL_LoadBMP((run.dir + "img/DXbig/1.bmp").c_str());
    ASSERT_NE(grass, nullptr);
    SDL_Surface* grassRgb = SDL_ConvertSurfaceFormat(grass, SDL_PIXELFORMAT_RGB24, 0);
    const int fx = 182, fy = 55;
    // An SDL surface may pad its rows, so the row step is its pitch and not width times three.
    const uint8_t* want = static_cast<uint8_t*>(grassRgb->pixels) + fy * grassRgb->pitch + 3 * fx;
    // The field starts 40 rows below the top of the client area, so field point (182, 55) is
    // client point (182, 95), at byte (95 * 845 + 182) * 3 = 241371.
    const uint8_t* got = rgb.data() + ((fy + 40) * 845 + fx) * 3;
    EXPECT_EQ(got[0], want[0]);
    EXPECT_EQ(got[1], want[1]);
    EXPECT_EQ(got[2], want[2]);
    SDL_FreeSurface(grassRgb);
    SDL_FreeSurface(grass);
}

// The pixels of a picture that are not its key colour, and how many of them a screenshot
// shows unchanged at (left, top) of the client area.
struct PictureMatch {
    // Counted among the opaque pixels only, so shown == opaque means the whole picture is there
    // and nothing covers it.
    int shown = 0;
    int opaque = 0;
};

// The picture has to lie wholly inside the screenshot at the given place, and the screenshot must
// be packed RGB, 845 pixels wide; neither is checked here.
PictureMatch MatchPicture(const std::vector<uint8_t>& rgb, const std::string& bmp, int left,
                          int top) {
    PictureMatch m;
    SDL_Surface* loaded = SDL_LoadBMP(bmp.c_str());
    EXPECT_NE(loaded, nullptr) << bmp;
    // EXPECT does not stop the function, so the null surface has to be caught here. The counts
    // returned are then both 0.
    if (!loaded) return m;
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x) {
            const uint8_t* p = static_cast<uint8_t*>(picture->pixels) + y * picture->pitch + 3 * x;
            // Only exact white is skipped; a near-white pixel counts as part of the picture and
            // has to match.
            if (p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF) continue;  // the key
            ++m.opaque;
            const uint8_t* s = rgb.data() + ((top + y) * 845 + left + x) * 3;
            if (s[0] == p[0] && s[1] == p[1] && s[2] == p[2]) ++m.shown;
        }
    SDL_FreeSurface(picture);
    SDL_FreeSurface(loaded);
    return m;
}

// The menu's pictures have words on them: each language shows its own.
TEST(HeadlessTest, TheTitleMenuShowsThePicturesOfItsLanguage) {
    struct Case {
        const char* language;
        const char* folder;  // of the pictures it must show
        const char* other;   // of the ones it must not
    };
    // The two rows mirror each other, so each folder is once the one that must show and once the
    // one that must not.
    const Case cases[] = {{"ja", "img/", "img/en/"}, {"en", "img/en/", "img/"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ScriptRun run("", {"--frames", "3", "--screenshot", "3:menu.png", "--lang", c.language});
        ASSERT_EQ(run.result.status, 0) << run.result.errors;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, "menu.png"));
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
        fs::remove("menu.png");
        // Item 1 of the menu, the solo match's banner, at the top left of the play field.
        const PictureMatch own = MatchPicture(rgb, run.dir + c.folder + "DXMENU/1.bmp", 0, 60);
        const PictureMatch other = MatchPicture(rgb, run.dir + c.other + "DXMENU/1.bmp", 0, 60);
        // Guards the next check, which an empty picture would pass with 0 equal to 0.
        EXPECT_GT(own.opaque, 1000);
        EXPECT_EQ(own.shown, own.opaque);
        // The two pictures may agree in places, so some matches are allowed, but fewer than nine
        // in ten: with 2000 opaque pixels, 1799 pass and 1800 fail.
        EXPECT_LT(other.shown, other.opaque * 9 / 10) << "the other language's words show";
    }
}

// The "-" values make the game read its script from standard input and write its trace to standard
// output, so a test can talk to it while it runs. The frame count is text because it is passed on
// as an argument.
std::vector<std::string> PipeArgs(const std::string& dir, const std::string& frames) {
    return {"--headless", "--data-dir", dir, "--seed",   "5",   "--script",
            "-",          "--trace",    "-", "--frames", frames};
}

// Gives -1 for a line that is not JSON, which equals no real frame number, so a broken line fails
// the comparison.
long long FrameOf(const std::string& line) {
    const std::optional<JsonValue> v = JsonReader::Parse(line);
    return v ? (*v)["frame"].Int() : -1;
}

// An event for tick N tells the game that nothing more comes for earlier ticks, so it can run up
// to N - 1. Tick N itself has to wait, as the next line may add to it. Each frame is read before
// more is sent, so a game that held its output back would not get past these reads.
TEST(HeadlessTest, PipeRunsTheFramesBeforeEachLineAsItArrives) {
    const std::string dir = DataDirForTests();
    Process game(PipeArgs(dir, "7"));
    std::string line;
    game.Send("3 nop\n");
    for (long long frame : {1, 2}) {
        ASSERT_TRUE(game.ReadLine(line));
        EXPECT_EQ(FrameOf(line), frame);
    }
    // Comments and blank lines release no frames; the event at 5 releases 3 and 4.
    game.Send("# thinking\n\n5 track Hand1 2\n");
    for (long long frame : {3, 4}) {
        ASSERT_TRUE(game.ReadLine(line));
        EXPECT_EQ(FrameOf(line), frame);
    }
    // The end of input frees frame 5, and --frames 7 then carries the run on through 6 and 7.
    game.CloseInput();
    const std::vector<std::string> rest = game.ReadAllLines();
    ASSERT_EQ(rest.size(), 3u);  // frame 5 and on to --frames
    EXPECT_EQ(FrameOf(rest[0]), 5);
    EXPECT_EQ(FrameOf(rest[2]), 7);
    const std::optional<JsonValue> fifth = JsonReader::Parse(rest[0]);
    ASSERT_TRUE(fifth);
    EXPECT_EQ((*fifth)["controls"]["Hand1"]["position"].Int(), 2);
    EXPECT_EQ(game.Wait(), 0) << game.Errors();
    fs::remove_all(dir);
}

// Unlike a script file, piped input cannot be checked ahead. "2 nop" has already released frame 1
// when the bad line arrives, so one frame is traced before the run stops with status 2; frame 2
// was still waiting and never runs.
TEST(HeadlessTest, PipeReportsABadLineWhenItIsRead) {
    const std::string dir = DataDirForTests();
    Process game(PipeArgs(dir, "50"));
    game.Send("2 nop\n3 frob\n");
    game.CloseInput();
    const std::vector<std::string> lines = game.ReadAllLines();
    EXPECT_EQ(game.Wait(), 2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(FrameOf(lines[0]), 1);
    EXPECT_NE(game.Errors().find("<standard input>:2: expected a command"), std::string::npos)
        << game.Errors();
    fs::remove_all(dir);
}

// A score file whose first line is not the game's own: only a save replaces it.
const char* kForeignRankFile =
    "not ours\r\n790\r\n700\r\n650\r\n600\r\n500\r\n400\r\n300\r\n200\r\n150\r\n"
    "100\r\n520\r\n320\r\n200\r\n100\r\n-1\r\n-1\r\n";
// "{書き換えちゃだめよん}" in CP932.
const char* kOwnHeading =
    "\x7b\x8f\x91\x82\xab\x8a\xb7\x82\xa6\x82\xbf\x82\xe1\x82\xbe\x82\xdf\x82\xe6\x82\xf1\x7d";

// Drops the carriage returns so entries compare as plain text. As the tests use them, entry 0 is
// the heading, 11 the lifetime record, 12 to 14 the one-player records, and 15 player 1's device,
// -1 before the switch and 1 after.
std::vector<std::string> RankLines(const std::string& dir) {
    std::vector<std::string> lines = Lines(ReadFile(dir + "Rank.txt"));
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    return lines;
}

TEST(HeadlessTest, DeviceSwitchIsSavedBeforeTheNextFrame) {
    const std::string dir = DataDirForTests();
    WriteFile(dir + "Rank.txt", kForeignRankFile);
    Process game(PipeArgs(dir, "3"));
    game.Send("2 click joybutton1\n3 nop\n");
    std::string line;
    // The event at 3 releases frame 2, in which the switch takes effect. Having read that frame's
    // line, the test can look at the file without a race.
    for (int frame = 1; frame <= 2; ++frame) ASSERT_TRUE(game.ReadLine(line));
    // The run still waits for input: only the switch itself can have saved.
    const std::vector<std::string> saved = RankLines(dir);
    ASSERT_EQ(saved.size(), 17u);
    EXPECT_EQ(saved[0], kOwnHeading);
    EXPECT_EQ(saved[15], "1");
    EXPECT_EQ(saved[16], "-1");
    // An old score survives the save: the heading is replaced, but the file's values are carried
    // over.
    EXPECT_EQ(saved[11], "520");
    game.CloseInput();
    // Reading the output to its end before waiting keeps a full pipe from holding up the game's
    // exit.
    game.ReadAllLines();
    EXPECT_EQ(game.Wait(), 0) << game.Errors();
    fs::remove_all(dir);
}

// The input is left open and the limit is 1000 frames, so nothing but the signal can end the run.
// Status 0 shows the game finished in its normal way instead of being killed.
TEST(HeadlessTest, StopSignalWhileWaitingForInputSavesAndEnds) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        const std::string dir = DataDirForTests();
        WriteFile(dir + "Rank.txt", kForeignRankFile);
        Process game(PipeArgs(dir, "1000"));
        game.Send("2 nop\n");
        std::string line;
        ASSERT_TRUE(game.ReadLine(line));
        // The game has run a frame and left the file alone, so the new heading seen later comes
        // from the save at the end.
        EXPECT_EQ(RankLines(dir).at(0), "not ours");
        game.Signal(signal);
        game.ReadAllLines();
        EXPECT_EQ(game.Wait(), 0) << game.Errors();
        const std::vector<std::string> saved = RankLines(dir);
        ASSERT_EQ(saved.size(), 17u);
        EXPECT_EQ(saved[0], kOwnHeading);
        EXPECT_EQ(saved[1], "790");
        EXPECT_EQ(saved[14], "100");
        fs::remove_all(dir);
    }
}

// Two runs on one data folder, each started before the other saved: the golden one-player
// record (733, from the shipped 300 200 100 and lifetime 0) and the other run's switch of
// player 1 to the pad both stay, whichever run saves last.
TEST(HeadlessTest, TwoRunsOnOneScoreFileKeepEachOthersSaves) {
    const std::string record = std::string(PEKORIN_SOURCE_DIR) + "/tests/golden/solo_record.script";
    // Ends with --data-dir on purpose: the folder is not known yet, and both branches append it
    // first as that option's value.
    const std::vector<std::string> recordArgs = {"--headless", "--seed", "14", "--data-dir"};
    // The file both orders must lead to. The score of 733 replaces the lifetime 0 and enters above
    // 300 and 200, pushing 100 off the list, while entry 15 holds the other run's switch.
    const std::vector<std::string> expected = {kOwnHeading, "400", "350", "300", "250", "200",
                                               "150",       "120", "100", "80",  "50",  "733",
                                               "733",       "300", "200", "1",   "-1"};
    for (const bool recordFirst : {true, false}) {
        SCOPED_TRACE(recordFirst ? "the record saved first" : "the switch saved first");
        const std::string dir = DataDirForTests();
        std::string line;
        if (recordFirst) {
            // Started, and so has read the file, once its first frame is out.
            Process older(PipeArgs(dir, "3"));
            older.Send("2 nop\n");
            ASSERT_TRUE(older.ReadLine(line));
            std::vector<std::string> args = recordArgs;
            args.insert(args.end(), {dir, "--script", record});
            const RunResult recorded = RunGame(args);
            ASSERT_EQ(recorded.status, 0) << recorded.errors;
            ASSERT_EQ(RankLines(dir).at(12), "733");
            // This run read the file before the record was there. Its save has to add the switch
            // without putting back the old records it still remembers.
            older.Send("3 click joybutton1\n");
            older.CloseInput();
            older.ReadAllLines();
            EXPECT_EQ(older.Wait(), 0) << older.Errors();
        } else {
            std::vector<std::string> args = recordArgs;
            args.insert(args.end(), {dir, "--script", "-", "--trace", "-"});
            Process older(args);
            const std::string script = ReadFile(record);
            // Finds where to pause the script: just after the first line for tick 2, which
            // releases frame 1. In "# x\n2 a\n5 b\n" the search stops at 3, so the event starts at
            // 4, the next line at 8, and the first 8 characters are sent. The search needs a line
            // before that event.
            const size_t firstEvent = script.find("\n2 ") + 1;
            const size_t secondEvent = script.find('\n', firstEvent) + 1;
            older.Send(script.substr(0, secondEvent));
            ASSERT_TRUE(older.ReadLine(line));
            WriteFile(dir + "switch.script", "2 click joybutton1\n");
            const RunResult switched = RunGame({"--headless", "--seed", "5", "--data-dir", dir,
                                                "--script", dir + "switch.script"});
            ASSERT_EQ(switched.status, 0) << switched.errors;
            ASSERT_EQ(RankLines(dir).at(15), "1");
            // The rest of the golden script goes in only after the switch is on disk, so the
            // record is saved by a run that started with the old device setting.
            older.Send(script.substr(secondEvent));
            older.CloseInput();
            older.ReadAllLines();
            EXPECT_EQ(older.Wait(), 0) << older.Errors();
        }
        // Comparing all 17 entries also catches a save that keeps both changes but upsets another
        // value.
        EXPECT_EQ(RankLines(dir), expected);
        fs::remove_all(dir);
    }
}

// The frame limit is far too high to be reached, so the signal has to end the run.
TEST(HeadlessTest, TerminationStopsAfterTheCurrentFrame) {
    const std::string dir = DataDirForTests();
    Process game(
        {"--headless", "--data-dir", dir, "--seed", "5", "--trace", "-", "--frames", "1000000000"});
    std::string line;
    ASSERT_TRUE(game.ReadLine(line));
    game.Signal(SIGTERM);
    std::vector<std::string> lines = game.ReadAllLines();
    EXPECT_EQ(game.Wait(), 0) << game.Errors();
    ASSERT_FALSE(lines.empty());
    EXPECT_LT(FrameOf(lines.back()), 1000000000);
    // The lines must follow on without a gap: if the first read was frame 1 and 20 more came, the
    // last is frame 21. A last line cut short would not parse, and would fail here as -1.
    EXPECT_EQ(FrameOf(lines.back()), FrameOf(line) + static_cast<long long>(lines.size()));
    fs::remove_all(dir);
}

// Without a display to show the window on, one line says so and the game ends at once:
// whether nothing names a display, nothing answers at the one named, or SDL's drivers that
// show nothing were chosen (the suite's own dummy driver among them).
TEST(WindowModeTest, WithoutADisplayOneLineSaysSoAndTheGameEnds) {
    struct Case {
        const char* what;
        std::vector<EnvChange> env;
    };
    const Case cases[] = {
        {"no display named",
         {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}}},
        {"no X server at the display named",
         {{"DISPLAY", ":4242"}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}}},
        {"the dummy driver", {{"SDL_VIDEODRIVER", "dummy"}}},
        {"the offscreen driver", {{"SDL_VIDEODRIVER", "offscreen"}}},
    };
    // The display's own libraries (D-Bus) keep some memory to the end once they have looked
    // for a display; the leak check of our code is the headless tests' job.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Keeps the options already set and adds this one after a colon, so "halt_on_error=1" becomes
    // "halt_on_error=1:detect_leaks=0". Coming last, it overrides an earlier detect_leaks.
    const std::string noLeakCheck =
        (asan && *asan ? asan + std::string(":") : "") + "detect_leaks=0";
    const std::string dir = DataDirForTests();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<EnvChange> env = c.env;
        // The string is declared outside the loop, so the pointer stays valid for the whole run.
        env.push_back({"ASAN_OPTIONS", noLeakCheck.c_str()});
        const RunResult r = RunGame({"--data-dir", dir, "--seed", "1"}, env);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(Lines(r.errors).size(), 1u) << r.errors;
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // message's prefix.
        EXPECT_EQ(r.errors.rfind("pekorin: no display: ", 0), 0u) << r.errors;
        EXPECT_NE(r.errors.find("; set DISPLAY, or use --headless\n"), std::string::npos)
            << r.errors;
        EXPECT_TRUE(r.output.empty());
    }
    // All the cases share one folder, so a single comparison at the end covers every run.
    EXPECT_EQ(ReadFile(dir + "Rank.txt"), ReadFile(std::string(PEKORIN_ASSET_DIR) + "Rank.txt"))
        << "a game that never showed must not rewrite the scores";
    fs::remove_all(dir);
}

// The build tree keeps everything beside the executable, as it always has; --data-dir keeps
// everything in its folder. --where tells which, and where the replays are kept, without
// starting the game.
TEST(HeadlessTest, WhereNamesTheDataFolderTheScoreFileAndTheReplays) {
    const std::string beside = PEKORIN_ASSET_DIR;
    const std::string named = DataDirForTests();
    // The option stands alone in one case and after --data-dir in the other. Each data path ends
    // with a separator, as the expected lines append the file and folder names directly.
    const struct {
        std::vector<std::string> args;
        std::string data;
    } cases[] = {{{"--where"}, beside}, {{"--data-dir", named, "--where"}, named}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        const RunResult r = RunGame(c.args);
        EXPECT_EQ(r.status, 0) << r.errors;
        const std::vector<std::string> expected = {"data folder: " + c.data,
                                                   "score file: " + c.data + "Rank.txt",
                                                   "replays folder: " + c.data + "replays"};
        EXPECT_EQ(r.output, expected);
    }
    fs::remove_all(named);
}

TEST(HeadlessTest, VersionIsTheOneTheBuildSets) {
    const RunResult r = RunGame({"--version"});
    EXPECT_EQ(r.status, 0);
    // The whole output is compared, so an extra line fails as surely as a wrong version.
    EXPECT_EQ(r.output, std::vector<std::string>{std::string("pekorin ") + PEKORIN_VERSION});
}

}  // namespace
}  // namespace pekorin
