#include "tape/recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events_of.h"
#include "tape/replay_file.h"

namespace pekorin {
namespace {

using testing::EventsOf;

ScriptEvent Click() {
    ScriptEvent e;
    e.command = ScriptCommand::Click;
    e.target = "joybutton1";
    return e;
}

// Whatever the window feeds it, the recorder keeps a session a replay can hold: up to the
// frame before which it outgrew one, which the replay then closes before.
TEST(SessionRecorder, KeepsASessionThatOutgrowsAReplayUpToWhereItDid) {
    struct Case {
        const char* what;
        int64_t framesBefore;  // frames run before the burst of events
        int burst;             // events before the next frame
        int64_t framesAfter;
        int64_t closeAt;  // 0: the session fits
        size_t eventsKept;
    };
    const Case cases[] = {
        {"a session that fits", 4, kMostEventsPerFrame, 10, 0, kMostEventsPerFrame + 1},
        {"one event too many before frame 5", 4, kMostEventsPerFrame + 1, 10, 5, 1},
        {"thousands before frame 2", 1, 10'000, 3, 2, 1},
        {"a session longer than a day", 0, 1, kMostReplayFrames + 5, kMostReplayFrames, 2},
    };
    for (const Case& c : cases) {
        SessionRecorder recorder;
        recorder.Note(Click());  // before frame 1
        for (int64_t f = 0; f < c.framesBefore; ++f) recorder.FrameDone();
        for (int i = 0; i < c.burst; ++i) recorder.Note(Click());
        for (int64_t f = 0; f < c.framesAfter; ++f) recorder.FrameDone();
        const EventTape kept = recorder.SoFar();
        const std::vector<ScriptEvent> events = EventsOf(kept);
        EXPECT_EQ(recorder.OutgrownAt(), c.closeAt) << c.what;
        ASSERT_FALSE(events.empty()) << c.what;
        EXPECT_EQ(events.back().command, ScriptCommand::Close) << c.what;
        EXPECT_EQ(events.back().frame, c.closeAt ? c.closeAt : recorder.NextFrame()) << c.what;
        EXPECT_EQ(events.size(), c.eventsKept + 1) << c.what;

        // What it keeps is a replay the game reads.
        Replay replay;
        replay.gameVersion = "1.0.0";
        replay.events = kept;
        const Result<Replay> read = ReadReplay(ReplayText(replay), "r");
        EXPECT_TRUE(read.ok()) << c.what << ": " << read.error();
    }
}

}  // namespace
}  // namespace pekorin
