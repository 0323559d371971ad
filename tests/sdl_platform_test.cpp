// The window's platform pieces that need no display: frame pacing, pad readings from
// virtual pads, the routing of mouse and key events to the form, and the context menu.
#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "input/devices.h"
#include "os/stop_signals.h"
#include "platform/frame_stats.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_input.h"
#include "platform/sdl_pacing.h"
#include "platform/sdl_pads.h"
#include "platform/sdl_popup.h"
#include "present/control_geometry.h"
#include "present/fonts.h"

namespace pekorin {
namespace {

using testing::TestForm;
using Kind = InputCommand::Kind;

// ---- Frame pacing ----

TEST(SdlPacing, RunsAtMostOneFrameEvery25MsAndOnlyWithFocus) {
    struct Case {
        const char* what;
        uint64_t now, due;
        bool focused;
        bool run;
        uint64_t nextDue;
    };
    // A frame run on time or a little late is followed by one at due + 25: run at 27 for 25, the
    // next is due at 50. From half a frame late on, the beat starts again from now: 38 gives 63
    // and 110 gives 135. Without focus `due` is left alone, so the first frame after focus returns
    // is late and starts a new beat.
    const Case cases[] = {
        {"first frame at once", 0, 0, true, true, 25},
        {"too early", 24, 25, true, false, 25},
        {"exactly due", 25, 25, true, true, 50},
        {"a little late keeps the beat", 27, 25, true, true, 50},
        {"late by half a frame starts a new beat", 38, 25, true, true, 63},
        {"late frames are dropped, not made up", 110, 25, true, true, 135},
        {"no frames without focus", 110, 25, false, false, 25},
        {"focus back after a long pause", 9000, 25, true, true, 9025},
    };
    for (const Case& c : cases) {
        const FrameDecision d = DecideFrame(c.now, c.due, c.focused);
        EXPECT_EQ(d.run, c.run) << c.what;
        EXPECT_EQ(d.nextDue, c.nextDue) << c.what;
    }
}

TEST(SdlPacing, ALateLoopNeverRunsTwoFramesInARow) {
    // The loop wakes at irregular times; frames must stay 25 ms apart however it wakes.
    const uint64_t wakes[] = {0, 3, 30, 31, 90, 91, 92, 114, 115, 116, 140, 400, 401};
    // The due time goes from one decision into the next as in the real loop. At 90 the frame is
    // long overdue and sets the next one to 115, so the wakes at 91, 92 and 114 must pass without
    // a frame and 115 runs.
    uint64_t due = 0;
    uint64_t lastRun = 0;
    bool ranBefore = false;
    for (uint64_t now : wakes) {
        const FrameDecision d = DecideFrame(now, due, true);
        if (d.run) {
            // `lastRun` starts at 0, which is also the time of the first frame, so a flag of its
            // own tells whether there is an earlier frame to measure from.
            if (ranBefore) {
                EXPECT_GE(now - lastRun, kTickMs) << "at " << now;
            }
            lastRun = now;
            ranBefore = true;
        }
        due = d.nextDue;
    }
    // The frame at 400 must be the last: the wake at 401 comes a millisecond later and has to be
    // turned down.
    EXPECT_EQ(lastRun, 400u);
}

TEST(SdlPacing, ALoopThatWakesLateStillRuns40FramesASecond) {
    // The loop sleeps a millisecond at a time and wakes a little after it asked to, by a
    // different amount each time; frames must neither drift to fewer than 40 a second nor
    // bunch up to make up for it.
    for (const uint64_t oversleep : {0u, 1u, 3u}) {
        uint64_t due = 0;
        uint64_t now = 0;
        int frames = 0;
        uint64_t lastRun = 0;
        // Starts far above any expected gap, so that the first real gap replaces it.
        uint64_t closest = 1000;
        for (int wake = 0; now < 10000; ++wake) {
            const FrameDecision d = DecideFrame(now, due, true);
            if (d.run) {
                if (frames > 0) closest = std::min(closest, now - lastRun);
                lastRun = now;
                ++frames;
            }
            due = d.nextDue;
            // Time is only counted, never slept. Every third wake comes late: with an oversleep of
            // 3 the steps are 4, 1 and 1 ms, so the due times are missed by varying amounts.
            now += 1 + (wake % 3 == 0 ? oversleep : 0);
        }
        // Ten seconds at 25 ms a frame are 400 frames, with one either way for the ends. A loop
        // that restarted its beat at each late frame would fall below that.
        EXPECT_GE(frames, 399) << "oversleeping " << oversleep << " ms";
        EXPECT_LE(frames, 401) << "oversleeping " << oversleep << " ms";
        // Gaps under 25 ms are allowed here, since keeping the beat shortens the gap after a late
        // frame: 27 followed by 50 is 23 ms. Less than half a tick would mean frames bunching up.
        EXPECT_GE(closest, kTickMs / 2) << "oversleeping " << oversleep << " ms";
    }
}

TEST(FrameStats, PercentilesRateAndCpuOfTheFramesSeen) {
    struct Case {
        const char* what;
        std::vector<double> intervals;  // ms between frame starts
        double cpuPerFrame;
        double fps, p50, p99, max;
        size_t stoppedBefore = SIZE_MAX;  // the frames stop before this interval
    };
    std::vector<double> paused(400, 25.0);
    // This gap comes with a call to Stopped() before it, so its 5000 ms must appear neither in the
    // rate nor in the maximum.
    paused[200] = 5000.0;
    std::vector<double> steady(400, 25.0);
    std::vector<double> oneStall = steady;
    oneStall[200] = 300.0;  // longer than the binned range: only the maximum knows it
    std::vector<double> twoInAHundredSlow;
    for (int i = 0; i < 100; ++i) twoInAHundredSlow.push_back(i < 98 ? 20.0 : 40.0);
    // The expected rate is the number of intervals over their total time. With one stall that is
    // 400 intervals in 399 * 25 + 300 = 10275 ms, about 38.9 a second. Two intervals of 900 ms lie
    // beyond the bins, so the percentiles stop at 500 while the maximum still says 900.
    const Case cases[] = {
        {"steady", steady, 3.0, 40.0, 25.0, 25.0, 25.0},
        {"one stall", oneStall, 2.0, 400 / (399 * 25.0 + 300) * 1000, 25.0, 25.0, 300.0},
        {"the slowest 2 % set p99", twoInAHundredSlow, 5.0, 100 / 2040.0 * 1000, 20.0, 40.0, 40.0},
        {"more than the binned range", {900.0, 900.0}, 1.0, 1000 / 900.0, 500.0, 500.0, 900.0},
        {"a pause is no interval", paused, 3.0, 40.0, 25.0, 25.0, 25.0, 200},
    };
    for (const Case& c : cases) {
        FrameStats stats;
        // Both clocks start away from zero, so a summary made from the readings themselves instead
        // of their differences would come out wrong.
        double wall = 1000;
        double cpu = 50;
        // The first frame only opens an interval. This is why the summary is expected to count one
        // frame more than there are intervals.
        stats.FrameStarted(wall, cpu);
        for (size_t i = 0; i < c.intervals.size(); ++i) {
            const double interval = c.intervals[i];
            // Called before the frame that ends the gap: the interval is dropped, but that frame
            // still counts and begins the next interval.
            if (i == c.stoppedBefore) stats.Stopped();
            wall += interval;
            cpu += c.cpuPerFrame;
            stats.FrameStarted(wall, cpu);
        }
        const FrameStatsSummary s = stats.Summary();
        constexpr double kBin = FrameStats::kBinMs;
        EXPECT_EQ(s.frames, c.intervals.size() + 1) << c.what;
        EXPECT_NEAR(s.fps, c.fps, 0.01) << c.what;
        // Percentiles come from bins and are right only to one bin's width. The maximum is kept
        // apart from the bins and has to match exactly, but for rounding.
        EXPECT_NEAR(s.p50Ms, c.p50, kBin) << c.what;
        EXPECT_NEAR(s.p99Ms, c.p99, kBin) << c.what;
        EXPECT_NEAR(s.maxMs, c.max, 1e-9) << c.what;
        EXPECT_NEAR(s.cpuMsPerFrame, c.cpuPerFrame, 1e-9) << c.what;
    }
    // Nothing seen, or one frame alone, has no intervals to tell of.
    FrameStats none;
    EXPECT_EQ(none.Summary().frames, 0u);
    // A single frame has no time span to divide by, so the rate must be 0 and not the result of
    // dividing by zero.
    none.FrameStarted(5, 5);
    EXPECT_EQ(none.Summary().frames, 1u);
    EXPECT_EQ(none.Summary().fps, 0.0);
}

// ---- Pads ----

TEST(SdlPads, StickAndDpadOnTheGamesScale) {
    struct Case {
        int16_t stick;
        bool towardsMin, towardsMax;
        uint32_t expected;
    };
    // The stick's signed range is moved up by 32768 to start at 0: -1 becomes 32767 and 1000
    // becomes 33768. One D-pad direction replaces the stick by an end of the range, whatever the
    // stick says.
    const Case cases[] = {
        {-32768, false, false, 0}, {32767, false, false, 65535}, {0, false, false, 32768},
        {-1, false, false, 32767}, {32767, true, false, 0},      {-32768, false, true, 65535},
        {1000, true, true, 33768},  // both at once cancel out: the stick rules
    };
    for (const Case& c : cases)
        EXPECT_EQ(AxisWithDpad(c.stick, c.towardsMin, c.towardsMax), c.expected)
            << c.stick << " " << c.towardsMin << c.towardsMax;
}

// Runs PadReader against SDL's virtual joysticks. The tests change a pad through the handle that
// Attach returns and look at the result through `reader`; `handles` holds what is still open, for
// TearDown to close.
class SdlPadsVirtual : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        reader = std::make_unique<PadReader>();
    }
    void TearDown() override {
        // Handles and reader go while SDL still runs. The virtual devices are then taken off from
        // the front, because the others move down an index each time one leaves.
        for (SDL_Joystick* j : handles) SDL_JoystickClose(j);
        reader.reset();
        while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
        SDL_Quit();
    }

