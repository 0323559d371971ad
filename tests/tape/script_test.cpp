/*
 * Checks how script lines become events, one at a time through ScriptParser and as a whole text
 * through ReadScript. A parser carries two things from line to line: the line count, which goes
 * into events and messages, and the frame of the last good event, below which later frames may not
 * fall. Good lines are therefore read by a fresh parser each, while bad ones are placed after a
 * few valid lines, so that the message shows both at work.
 */
#include "tape/script.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pekorin {
namespace {

ScriptEvent Event(int64_t frame, ScriptCommand command) {
    ScriptEvent e;
    e.frame = frame;
    e.line = 1;
    e.command = command;
    return e;
}

ScriptEvent KeyEvent(int64_t frame, Key key, bool down) {
    ScriptEvent e = Event(frame, ScriptCommand::Key);
    e.key = key;
    e.down = down;
    return e;
}

// The button defaults to left because a press that names none is read as a left one, as in "4
// press 10 20".
ScriptEvent PointEvent(int64_t frame, ScriptCommand command, int32_t x, int32_t y,
                       int button = kMouseLeft) {
    ScriptEvent e = Event(frame, command);
    e.x = x;
    e.y = y;
    e.button = button;
    return e;
}

// The target is the name as the control spells it, not as the script does: "JOYBUTTON2" must come
// out as joyButton2 and "n2" as N2.
ScriptEvent TargetEvent(int64_t frame, ScriptCommand command, std::string target,
                        int32_t position = 0) {
    ScriptEvent e = Event(frame, command);
    e.target = std::move(target);
    e.position = position;
    return e;
}

ScriptEvent PadEvent(int64_t frame, int pad, uint32_t x, uint32_t y, uint32_t buttons) {
    ScriptEvent e = Event(frame, ScriptCommand::Pad);
    e.pad = pad;
    e.padX = x;
    e.padY = y;
    e.padButtons = buttons;
    return e;
}

ScriptEvent PadOffEvent(int64_t frame, int pad) {
    ScriptEvent e = Event(frame, ScriptCommand::PadOff);
    e.pad = pad;
    return e;
}

ScriptEvent ActiveEvent(int64_t frame, bool active) {
    ScriptEvent e = Event(frame, ScriptCommand::Active);
    // An active event keeps its state in the field that key events use: "active 1" sets down to
    // true and "active 0" to false.
    e.down = active;
    return e;
}

struct GoodLine {
    std::string text;
    ScriptEvent expected;
};

TEST(ScriptParserTest, EveryCommandReadsIntoItsEvent) {
    using C = ScriptCommand;
    // Words match whatever their case, as "enter DOWN" and "Ctrl+Z" show. Numbers are tried at the
    // ends of their ranges, such as 65535 for an axis and 4294967295 for the button word. In the
    // last line tabs separate the words and the carriage return at the end counts as blank, so a
    // script with Windows line ends can be read.
    const GoodLine cases[] = {
        {"1 key Up down", KeyEvent(1, Key::Up, true)},
        {"2 key LButton up", KeyEvent(2, Key::LButton, false)},
        {"2 key enter DOWN", KeyEvent(2, Key::Enter, true)},
        {"3 key Right down", KeyEvent(3, Key::Right, true)},
        {"3 cursor -5 700", PointEvent(3, C::Cursor, -5, 700)},
        {"4 press 10 20", PointEvent(4, C::Press, 10, 20, kMouseLeft)},
        {"4 press 10 20 right", PointEvent(4, C::Press, 10, 20, kMouseRight)},
        {"4 press 0 440 middle", PointEvent(4, C::Press, 0, 440, kMouseMiddle)},
        {"5 click SpeedButton1", TargetEvent(5, C::Click, "SpeedButton1")},
        {"5 click JOYBUTTON2", TargetEvent(5, C::Click, "joyButton2")},
        {"5 click joybutton1", TargetEvent(5, C::Click, "joybutton1")},
        {"5 click n2", TargetEvent(5, C::Click, "N2")},
        {"6 shortcut Ctrl+Z", Event(6, C::Shortcut)},
        {"6 track hand2 -3", TargetEvent(6, C::Track, "hand2", -3)},
        {"6 track Hand1 10", TargetEvent(6, C::Track, "Hand1", 10)},
        {"8 pad 2 0 65535 4", PadEvent(8, 2, 0, 65535, 4)},
        {"8 pad 1 32767 100 4294967295", PadEvent(8, 1, 32767, 100, 4294967295u)},
        {"8 pad 1 off", PadOffEvent(8, 1)},
        {"9 active 0", ActiveEvent(9, false)},
        {"9 active 1", ActiveEvent(9, true)},
        {"10 close", Event(10, C::Close)},
        {"11 nop   # waits a frame", Event(11, C::Nop)},
        {"\t12\tnop\r", Event(12, C::Nop)},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptParser parser("s.txt");
        const ScriptParser::Result r = parser.Next(c.text);
        EXPECT_EQ(r.error, "");
        ASSERT_TRUE(r.event.has_value());
        EXPECT_EQ(*r.event, c.expected);
        // After a good line the parser's last frame is that of the event, which becomes the lowest
        // frame the next line may have.
        EXPECT_EQ(parser.LastFrame(), c.expected.frame);
    }
}

TEST(ScriptParserTest, CommentsAndBlankLinesAreSkippedButCounted) {
    std::istringstream in("# a replay\n\n   \n3 nop # the third frame\n#4 close\n3 key Up down\n");
    const Result<std::vector<ScriptEvent>> read = ReadScript(in, "s.txt");
    ASSERT_TRUE(read) << read.error();
    const std::vector<ScriptEvent>& events = *read;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].line, 4);
    EXPECT_EQ(events[0].command, ScriptCommand::Nop);
    EXPECT_EQ(events[1].line, 6);
    EXPECT_EQ(events[1].frame, 3);  // the same frame again is allowed
}

