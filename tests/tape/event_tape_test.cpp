/*
 * Checks that a tape gives back the events appended to it, in order and field for field, while
 * storing them compactly. Events go in through Append, whose frames may repeat or rise but not
 * fall, and come out through a Reader that can look at the next frame before taking the event. The
 * round-trip, size and ordering tests each fill a tape of their own, so no state passes between
 * them.
 */
#include "tape/event_tape.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace pekorin {
namespace {

ScriptEvent Event(int64_t frame, ScriptCommand command) {
    ScriptEvent e;
    e.frame = frame;
    e.command = command;
    return e;
}

std::vector<ScriptEvent> EventsOf(const EventTape& tape) {
    std::vector<ScriptEvent> events;
    for (EventTape::Reader r = tape.Read(); !r.AtEnd();) {
        // NextFrame has to be asked before Next, since Next moves the reader on. The two must
        // agree, so that a reader can learn when an event is due without taking it.
        const int64_t frame = r.NextFrame();
        events.push_back(r.Next());
        EXPECT_EQ(events.back().frame, frame);
    }
    return events;
}

TEST(EventTape, GivesBackEveryEventAsItCame) {
    std::vector<ScriptEvent> events;
    const auto add = [&](int64_t frame, ScriptCommand command, auto set) {
        ScriptEvent e = Event(frame, command);
        set(e);
        events.push_back(e);
    };
    // Values at the ends of their ranges, names the controls spell and names they do not,
    // and numbers too large for the command byte.
    add(1, ScriptCommand::Cursor, [](ScriptEvent& e) { e.x = INT32_MIN, e.y = INT32_MAX; });
    add(1, ScriptCommand::Key, [](ScriptEvent& e) { e.key = Key::LButton, e.down = true; });
    add(1, ScriptCommand::Key, [](ScriptEvent& e) { e.key = Key::Up, e.down = false; });
    add(2, ScriptCommand::Press,
        [](ScriptEvent& e) { e.x = -1, e.y = 0, e.button = kMouseMiddle; });
    add(2, ScriptCommand::Press, [](ScriptEvent& e) { e.x = 5, e.y = 6, e.button = 99; });
    add(3, ScriptCommand::Click, [](ScriptEvent& e) { e.target = "joyButton2"; });
    add(3, ScriptCommand::Click, [](ScriptEvent& e) { e.target = "SomeOtherButton"; });
    add(3, ScriptCommand::Click, [](ScriptEvent& e) { e.target = ""; });
    add(4, ScriptCommand::Track, [](ScriptEvent& e) { e.target = "hand2", e.position = -7; });
    add(4, ScriptCommand::Shortcut, [](ScriptEvent&) {});
    add(5, ScriptCommand::Pad,
        [](ScriptEvent& e) { e.pad = 2, e.padX = 65535, e.padY = 0, e.padButtons = UINT32_MAX; });
    add(5, ScriptCommand::PadOff, [](ScriptEvent& e) { e.pad = 1; });
    add(5, ScriptCommand::PadOff, [](ScriptEvent& e) { e.pad = -3; });
    add(6, ScriptCommand::Active, [](ScriptEvent& e) { e.down = false; });
    add(7, ScriptCommand::Active, [](ScriptEvent& e) { e.down = true; });
    add(7, ScriptCommand::Nop, [](ScriptEvent&) {});
    // The jump from frame 7 to 4611686018427387903 makes sure that a gap far wider than 32 bits
    // survives the tape.
    add(INT64_MAX / 2, ScriptCommand::Close, [](ScriptEvent&) {});

    EventTape tape;
    for (const ScriptEvent& e : events) tape.Append(e);
    EXPECT_EQ(tape.Size(), events.size());
    EXPECT_EQ(tape.LastFrame(), INT64_MAX / 2);
    EXPECT_EQ(tape.Last(), events.back());
    const std::vector<ScriptEvent> read = EventsOf(tape);
    ASSERT_EQ(read.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(read[i], events[i]) << "event " << i << ": " << ScriptLine(events[i]);

    tape.Clear();
    EXPECT_TRUE(tape.Empty());
    // An emptied tape goes back to 0 as its last frame instead of keeping the old one.
    EXPECT_EQ(tape.LastFrame(), 0);
    EXPECT_TRUE(tape.Read().AtEnd());
}

TEST(EventTape, KeepsASessionInAFewBytesAnEvent) {
    // An hour with the mouse moving every frame, a button pressed now and then.
    EventTape tape;
    int64_t events = 0;
    for (int64_t frame = 1; frame <= 144'000; ++frame) {
        ScriptEvent e = Event(frame, ScriptCommand::Cursor);
        e.x = static_cast<int32_t>(frame % 845);
        // x grows by 1 and y by 7 a frame until they wrap, so the steps between events are mostly
        // small, with a long jump back at each wrap.
        e.y = static_cast<int32_t>(frame * 7 % 637);
        tape.Append(e);
        ++events;
        if (frame % 100 == 0) {
            ScriptEvent click = Event(frame, ScriptCommand::Click);
            click.target = "SpeedButton1";
            tape.Append(click);
            ++events;
        }
    }
    EXPECT_EQ(tape.Size(), static_cast<size_t>(events));
    // 144000 cursor events and 1440 clicks make 145440 events, so the tape may take up to 872640
    // bytes, 6 an event on average.
    EXPECT_LE(tape.Bytes(), static_cast<size_t>(events) * 6);
}

TEST(EventTape, RefusesFramesThatGoDown) {
    EventTape tape;
    tape.Append(Event(5, ScriptCommand::Nop));
    EXPECT_THROW(tape.Append(Event(4, ScriptCommand::Nop)), std::invalid_argument);
    // The refused event must leave no trace: the count stays at 1 after the throw.
    EXPECT_EQ(tape.Size(), 1u);
}

}  // namespace
}  // namespace pekorin