    // A pad the controller code knows (buttons and axes in SDL's controller order) or an
    // unknown joystick with two axes, a hat and two buttons.
    SDL_Joystick* Attach(bool knownPad) {
        SDL_VirtualJoystickDesc desc;
        // Clears the fields not set below, among them the optional callbacks, which would
        // otherwise be stray pointers.
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        // The type decides which path of the reader is tested: SDL treats the first kind as a game
        // controller with a known layout, while the other has only raw axes, buttons and a hat.
        desc.type = knownPad ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = knownPad ? SDL_CONTROLLER_AXIS_MAX : 2;
        desc.nbuttons = knownPad ? SDL_CONTROLLER_BUTTON_MAX : 2;
        desc.nhats = knownPad ? 0 : 1;
        desc.name = knownPad ? "test pad" : "test stick";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* j = SDL_JoystickOpen(index);
        EXPECT_NE(j, nullptr) << SDL_GetError();
        handles.push_back(j);
        // Hands the arrival event to the reader before returning, so that a test can call Read
        // straight after Attach.
        Pump();
        return j;
    }

    void Detach(SDL_Joystick* j) {
        // The instance id has to be taken before the handle is closed. It stays with the device,
        // whereas its index changes as others come and go, so the loop below finds the device by
        // id.
        const SDL_JoystickID id = SDL_JoystickInstanceID(j);
        SDL_JoystickClose(j);
        std::erase(handles, j);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        Pump();
    }

    // Plays the part of the window's event loop: the reader learns of pads coming and going only
    // from the events passed to it here.
    void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) reader->HandleEvent(e);
    }

    std::unique_ptr<PadReader> reader;
    std::vector<SDL_Joystick*> handles;
};

TEST_F(SdlPadsVirtual, KnownPadPluggedInReadAndPulledOut) {
    TJoyInfo info;
    // Pads are numbered from 1, and asking for one that is not there returns false.
    EXPECT_FALSE(reader->Read(1, info));

    SDL_Joystick* pad = Attach(true);
    ASSERT_TRUE(SDL_IsGameController(0));
    ASSERT_TRUE(reader->Read(1, info));
    EXPECT_EQ(info.wXpos, 32768u);
    EXPECT_EQ(info.wYpos, 32768u);
    EXPECT_EQ(info.wButtons, 0u);
    EXPECT_FALSE(reader->Read(2, info));

    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    // No Pump() comes between moving the inputs and reading them: Read has to find the present
    // state without being told by an event.
    ASSERT_TRUE(reader->Read(1, info));
    EXPECT_EQ(info.wXpos, 65535u);
    EXPECT_EQ(info.wYpos, 0u);
    EXPECT_EQ(info.wButtons, kPadConfirm);

    // The D-pad overrides the stick; other face buttons are not the confirm button.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
    // The stick is still held to the right and up from before. The D-pad points the opposite way
    // on both axes, so the 0 and 65535 expected below can only come from the D-pad.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
    ASSERT_TRUE(reader->Read(1, info));
    EXPECT_EQ(info.wXpos, 0u);
    EXPECT_EQ(info.wYpos, 65535u);
    EXPECT_EQ(info.wButtons, 0u);

    Detach(pad);
    EXPECT_FALSE(reader->Read(1, info));
}

