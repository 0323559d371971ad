// A web page's animation frames drive the window app: the game keeps its 25 ms beat by the
// clock whatever the display's refresh rate, makes up a short stall and not a long one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl_pacing.h"
#include "window/frame_loop.h"

namespace pekorin {
namespace {

// Paced as the live window is: a frame when DecideFrame says one is due.
class BeatApp : public SteppedApp {
  public:
    bool Step(uint64_t now) override {
        const FrameDecision d = DecideFrame(now, nextDue_, true);
        nextDue_ = d.nextDue;
        if (d.run) frames.push_back(now);
        return true;
    }
    uint64_t NextDue() const override { return nextDue_; }
    std::vector<uint64_t> frames;

  private:
    uint64_t nextDue_ = 0;
};

struct Played {
    std::vector<uint64_t> frames;  // each frame's game time
    int mostInOneTurn = 0;
};

// The page's animation frames at `period` ms apart from 0 to `seconds`, skipping the span
// [gapFrom, gapTo) where the page was starved or hidden; times in whole ms as the page reads
// its clock.
Played Play(double period, double seconds, double gapFrom = -1, double gapTo = -1) {
    BeatApp app;
    Played p;
    for (double t = 0; t < seconds * 1000; t += period) {
        if (t >= gapFrom && t < gapTo) continue;
        const size_t before = app.frames.size();
        EXPECT_TRUE(RunAnimationFrame(app, static_cast<uint64_t>(std::floor(t))));
        const int ran = static_cast<int>(app.frames.size() - before);
        p.mostInOneTurn = std::max(p.mostInOneTurn, ran);
    }
    p.frames = app.frames;
    return p;
}

TEST(PageFrames, FortyASecondOnTheBeatAtAnyRefreshRate) {
    for (const double hz : {30.0, 50.0, 60.0, 75.0, 120.0, 144.0, 240.0}) {
        SCOPED_TRACE(std::to_string(hz) + " Hz");
        const Played p = Play(1000.0 / hz, 10);
        // 10 s at 40 a second, give or take the last one: never faster, never slower.
        EXPECT_GE(p.frames.size(), 399u);
        EXPECT_LE(p.frames.size(), 401u);
        for (size_t i = 1; i < p.frames.size(); ++i) {
            ASSERT_EQ(p.frames[i] - p.frames[i - 1], kTickMs) << "frame " << i;
        }
        // Above 40 Hz no animation frame needs more than one frame of the game.
        if (hz > 40) {
            EXPECT_EQ(p.mostInOneTurn, 1);
        }
    }
}

TEST(PageFrames, AShortStallIsMadeUpAndALongOneIsNot) {
    struct Case {
        double gapMs;
        bool madeUp;
    };
    for (const Case c : {Case{60, true}, Case{90, true}, Case{300, false}, Case{2000, false}}) {
        SCOPED_TRACE(std::to_string(c.gapMs) + " ms without animation frames");
        const Played p = Play(1000.0 / 60, 10, 5000, 5000 + c.gapMs);
        EXPECT_LE(p.mostInOneTurn, kMostFramesPerTurn);
        if (c.madeUp) {
            // The frames missed ran at once after, still on the beat: none lost.
            EXPECT_GE(p.frames.size(), 399u);
            for (size_t i = 1; i < p.frames.size(); ++i) {
                ASSERT_EQ(p.frames[i] - p.frames[i - 1], kTickMs) << "frame " << i;
            }
        } else {
            // No burst after a long gap: one frame, and the beat starts anew from it.
            int afterGap = -1;
            for (size_t i = 1; i < p.frames.size(); ++i)
                if (p.frames[i] - p.frames[i - 1] > kTickMs) {
                    afterGap = static_cast<int>(i);
                    EXPECT_GE(p.frames[i] - p.frames[i - 1], static_cast<uint64_t>(c.gapMs));
                }
            ASSERT_GT(afterGap, 0);
            EXPECT_EQ(p.frames[afterGap + 1] - p.frames[afterGap], kTickMs);
            EXPECT_LT(p.frames.size(), 400u - static_cast<size_t>(c.gapMs / kTickMs) + 2);
        }
    }
}

// The page's timer as the browser keeps it: whole ms from when it is set, at least 4 ms for a
// timer set from a timer, each firing a little late. Every wake must find its frame due (an
// early one costs the frame those 4 ms) and the frames keep to the beat.
TEST(PageFrames, TheTimerWakesOnceForEachFrameOnTheBeat) {
    struct Case {
        double start;  // the first turn, on the page's clock
        double work;   // how long each turn runs before it sets its timer
        double late;   // how late each timer fires
    };
    for (const Case c :
         {Case{0.37, 0.1, 0.0}, Case{0.99, 3.7, 0.3}, Case{0.5, 9.9, 0.9}, Case{0.01, 0.6, 0.05}}) {
        SCOPED_TRACE(c.work);
        BeatApp app;
        std::vector<double> starts;
        int turns = 0;
        for (double t = c.start; t < 10000;) {
            ++turns;
            const size_t before = app.frames.size();
            ASSERT_TRUE(RunAnimationFrame(app, static_cast<uint64_t>(t)));
            if (app.frames.size() > before) starts.push_back(t);
            const double set = t + c.work;
            t = set + std::max(TimerWait(set, app.NextDue()), 4) + c.late;
        }
        EXPECT_EQ(starts.size(), static_cast<size_t>(turns));
        EXPECT_EQ(app.frames.size(), 400u);
        for (size_t i = 1; i < starts.size(); ++i) {
            EXPECT_GE(starts[i] - starts[i - 1], 24.0) << i;
            EXPECT_LE(starts[i] - starts[i - 1], 26.0) << i;
        }
    }
}

}  // namespace
}  // namespace pekorin