struct BadLine {
    std::string text;
    std::string expected;  // what the message says was expected
};

// Each bad line follows a comment, a blank line and "2 nop", so it is line 4 of run.txt.
TEST(ScriptParserTest, MalformedLinesNameFileLineAndWhatWasExpected) {
    // The line before each case sets the lowest frame to 2, which is why "1 nop" is refused.
    // 99999999999999999999 does not fit in 64 bits and 5000000000 does not fit in 32; both are
    // refused instead of being cut down to size. In the same way -1 is refused as an axis, not
    // wrapped round to a large number.
    const BadLine cases[] = {
        {"x nop", "expected a frame number from 1 up at the start of the line, got 'x'"},
        {"0 nop", "expected a frame number from 1 up at the start of the line, got '0'"},
        {"-3 nop", "got '-3'"},
        {"99999999999999999999 nop", "expected a frame number"},
        {"1 nop", "expected a frame number of at least 2 (frames must not go down), got 1"},
        {"3",
         "expected a command (key, cursor, press, click, shortcut, track, pad, active, "
         "close, nop), got the end of the line"},
        {"3 jump",
         "expected a command (key, cursor, press, click, shortcut, track, pad, "
         "active, close, nop), got 'jump'"},
        {"3 key Tab down",
         "expected a key name (Up, Down, Left, Right, Enter, LButton, Space, Restart, SpeedDown, "
         "SpeedUp, FewerCritters, MoreCritters, HerdUp, HerdDown, HerdLeft, HerdRight), got 'Tab'"},
        {"3 key Up pressed", "expected down or up after the key name, got 'pressed'"},
        // A word's bytes are shown, never sent to the terminal as they are.
        {"3 key \x1b[2J\x07Up down",
         "SpeedUp, FewerCritters, MoreCritters, HerdUp, HerdDown, HerdLeft, HerdRight), got "
         "'\\x1b[2J\\x07Up'"},
        {"3 key Up", "expected down or up after the key name, got the end of the line"},
        {"3 cursor 10", "expected Y as a whole number, got the end of the line"},
        {"3 cursor 1.5 2", "expected X as a whole number, got '1.5'"},
        {"3 cursor 5000000000 2", "expected X as a whole number, got '5000000000'"},
        {"3 press 1 2 side", "expected a mouse button (left, right, middle), got 'side'"},
        {"3 press 1 2 left twice", "expected the end of the line, got 'twice'"},
        {"3 click Label2",
         "expected a control to click (SpeedButton1, joybutton1, joyButton2, "
         "N2), got 'Label2'"},
        {"3 click", "expected a control to click"},
        {"3 shortcut ctrl+x", "expected the shortcut ctrl+z, got 'ctrl+x'"},
        {"3 track Hand3 4", "expected a track bar (Hand1, hand2), got 'Hand3'"},
        {"3 track Hand1 far", "expected a track-bar position as a whole number, got 'far'"},
        {"3 pad 3 0 0 0", "expected a pad number, 1 or 2, got '3'"},
        {"3 pad 0 off", "expected a pad number, 1 or 2, got '0'"},
        {"3 pad 1 70000 0 0", "expected an X axis from 0 to 65535, or off, got '70000'"},
        {"3 pad 1 0 -1 0", "expected a Y axis from 0 to 65535, got '-1'"},
        {"3 pad 1 0 0", "expected a button word from 0 to 4294967295, got the end of the line"},
        {"3 pad 2 off now", "expected the end of the line, got 'now'"},
        {"3 active 2", "expected 0 or 1 after active, got '2'"},
        {"3 close now", "expected the end of the line, got 'now'"},
        {"3 nop 4", "expected the end of the line, got '4'"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.text);
        // The good line after the bad one checks that the whole reading fails, instead of skipping
        // the bad line and going on.
        std::istringstream in("# header\n\n2 nop\n" + c.text + "\n5 nop\n");
        const Result<std::vector<ScriptEvent>> read = ReadScript(in, "run.txt");
        EXPECT_FALSE(read);
        const std::string& error = read.error();
        EXPECT_EQ(error.rfind("run.txt:4: expected", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(ScriptParserTest, ABadLineDoesNotRaiseTheFrameFloor) {
    ScriptParser parser("-");
    EXPECT_TRUE(parser.Next("2 nop").event);
    // The 9 is a valid frame on a line that fails further on, so it must not be kept. If it were,
    // "3 nop" below would be refused for being under 9; as it is, the lowest frame stays 2.
    EXPECT_FALSE(parser.Next("9 key Up sideways").error.empty());
    const ScriptParser::Result r = parser.Next("3 nop");
    EXPECT_EQ(r.error, "");
    EXPECT_TRUE(r.event);
}

}  // namespace
}  // namespace pekorin