TEST_F(SdlPadsVirtual, EachButtonOfAKnownPadIsTheGamesOwnOrNone) {
    // By place: south confirms, west plays again, shoulders the speed, triggers the critters;
    // east and start belong to the window.
    struct Case {
        const char* what;
        int button;  // -1: a trigger instead
        int trigger;
        Sint16 value;
        uint32_t expected;
    };
    // The three numbers are the button, the trigger and the trigger's value. A trigger is an axis
    // and counts as a button only when pulled far enough: 32767 does, 8000 does not.
    const Case cases[] = {
        {"south", SDL_CONTROLLER_BUTTON_A, 0, 0, kPadConfirm},
        {"west", SDL_CONTROLLER_BUTTON_X, 0, 0, kPadRestart},
        {"east", SDL_CONTROLLER_BUTTON_B, 0, 0, 0},
        {"north", SDL_CONTROLLER_BUTTON_Y, 0, 0, 0},
        {"start", SDL_CONTROLLER_BUTTON_START, 0, 0, 0},
        {"left shoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0, 0, kPadSpeedDown},
        {"right shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0, 0, kPadSpeedUp},
        {"left trigger", -1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, kPadFewerCritters},
        {"right trigger", -1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, kPadMoreCritters},
        {"right trigger touched", -1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 8000, 0},
    };
    SDL_Joystick* pad = Attach(true);
    for (const Case& c : cases) {
        if (c.button >= 0)
            SDL_JoystickSetVirtualButton(pad, c.button, 1);
        else
            SDL_JoystickSetVirtualAxis(pad, c.trigger, c.value);
        TJoyInfo info;
        ASSERT_TRUE(reader->Read(1, info));
        EXPECT_EQ(info.wButtons, c.expected) << c.what;
        // Lets go of this case's input, as one pad serves the whole table and a button left down
        // would add its bit to the next case.
        if (c.button >= 0)
            SDL_JoystickSetVirtualButton(pad, c.button, 0);
        else
            SDL_JoystickSetVirtualAxis(pad, c.trigger, -32768);
    }
}

TEST_F(SdlPadsVirtual, AButtonHeldBackCountsAgainOnceLetGo) {
    SDL_Joystick* pad = Attach(true);
    SDL_Joystick* stick = Attach(false);
    TJoyInfo info;
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(stick, 1, 1);
    // Called with a button down on each pad. From here on those presses are hidden until the
    // button is let go, pad by pad and button by button.
    reader->HoldBack();
    ASSERT_TRUE(reader->Read(1, info));
    EXPECT_EQ(info.wButtons, 0u) << "the press that closed a page";
    ASSERT_TRUE(reader->Read(2, info));
    EXPECT_EQ(info.wButtons, 0u) << "every pad's, mapped or not";
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, 1);
    ASSERT_TRUE(reader->Read(1, info));
    EXPECT_EQ(info.wButtons, kPadRestart) << "a button pressed since counts";
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    // This read is needed although its buttons are not looked at: it is where the reader sees the
    // button up. Without it the button would be down at two reads in a row and would still count
    // as held back.
    ASSERT_TRUE(reader->Read(1, info));
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    ASSERT_TRUE(reader->Read(1, info));
    EXPECT_EQ(info.wButtons, kPadConfirm | kPadRestart) << "let go and pressed again";
    ASSERT_TRUE(reader->Read(2, info));
    EXPECT_EQ(info.wButtons, 0u) << "still held since";
}

TEST(SdlPads, AnUnknownJoysticksButtonsKeepTheirNumbersAndOnlyTheGamesOnes) {
    // A raw button keeps its bit position and unused bits are masked out: bit 1 confirms and bit 2
    // restarts, while bits 0, 3 and 8 give nothing even when set together.
    EXPECT_EQ(GameButtonsOfRaw(1u << 1), kPadConfirm);
    EXPECT_EQ(GameButtonsOfRaw(1u << 2), kPadRestart);
    EXPECT_EQ(GameButtonsOfRaw(0xFFFFFFFFu), kPadConfirm | kPadRestart | kPadSpeedDown |
                                                 kPadSpeedUp | kPadFewerCritters |
                                                 kPadMoreCritters);
    EXPECT_EQ(GameButtonsOfRaw((1u << 0) | (1u << 3) | (1u << 8)), 0u);
}

TEST_F(SdlPadsVirtual, UnknownJoystickIsReadRawAndPadsMoveUpWhenTheFirstLeaves) {
    EXPECT_EQ(reader->Connected(), 0);
    SDL_Joystick* first = Attach(true);
    SDL_Joystick* stick = Attach(false);
    EXPECT_EQ(reader->Connected(), 2) << "what the notes about pads count";
    TJoyInfo info;
    // Numbers follow the order of arrival, so the joystick attached second is read as pad 2.
    ASSERT_TRUE(reader->Read(2, info));
    EXPECT_EQ(info.wXpos, 32768u);

    SDL_JoystickSetVirtualAxis(stick, 0, -32768);
    SDL_JoystickSetVirtualAxis(stick, 1, 32767);
    SDL_JoystickSetVirtualButton(stick, 1, 1);
    ASSERT_TRUE(reader->Read(2, info));
    EXPECT_EQ(info.wXpos, 0u);
    EXPECT_EQ(info.wYpos, 65535u);
    EXPECT_EQ(info.wButtons, kPadConfirm);

    SDL_JoystickSetVirtualButton(stick, 1, 0);
    SDL_JoystickSetVirtualButton(stick, 0, 1);
    // Only the first axis is centred again; the second stays at its maximum. The hat at right and
    // up must therefore move a resting axis to 65535 and overrule a deflected one to 0.
    SDL_JoystickSetVirtualAxis(stick, 0, 0);
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_RIGHTUP);
    ASSERT_TRUE(reader->Read(2, info));
    EXPECT_EQ(info.wXpos, 65535u);
    EXPECT_EQ(info.wYpos, 0u);
    EXPECT_EQ(info.wButtons, 0u) << "button index 0 is not the confirm button";

    // With the first pad gone the joystick moves up from 2 to 1 and keeps its state: the hat is
    // still held, so its 65535 is read under the new number.
    Detach(first);
    EXPECT_EQ(reader->Connected(), 1);
    ASSERT_TRUE(reader->Read(1, info));
    EXPECT_EQ(info.wXpos, 65535u) << "the raw joystick is now pad 1";
    EXPECT_FALSE(reader->Read(2, info));
}

// ---- Routing mouse and keys to the form ----

SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e;
    // The `state` field stays 0 even for a press, so `type` alone tells a press from a release.
    SDL_zero(e);
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Motion(int x, int y) {
    SDL_Event e;
    // The held-button mask stays 0. A drag can therefore be recognised only by the press the
    // router has seen before, not from the motion event.
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event KeyDown(SDL_Keycode key, Uint16 mod) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

// A full click: the commands of the press and of the release together.
std::vector<InputCommand> Click(InputRouter& router, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    // Some commands come with the press and others with the release, so both are gathered. The
    // order is kept, which matters when the lists are compared.
    std::vector<InputCommand> out = router.Route(MouseButton(SDL_MOUSEBUTTONDOWN, button, x, y));
    for (const InputCommand& c : router.Route(MouseButton(SDL_MOUSEBUTTONUP, button, x, y)))
        out.push_back(c);
    return out;
}

InputCommand SurfacePress(int button, int x, int y) {
    // The position is relative to the surface, which begins 40 pixels below the window's top: a
    // press at (100, 100) in the window is (100, 60) here.
    return {Kind::SurfacePress, "", button, x, y};
}
InputCommand ClickOn(const char* name) {
    // A click on a control is told by the control's name; its position is left at 0.
    return {Kind::Click, name, kMouseLeft, 0, 0};
}

TEST(SdlInput, LeftClicksReachTheControlOnTop) {
    struct Case {
        const char* what;
        std::function<void(TForm1&)> setup;
        int x, y;
        std::vector<InputCommand> expected;
    };
    auto none = [](TForm1&) {};
    // The surface spans x from 0 to 648 and starts at y 40, so the window's (648, 480) is its
    // (648, 440) and x = 649 already misses. A control lying over the surface takes the press even
    // when it yields no command, but a hidden one lets it through.
    const Case cases[] = {
        {"surface", none, 100, 100, {SurfacePress(kMouseLeft, 100, 60)}},
        {"surface, first pixel", none, 0, 40, {SurfacePress(kMouseLeft, 0, 0)}},
        {"surface, last pixel", none, 648, 480, {SurfacePress(kMouseLeft, 648, 440)}},
        {"right of the surface", none, 649, 100, {}},
        {"header label above the surface", none, 100, 39, {}},
        {"track bar covers the surface", none, 300, 420, {}},
        {"caption of a track bar covers it", none, 40, 450, {}},
        {"hidden track bar uncovers it",
         [](TForm1& f) { f.game.Hand1.visible = false; },
         300,
         420,
         {SurfacePress(kMouseLeft, 300, 380)}},
        {"back-to-title button", none, 30, 500, {ClickOn("SpeedButton1")}},
        {"disabled button", [](TForm1& f) { f.game.SpeedButton1.enabled = false; }, 30, 500, {}},
        {"hidden button", [](TForm1& f) { f.game.joybutton1.visible = false; }, 190, 615, {}},
        {"player 2 device button", none, 60, 615, {ClickOn("joyButton2")}},
        {"player 1 device button", none, 190, 615, {ClickOn("joybutton1")}},
    };
    for (const Case& c : cases) {
        // Each case gets a new form and router, because `setup` hides or disables controls and a
        // press leaves state behind in the router.
        TestForm t;
        c.setup(t.form);
        InputRouter router(t.form);
        EXPECT_EQ(Click(router, c.x, c.y), c.expected) << c.what;
        EXPECT_FALSE(router.Popup().IsOpen()) << c.what;
    }
}

TEST(SdlInput, FlatButtonActsOnlyWhenLetGoOverItself) {
    TestForm t;
    InputRouter router(t.form);
    // The press itself yields nothing, since a flat button acts on the release. Letting go at
    // another place must drop the press without a command.
    EXPECT_TRUE(router.Route(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 500)).empty());
    EXPECT_TRUE(router.Route(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 600)).empty());
    // A press elsewhere let go over the button is no click either.
    router.Route(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 700, 600));
    EXPECT_TRUE(router.Route(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 500)).empty());
}

TEST(SdlInput, TrackBarFollowsClickAndDragWithinItsRange) {
    TestForm t;
    Control& bar = t.form.game.Hand1;
    InputRouter router(t.form);
    // The ends come from the same geometry function that maps values to pixels, so the test does
    // not depend on how wide the thumb or its margins are.
    const int leftEnd = TrackBarValueX(bar, bar.min);
    const int rightEnd = TrackBarValueX(bar, bar.max);

    router.Route(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, leftEnd, 420));
    EXPECT_EQ(bar.position, bar.min);
    router.Route(Motion(rightEnd, 420));
    EXPECT_EQ(bar.position, bar.max);
    // Once a drag has begun, the pointer may leave the bar: y = 600 is well below it, yet the drag
    // goes on and the value stops at the end of the range.
    router.Route(Motion(rightEnd + 300, 600));  // far outside: clamped
    EXPECT_EQ(bar.position, bar.max);
    router.Route(Motion(leftEnd - 300, 0));
    EXPECT_EQ(bar.position, bar.min);
    // Ends the drag. The position is at its minimum by then, so a later motion that still dragged
    // would show as a jump to the maximum.
    router.Route(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, leftEnd, 420));
    router.Route(Motion(rightEnd, 420));
    EXPECT_EQ(bar.position, bar.min) << "moves after letting go do not drag";
    EXPECT_EQ(t.form.game.hand2.position, 3) << "the other bar is untouched";
}

TEST(SdlInput, RightPressOpensTheMenuAndStillReachesTheSurface) {
    TestForm t;
    InputRouter router(t.form);
    // One right press has two effects: the surface gets its command and the menu opens. The next
    // two cases take them apart, with a right press off the surface and a middle press on it.
    EXPECT_EQ(Click(router, 100, 100, SDL_BUTTON_RIGHT),
              std::vector<InputCommand>{SurfacePress(kMouseRight, 100, 60)});
    EXPECT_TRUE(router.Popup().IsOpen());

    TestForm t2;
    InputRouter elsewhere(t2.form);
    EXPECT_TRUE(Click(elsewhere, 750, 600, SDL_BUTTON_RIGHT).empty());
    EXPECT_TRUE(elsewhere.Popup().IsOpen()) << "the menu opens anywhere in the window";

    TestForm t3;
    InputRouter middle(t3.form);
    EXPECT_EQ(Click(middle, 10, 50, SDL_BUTTON_MIDDLE),
              std::vector<InputCommand>{SurfacePress(kMouseMiddle, 10, 10)});
    EXPECT_FALSE(middle.Popup().IsOpen());
}

TEST(SdlInput, OpenMenuTakesTheNextPress) {
    struct Case {
        const char* what;
        bool enabled;
        Uint8 button;
        bool onItem;
        std::vector<InputCommand> expected;
    };
    // While the menu is open, the next press belongs to it. Only a left press on the enabled item
    // gives a command; the others are used up by closing the menu, even at (600, 400), where the
    // surface would otherwise report a press.
    const Case cases[] = {
        {"left on the enabled item", true, SDL_BUTTON_LEFT, true, {ClickOn("N2")}},
        {"left on the disabled item", false, SDL_BUTTON_LEFT, true, {}},
        {"right on the item", true, SDL_BUTTON_RIGHT, true, {}},
        {"left outside, over the surface", true, SDL_BUTTON_LEFT, false, {}},
    };
    for (const Case& c : cases) {
        TestForm t;
        t.form.game.N2.enabled = c.enabled;
        InputRouter router(t.form);
        // Opening the menu here also yields a surface press. That result is dropped, so that only
        // the click after it is compared.
        Click(router, 300, 200, SDL_BUTTON_RIGHT);
        ASSERT_TRUE(router.Popup().IsOpen()) << c.what;
        const SDL_Rect item = router.Popup().ItemRow();
        const int x = c.onItem ? item.x + 5 : 600;
        const int y = c.onItem ? item.y + item.h / 2 : 400;
        EXPECT_EQ(Click(router, x, y, c.button), c.expected) << c.what;
        EXPECT_FALSE(router.Popup().IsOpen()) << c.what;
    }
}

TEST(SdlInput, EscapeClosesTheMenuAndCtrlZIsTheShortcut) {
    TestForm t;
    InputRouter router(t.form);
    Click(router, 300, 200, SDL_BUTTON_RIGHT);
    EXPECT_TRUE(router.Route(KeyDown(SDLK_ESCAPE, KMOD_NONE)).empty());
    EXPECT_FALSE(router.Popup().IsOpen());

    // Commands are compared whole, so the fields with no meaning for a key press must also hold
    // these fixed values.
    const InputCommand ctrlZ{Kind::CtrlZ, "", kMouseLeft, 0, 0};
    EXPECT_EQ(router.Route(KeyDown(SDLK_z, KMOD_LCTRL)), std::vector<InputCommand>{ctrlZ});
    EXPECT_EQ(router.Route(KeyDown(SDLK_z, KMOD_RCTRL)), std::vector<InputCommand>{ctrlZ});
    EXPECT_TRUE(router.Route(KeyDown(SDLK_z, KMOD_NONE)).empty());
    EXPECT_TRUE(router.Route(KeyDown(SDLK_x, KMOD_LCTRL)).empty());
    // Any further modifier beside Ctrl makes it another chord, which must not set off the
    // shortcut.
    for (Uint16 extra : {KMOD_LSHIFT, KMOD_RALT, KMOD_LGUI})
        EXPECT_TRUE(router.Route(KeyDown(SDLK_z, KMOD_LCTRL | extra)).empty()) << extra;
    EXPECT_EQ(router.Route(KeyDown(SDLK_z, KMOD_LCTRL | KMOD_NUM)),
              std::vector<InputCommand>{ctrlZ})
        << "Num Lock is no modifier of the chord";
}

TEST(SdlInput, HandPointerOnlyOverTheUncoveredSurface) {
    TestForm t;
    InputRouter router(t.form);
    EXPECT_TRUE(router.OverSurface(100, 100));
    EXPECT_FALSE(router.OverSurface(300, 420));  // Hand1
    EXPECT_FALSE(router.OverSurface(700, 100));
    // Visibility is looked up at each question, so hiding the bar counts at once for a router that
    // already exists.
    t.form.game.Hand1.visible = false;
    EXPECT_TRUE(router.OverSurface(300, 420));
}

// ---- Context menu ----

TEST(SdlPopup, StaysInsideTheClientAreaAndHitTestsItsRows) {
    PopupMenu menu;
    EXPECT_EQ(menu.HitTest(10, 10), PopupMenu::Hit::Outside) << "closed";

    struct Case {
        int x, y;
        int boxX, boxY;
    };
    // The client area is 845 by 637. A menu that would stick out is moved back until its edge
    // meets the area's edge, each axis by itself: at (844, 10) only x changes.
    const Case places[] = {
        {100, 100, 100, 100},
        {844, 636, 845 - PopupMenu::kWidth, 637 - PopupMenu::kHeight},
        {844, 10, 845 - PopupMenu::kWidth, 10},
    };
    for (const Case& p : places) {
        menu.Open(p.x, p.y, 845, 637);
        const SDL_Rect box = menu.Box();
        EXPECT_EQ(box.x, p.boxX);
        EXPECT_EQ(box.y, p.boxY);
        const SDL_Rect item = menu.ItemRow();
        const SDL_Rect sep = menu.SeparatorRow();
        EXPECT_EQ(menu.HitTest(item.x, item.y), PopupMenu::Hit::Item);
        // A row's last pixel is at x + w - 1 and y + h - 1. Testing both corners of each row
        // catches an edge that is off by one.
        EXPECT_EQ(menu.HitTest(item.x + item.w - 1, item.y + item.h - 1), PopupMenu::Hit::Item);
        const SDL_Rect help = menu.HelpRow();
        EXPECT_EQ(menu.HitTest(help.x, help.y), PopupMenu::Hit::HelpItem);
        EXPECT_EQ(menu.HitTest(help.x + help.w - 1, help.y + help.h - 1), PopupMenu::Hit::HelpItem);
        const SDL_Rect settings = menu.SettingsRow();
        EXPECT_EQ(menu.HitTest(settings.x, settings.y), PopupMenu::Hit::SettingsItem);
        EXPECT_EQ(menu.HitTest(settings.x + settings.w - 1, settings.y + settings.h - 1),
                  PopupMenu::Hit::SettingsItem);
        EXPECT_LE(settings.y + settings.h, box.y + box.h) << "inside the menu";
        const SDL_Rect replays = menu.ReplaysRow();
        EXPECT_EQ(menu.HitTest(replays.x, replays.y), PopupMenu::Hit::ReplaysItem);
        EXPECT_EQ(menu.HitTest(replays.x + replays.w - 1, replays.y + replays.h - 1),
                  PopupMenu::Hit::ReplaysItem);
        EXPECT_EQ(menu.HitTest(sep.x + sep.w / 2, sep.y + sep.h / 2), PopupMenu::Hit::Separator);
        // The box's corner belongs to no row but is still part of the menu. One pixel past the box
        // on any side is outside.
        EXPECT_EQ(menu.HitTest(box.x, box.y), PopupMenu::Hit::Frame);
        EXPECT_EQ(menu.HitTest(box.x + box.w, item.y), PopupMenu::Hit::Outside);
        EXPECT_EQ(menu.HitTest(help.x, box.y + box.h), PopupMenu::Hit::Outside);
        EXPECT_EQ(menu.HitTest(box.x - 1, item.y), PopupMenu::Hit::Outside);
    }
    menu.Close();
    // The rows can still be asked for after closing, but a point inside one must no longer hit it.
    EXPECT_EQ(menu.HitTest(menu.ItemRow().x, menu.ItemRow().y), PopupMenu::Hit::Outside);
}

TEST(SdlPopup, DrawsCheckAndGreyText) {
    // The drawn item must tell checked from unchecked and enabled from greyed.
    TestForm t;
    PopupMenu menu;
    // Opened at the origin, so that the menu falls within the small surface drawn on below.
    menu.Open(0, 0, 845, 637);
    TTF_Font* font = ControlFont(12, false, false);
    auto draw = [&](bool checked, bool enabled) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 60, 32, SDL_PIXELFORMAT_XRGB8888);
        t.form.game.N2.checked = checked;
        t.form.game.N2.enabled = enabled;
        menu.Draw(s, t.form.game.N1, t.form.game.N2, font);
        // The pixels are copied before the surface is freed. At four bytes a pixel the rows have
        // no padding, so w * h values in one run are the whole picture.
        std::vector<Uint32> px(static_cast<Uint32*>(s->pixels),
                               static_cast<Uint32*>(s->pixels) + s->w * s->h);
        SDL_FreeSurface(s);
        return px;
    };
    const auto plain = draw(false, true);
    EXPECT_NE(draw(true, true), plain);
    ASSERT_NE(font, nullptr) << "the control font must be installed";
    EXPECT_NE(draw(false, false), plain);
}

// ---- Sound ----

// A tune file of the test's own: a fixed name in the shared temporary folder would meet the
// other test writing it at the same time, or another user's leftover that cannot be written.
class TinyMidi {
  public:
    TinyMidi() {
        // One note of a quarter second, format 0.
        const unsigned char bytes[] = {'M', 'T', 'h', 'd',  0,   0,   0, 6,    0,    0,  0, 1,
                                       0,   96,  'M', 'T',  'r', 'k', 0, 0,    0,    12, 0, 0x90,
                                       60,  100, 48,  0x80, 60,  0,   0, 0xFF, 0x2F, 0};
        // The 4 is the length of ".mid": mkstemps fills in the X's before that ending, writes the
        // name back into `path_` and creates the file in one step, so no two tests can get the
        // same name.
        const int fd = mkstemps(path_.data(), 4);
        if (fd < 0) throw std::runtime_error("cannot make " + path_);
        const bool written = write(fd, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes);
        close(fd);
        if (!written) throw std::runtime_error("cannot write " + path_);
    }
    ~TinyMidi() {
        // The form with an error code does not throw, as a destructor must not, and a file already
        // gone is no trouble.
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    // A copy would remove the same file a second time, and the first of the two to go would take
    // it from the other.
    TinyMidi(const TinyMidi&) = delete;
    TinyMidi& operator=(const TinyMidi&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_ =
        (std::filesystem::temp_directory_path() / "pekorin_sdl_test_XXXXXX.mid").string();
};

// Tests never need a real sound card; the environment's choice still wins.
void StartSdlWithoutSoundCard() {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // Starts no subsystem. The sound device is opened by SdlAudio itself, which the tests confirm
    // with HasDevice().
    ASSERT_EQ(SDL_Init(0), 0);
}

TEST(SdlAudioTest, MissingFilesStaySilentAndNeverFail) {
    StartSdlWithoutSoundCard();
    {
        // The inner block ends the object's life before SDL_Quit, since its mixer needs SDL to be
        // still running when it closes.
        SdlAudio audio("/nonexistent/");
        audio.PlayWave("死亡1");
        audio.PlayWave("no such sound");
        EXPECT_FALSE(audio.MusicOpen("/nonexistent/bgm/menu.mid"));
        // Playing and rewinding after a failed open must do nothing rather than fail, because the
        // game calls them without a tune too.
        audio.MusicPlay();
        audio.MusicRewind();
    }
    {
        // Without a soundfont the tune plays unheard, as it does headless; only a missing
        // file cannot be played.
        SdlAudio noFont("/nonexistent/", "/nonexistent/font.sf2");
        // The temporary file lives until the end of this statement. It is there while MusicOpen
        // looks for it, which is all that the answer depends on, and gone when playing is asked
        // for.
        EXPECT_TRUE(noFont.MusicOpen(TinyMidi().path()));
        noFont.MusicPlay();
        noFont.MusicRewind();
        EXPECT_FALSE(Mix_PlayingMusic());
        EXPECT_FALSE(noFont.MusicOpen("/nonexistent/x.mid"));
    }
    SDL_Quit();
}

TEST(SdlAudioTest, AnEffectStartedAgainStartsOverOnItsOwnChannel) {
    StartSdlWithoutSoundCard();
    struct Case {
        std::vector<std::string_view> played;
        int channelsUsed;  // a channel keeps the effect it last played
    } cases[] = {
        {{"復活1", "復活1"}, 1},
        {{"死亡1", "死亡2"}, 2},
        {{"死亡1", "復活1", "死亡1", "死亡2", "復活1", "死亡2"}, 3},
    };
    for (const Case& c : cases) {
        // A new object for each case, so that channels used by the case before are not counted
        // again.
        SdlAudio audio(PEKORIN_ASSET_DIR);
        ASSERT_TRUE(audio.HasDevice());
        for (std::string_view name : c.played) audio.PlayWave(name);
        int used = 0;
        // Passing -1 asks for the number of channels without changing it. In the third case six
        // starts of three different effects must leave chunks on three channels.
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
            if (Mix_GetChunk(channel)) ++used;
        EXPECT_EQ(used, c.channelsUsed) << c.played.size() << " effects started";
    }
    SDL_Quit();
}

TEST(SdlAudioTest, VolumesAreSharesOfTheMixThatCannotClipAndMuteSilencesBoth) {
    StartSdlWithoutSoundCard();
    struct Case {
        int music, effects;
        bool muted;
        int musicMixer, effectMixer;  // of SDL_mixer's 128
    } cases[] = {
        {100, 100, false, 30, 30},  // the loudest is the headroom's 30, never more
        {0, 100, false, 0, 30},    {50, 70, false, 15, 21},
        {10, 0, false, 3, 0},      {150, -5, false, 30, 0},  // kept within 0 to 100 %
        {100, 100, true, 0, 0},
    };
    for (const Case& c : cases) {
        SdlAudio audio(PEKORIN_ASSET_DIR);
        ASSERT_TRUE(audio.HasDevice());
        // Percentages are taken of the loudest mixer value, 30: 70 % is 21 and 10 % is 3. Values
        // out of range are brought to the nearest end first, so 150 gives 30 and -5 gives 0.
        audio.SetVolumes(c.music, c.effects);
        audio.SetMuted(c.muted);
        // A volume of -1 only asks for the present one. With -1 as the channel too, the mixer
        // returns the average over all channels.
        EXPECT_EQ(Mix_VolumeMusic(-1), c.musicMixer) << c.music << " %";
        EXPECT_EQ(Mix_Volume(-1, -1), c.effectMixer) << c.effects << " %";
        // Unmuted, the volumes chosen come back.
        audio.SetMuted(false);
        if (c.muted) {
            EXPECT_EQ(Mix_VolumeMusic(-1), 30);
        }
    }
    SDL_Quit();
}

TEST(SdlAudioTest, APauseHoldsTheTuneAndTheEffectsWhereTheyAre) {
    if (!std::filesystem::exists(kSoundFontPath)) GTEST_SKIP() << "no soundfont";
    StartSdlWithoutSoundCard();
    {
        SdlAudio audio(PEKORIN_ASSET_DIR);
        ASSERT_TRUE(audio.HasDevice());
        const TinyMidi tune;
        ASSERT_TRUE(audio.MusicOpen(tune.path()));
        audio.MusicPlay();
        audio.PlayWave("死亡1");
        audio.SetPaused(true);
        EXPECT_TRUE(Mix_PausedMusic());
        // Mix_Paused(-1) counts the paused channels, so one is enough here and none may remain
        // after the pause ends.
        EXPECT_GT(Mix_Paused(-1), 0) << "the effect that sounds holds";
        audio.SetPaused(false);
        EXPECT_FALSE(Mix_PausedMusic());
        EXPECT_EQ(Mix_Paused(-1), 0);
    }
    SDL_Quit();
}

// A tune is loaded beside the game: it plays once it is there, within a generous while.
bool Eventually(const std::function<bool()>& happened) {
    // A thousand tries 10 ms apart wait about ten seconds at most. The loop leaves as soon as the
    // answer is yes, so only a failure takes that long.
    for (int tries = 0; tries < 1000; ++tries) {
        if (happened()) return true;
        SDL_Delay(10);
    }
    // One last look, for what happened during the final delay.
    return happened();
}

TEST(SdlAudioTest, TuneOpensPlaysAndRewinds) {
    if (!std::filesystem::exists(kSoundFontPath)) GTEST_SKIP() << "no soundfont";
    StartSdlWithoutSoundCard();
    {
        SdlAudio audio("/nonexistent/");
        ASSERT_TRUE(audio.HasDevice());
        const TinyMidi tune;
        ASSERT_TRUE(audio.MusicOpen(tune.path()));
        audio.MusicPlay();
        EXPECT_TRUE(Eventually(Mix_PlayingMusic));
        for (int rewind = 0; rewind < 3; ++rewind) {
            audio.MusicRewind();
            EXPECT_TRUE(Eventually(Mix_PlayingMusic))
                << "rewind " << rewind << ": a rewound tune plays on from its start";
        }
        // Opened again and again before any copy is loaded: the last one plays.
        for (int open = 0; open < 4; ++open) ASSERT_TRUE(audio.MusicOpen(tune.path()));
        audio.MusicPlay();
        EXPECT_TRUE(Eventually(Mix_PlayingMusic));
        EXPECT_FALSE(audio.MusicOpen("/nonexistent/x.mid"));
        EXPECT_FALSE(Mix_PlayingMusic()) << "opening another tune stops the old one";
        audio.MusicPlay();
        // The tune loads in the background, so nothing playing right after the call would prove
        // little. The wait gives a tune started by mistake the time to be heard.
        SDL_Delay(200);
        EXPECT_FALSE(Mix_PlayingMusic()) << "a missing tune plays nothing";
    }
    SDL_Quit();
}

// Muted or paused, the tune is held, so that its synthesizer rests; it plays on only when
// neither holds it, also when it was loaded or rewound while held.
TEST(SdlAudioTest, MuteAndPauseHoldTheTuneUntilBothLetGo) {
    if (!std::filesystem::exists(kSoundFontPath)) GTEST_SKIP() << "no soundfont";
    StartSdlWithoutSoundCard();
    {
        SdlAudio audio("/nonexistent/");
        ASSERT_TRUE(audio.HasDevice());
        const TinyMidi tune;
        audio.SetMuted(true);
        ASSERT_TRUE(audio.MusicOpen(tune.path()));
        audio.MusicPlay();
        // Leaves the tune time to load while muted. Without the wait, the check that nothing plays
        // could pass merely because nothing was loaded yet.
        SDL_Delay(300);
        audio.MusicRewind();
        EXPECT_TRUE(Mix_PausedMusic()) << "muted from the start";
        EXPECT_FALSE(Mix_PlayingMusic()) << "muted from the start, not even synthesized";
        // The pause is set before the mute is lifted, so the two holds overlap. Lifting the first
        // of them must not set the tune going.
        audio.SetPaused(true);
        audio.SetMuted(false);
        EXPECT_TRUE(Mix_PausedMusic()) << "still paused";
        audio.SetPaused(false);
        EXPECT_FALSE(Mix_PausedMusic());
        EXPECT_TRUE(Eventually(Mix_PlayingMusic)) << "plays once let go";
        audio.SetMuted(true);
        EXPECT_TRUE(Mix_PausedMusic()) << "muted while it plays";
        // Rewinding starts the tune over, which must not undo the hold; the restart may be heard
        // only once the mute is lifted.
        audio.MusicRewind();
        audio.SetMuted(false);
        EXPECT_FALSE(Mix_PausedMusic());
        EXPECT_TRUE(Eventually(Mix_PlayingMusic)) << "rewound while muted, plays once let go";
    }
    SDL_Quit();
}

// ---- Rendered tunes, as the browser build plays them ----

TEST(SdlAudioTest, ARenderedTuneIsTheMidiFilesNameAsOgg) {
    struct Case {
        const char* midi;
        const char* folder;
        const char* played;
    };
    // Only the ending of the file name is replaced: in "/a.b/bgm/tune" the dot belongs to a
    // folder, so ".ogg" is added instead. A given folder takes the place of the whole path before
    // the name.
    const Case cases[] = {
        {"/data/bgm/menu.mid", "", "/data/bgm/menu.ogg"},
        {"/data/bgm/menu.mid", "/tunes/", "/tunes/menu.ogg"},
        {"menu.mid", "", "menu.ogg"},
        {"/a.b/bgm/tune", "", "/a.b/bgm/tune.ogg"},
        {"C:\\game\\bgm\\vs.mid", "", "C:\\game\\bgm\\vs.ogg"},
    };
    for (const Case& c : cases) EXPECT_EQ(RenderedTunePath(c.midi, c.folder), c.played) << c.midi;
}

// A folder with one rendered tune, "tone.ogg", encoded by oggenc from a quarter second of
// a tone; empty when there is no oggenc.
class RenderedTone {
  public:
    RenderedTone() {
        const std::string wav = folder_ + "tone.wav";
        // 16-bit stereo at 44.1 kHz, a square wave of 441 Hz.
        std::vector<int16_t> samples(44100 / 4 * 2);
        // Left and right samples alternate, so i / 2 is the number of the frame and both channels
        // get the same value. A hundred frames make one period, and 44100 / 100 is 441 Hz.
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 2) % 100 < 50 ? 8000 : -8000;
        const uint32_t bytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
        FILE* f = std::fopen(wav.c_str(), "wb");
        if (!f) return;
        const auto u32 = [f](uint32_t v) { std::fwrite(&v, 4, 1, f); };
        const auto u16 = [f](uint16_t v) { std::fwrite(&v, 2, 1, f); };
        std::fputs("RIFF", f);
        // The size in a RIFF header leaves out its own first eight bytes: the header is 44 bytes
        // long, which gives 36 plus the samples.
        u32(36 + bytes);
        std::fputs("WAVEfmt ", f);
        u32(16);
        u16(1);
        u16(2);
        u32(44100);
        // Bytes per second: 44100 frames of two channels with two bytes each.
        u32(44100 * 4);
        u16(4);
        u16(16);
        std::fputs("data", f);
        u32(bytes);
        std::fwrite(samples.data(), 1, bytes, f);
        std::fclose(f);
        const std::string encode =
            "oggenc -Q -o '" + folder_ + "tone.ogg' '" + wav + "' 2>/dev/null";
        // An empty folder name is the sign for the test to skip. `made_` keeps the path, so the
        // folder is still removed at the end.
        if (std::system(encode.c_str()) != 0) folder_.clear();
    }
    ~RenderedTone() {
        std::error_code ec;
        if (!made_.empty()) std::filesystem::remove_all(made_, ec);
    }
    RenderedTone(const RenderedTone&) = delete;
    RenderedTone& operator=(const RenderedTone&) = delete;
    const std::string& folder() const { return folder_; }

  private:
    // Must stay declared before `folder_`: members are set up in the order of their declaration,
    // and `folder_` copies this one.
    std::string made_ = [] {
        std::string dir =
            (std::filesystem::temp_directory_path() / "pekorin_tunes_XXXXXX").string();
        return mkdtemp(dir.data()) ? dir + "/" : std::string();
    }();
    std::string folder_ = made_;
};

TEST(SdlAudioTest, RenderedTunesPlayWithoutASoundfontAsLoudAsSynthesizedOnes) {
    const RenderedTone rendered;
    if (rendered.folder().empty()) GTEST_SKIP() << "no oggenc";
    StartSdlWithoutSoundCard();
    {
        // The soundfont named here does not exist, so whatever plays must come from the rendered
        // folder given as the third argument.
        SdlAudio audio("/nonexistent/", "/nonexistent/font.sf2", rendered.folder());
        ASSERT_TRUE(audio.HasDevice());
        // The game asks for the MIDI file; the OGG of its name plays.
        EXPECT_TRUE(audio.MusicOpen("/nonexistent/bgm/tone.mid"));
        audio.MusicPlay();
        EXPECT_TRUE(Eventually(Mix_PlayingMusic));
        audio.MusicRewind();
        EXPECT_TRUE(Eventually(Mix_PlayingMusic)) << "a rewound tune plays on from its start";
        // Rendered at half the gain the mixer gives the synthesizer: twice the volume.
        EXPECT_EQ(Mix_VolumeMusic(-1), 2 * 30);
        audio.SetVolumes(50, 100);
        // Half of the loudest value 30 is 15, doubled for a rendered tune. The doubling must
        // follow each change of volume, not just the first setting.
        EXPECT_EQ(Mix_VolumeMusic(-1), 2 * 15);
        audio.SetMuted(true);
        EXPECT_EQ(Mix_VolumeMusic(-1), 0);
        EXPECT_TRUE(Mix_PausedMusic());
        audio.SetMuted(false);
        // A tune with no rendered copy is missing, even with its MIDI file there.
        const TinyMidi midi;
        EXPECT_FALSE(audio.MusicOpen(midi.path()));
        EXPECT_FALSE(Mix_PlayingMusic());
    }
    {
        // The same folder unasked for: the MIDI file it names is missing.
        SdlAudio synthesized("/nonexistent/");
        // The folder holds the tone as WAV and OGG but not as MIDI. Without the third argument the
        // name is taken as it stands, so opening fails.
        EXPECT_FALSE(synthesized.MusicOpen(rendered.folder() + "tone.mid"));
    }
    SDL_Quit();
}

// ---- Stop signals while a message box waits ----

bool ThreadHoldsOffStops() {
    sigset_t mask;
    // With no new set given, the call changes nothing and only reports the calling thread's mask.
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    return sigismember(&mask, SIGINT) == 1 && sigismember(&mask, SIGTERM) == 1;
}

TEST(SdlStop, AStopWhileTheBoxWaitsEndsAtOnceOtherwiseNothingHappens) {
    struct Case {
        const char* what;
        int stopsBefore;        // already counted when the box opens
        bool stopWhileWaiting;  // another one while it is up
        bool endsAtOnce;
    };
    const Case cases[] = {
        {"no stop", 0, false, false},
        {"a stop while the box waits", 0, true, true},
        {"the stop that is being handled already does not count again", 1, false, false},
        {"a further stop while the box waits", 1, true, true},
    };
    for (const Case& c : cases) {
        // The counter may already stand at 1 when the box opens. What ends the box is a rise above
        // the value at opening, not a value other than 0.
        std::atomic<int> stops{c.stopsBefore};
        std::promise<void> answered;  // the user's answer, or the end
        std::future<void> answer = answered.get_future();
        bool ended = false;
        bool heldOffInside = false;
        bool endedWhileWaiting = false;
        RunModal(
            [&] {
                // Asked from inside the wait, since the mask belongs to the thread and is put back
                // once RunModal returns.
                heldOffInside = ThreadHoldsOffStops();
                if (c.stopWhileWaiting) stops.fetch_add(1);
                // Without the end the user answers; a generous bound keeps a fault from
                // hanging the suite.
                if (!c.stopWhileWaiting) answered.set_value();
                // This blocks the thread that runs the box, so the end has to be called from
                // another one. In the cases without a stop the answer is already there and the
                // wait returns at once.
                answer.wait_for(std::chrono::seconds(20));
                endedWhileWaiting = ended;
            },
            [&] { return stops.load(); },
            [&] {
                // Set before the promise is fulfilled: that hands the value over to the waiting
                // thread, which reads `ended` as soon as its wait is over.
                ended = true;
                answered.set_value();
            });
        EXPECT_EQ(endedWhileWaiting, c.endsAtOnce) << c.what;
        EXPECT_EQ(ended, c.endsAtOnce) << c.what;
        EXPECT_TRUE(heldOffInside) << c.what;
        EXPECT_FALSE(ThreadHoldsOffStops()) << c.what << ": signals come through again after";
        // RunModal has returned, so nobody may be watching the counter any longer. A watcher left
        // running would call the end for a box that is gone and touch locals of this loop.
        stops.fetch_add(1);  // a stop after the box has gone changes nothing
        EXPECT_EQ(ended, c.endsAtOnce) << c.what;
    }
}

TEST(SdlStop, ABoxForkedWhileWaitingGoesWithTheGame) {
    // Three processes: a reaper that adopts orphans, the game, and the box the game forks
    // while it waits. The game ends during the wait; the reaper reports how the box ended.
    const pid_t reaper = fork();
    ASSERT_GE(reaper, 0);
    if (reaper == 0) {
        // Makes this process the new parent of descendants whose own parent ends. Without it the
        // orphaned box would go to another process and could not be waited for here.
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) _exit(100);
        const pid_t game = fork();
        if (game == 0) {
            RunModal(
                [&] {
                    const pid_t box = fork();
                    if (box == 0) {
                        alarm(20);  // a fault shows as SIGALRM rather than a hang
                        pause();
                        _exit(101);
                    }
                    // The box is the game's child, so the reaper does not know its number and gets
                    // it through the pipe.
                    if (write(pipeEnds[1], &box, sizeof box) != sizeof box) _exit(102);
                    // _exit leaves out the exit handlers and static destructors that this forked
                    // copy of the test program would otherwise run.
                    _exit(0);  // the game ends while its box is still up
                },
                [] { return 0; }, [] {});
            // Reached only if RunModal came back, although its wait ends the process. The codes
            // from 100 on tell which step went wrong.
            _exit(103);
        }
        pid_t box = 0;
        if (read(pipeEnds[0], &box, sizeof box) != sizeof box) _exit(104);
        int status = 0;
        // Waits for the game first: only when it has ended is the box handed to this process, and
        // the wait for the box below can succeed.
        waitpid(game, &status, 0);
        if (waitpid(box, &status, 0) != box) _exit(105);
        // Packs both ways of ending into one exit status: a signal by its number, an exit as 200
        // plus its status. SIGKILL thus arrives as 9 and an exit with 1 as 201.
        _exit(WIFSIGNALED(status) ? WTERMSIG(status) : 200 + WEXITSTATUS(status));
    }
    int status = 0;
    ASSERT_EQ(waitpid(reaper, &status, 0), reaper);
    ASSERT_TRUE(WIFEXITED(status));
    // Killed with its parent, or, when the game was gone before the box could ask for
    // that, ended by the box itself at once (status 1); never left waiting (SIGALRM).
    const int boxEnd = WEXITSTATUS(status);
    EXPECT_TRUE(boxEnd == SIGKILL || boxEnd == 201) << "the box ended with " << boxEnd;
}

}  // namespace
}  // namespace pekorin
