/*
 * Checks which tune is opened, played and rewound as screens change and time passes. The fixture
 * writes small MIDI files into a directory of its own and drives the two music steps of a frame:
 * ChooseTune and LoopTune add commands to the form's log, and Carry hands the new ones to the fake
 * platform. Time comes only from the platform's now, which the tests move forward themselves, so
 * tune positions are exact. The files have to be written before the first Choose, because that is
 * when the tunes are learnt.
 */
#include "music/music.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "midi_builder.h"
#include "world/reset_match.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;
using testing::TestForm;
using Log = std::vector<std::string>;

// Tune lengths in quarters of 500 ms.
constexpr uint32_t kMenuQuarters = 4;
// Four quarters of 500 ms make 2000 ms, the length the rewind and position checks build on.
constexpr int64_t kMenuMs = kMenuQuarters * 500;

class Music : public ::testing::Test {
  protected:
    void SetUp() override {
        // The counter outlives the single test, so together with the process id it gives each
        // SetUp a fresh directory, also when a test calls SetUp again for its next case.
        static std::atomic<int> serial{0};
        dir_ = fs::temp_directory_path() /
               ("pekorin_music_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
        fs::create_directories(dir_ / "bgm");
        t_.emplace(dir_.string() + "/");
    }
    // Some tests call this between cases and the framework calls it again at the end, so it must
    // leave the fixture ready for another SetUp. The form goes before its directory is deleted,
    // and learnt_ is reset so that the next form reads its own tunes. The error code keeps a
    // failed removal from throwing.
    void TearDown() override {
        t_.reset();
        learnt_ = false;
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void PutTune(const std::string& name, const testing::Bytes& bytes) {
        std::ofstream out(dir_ / "bgm" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    void PutAllTunes() {
        PutTune("menu.mid", testing::SimpleTune(kMenuQuarters));
        PutTune("vs.mid", testing::SimpleTune(6));
        PutTune("non.mid", testing::SimpleTune(3));
    }

    // What the frame log and the platform saw since the last call.
    Log TakeLog() {
        // Copied before the log is cleared. The platform's own list is not touched, so it keeps
        // growing over the whole case.
        Log taken = form().log.music;
        form().log.Clear();
        return taken;
    }
    void StartMatch(bool versus) {
        testing::EnterMode(s(), versus ? Mode::Versus : Mode::Solo);
        ResetMatch(form().game.state, form().game.random);
    }
    void BackToTitle() {
        testing::EnterMode(s(), Mode::Title);
        s().HurryPhase = false;
        ResetMatch(form().game.state, form().game.random);
    }
    // Steps 8 and 27 of a frame, with the clock moved on between frames.
    void Frame(uint64_t ms = 25) {
        Choose();
        Loop();
        // The clock moves after both steps, so a tune started in this frame stands at exactly ms
        // when the frame returns.
        platform().now += ms;
    }

    // Steps 8 and 27, with their tune commands carried out on the platform as the machine
    // does after a step. The tunes are read once, as start-up does.
    void Choose() {
        Learn();
        // The log may still hold commands of earlier steps. Remembering its size lets Carry run
        // only those added now; otherwise an old open or play would reach the platform again.
        const size_t before = form().log.tunes.size();
        ChooseTune(form().game.state, form().game.BGM1, form().log, platform().now);
        Carry(before);
    }
    void Loop() {
        const size_t before = form().log.tunes.size();
        LoopTune(form().game.BGM1, form().log, platform().now);
        Carry(before);
    }
    // Waits for the first Choose because tests put their files in place after SetUp; reading the
    // tunes in SetUp would find an empty directory.
    void Learn() {
        if (learnt_) return;
        learnt_ = true;
        form().game.BGM1.LearnTunes({kTuneFiles.begin(), kTuneFiles.end()});
    }
    void Carry(size_t from) {
        const std::vector<TuneCommand>& tunes = form().log.tunes;
        for (size_t k = from; k < tunes.size(); ++k) {
            if (tunes[k].kind == TuneCommand::Kind::Open) platform().MusicOpen(tunes[k].path);
            if (tunes[k].kind == TuneCommand::Kind::Play) platform().MusicPlay();
            if (tunes[k].kind == TuneCommand::Kind::Rewind) platform().MusicRewind();
        }
        for (const std::string& line : form().log.reports)
            std::fprintf(stderr, "%s\n", line.c_str());
        // Emptied after printing, so that each report reaches stderr once. The test that counts
        // error lines depends on it.
        form().log.reports.clear();
    }

    TForm1& form() { return t_->form; }
    GameState& s() { return t_->s; }
    testing::FakePlatform& platform() { return t_->platform; }

    fs::path dir_;
    std::optional<TestForm> t_;
    bool learnt_ = false;
};

TEST_F(Music, FirstFrameOpensAndPlaysTheTitleTune) {
    PutAllTunes();
    // With -1 no tune counts as chosen yet, which makes the first Choose start one. The second
    // Choose finds track 0 already set and adds nothing.
    s().MusicTrack = -1;
    Choose();
    EXPECT_EQ(TakeLog(), (Log{"open bgm/menu.mid", "play"}));
    EXPECT_EQ(platform().music, (Log{"open " + (dir_ / "bgm/menu.mid").string(), "play"}));
    EXPECT_EQ(s().MusicTrack, 0);
    EXPECT_EQ(form().game.BGM1.Length(), kMenuMs);
    Choose();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(Music, EveryScreenStartsItsTuneFromTheBeginning) {
    PutAllTunes();
    s().MusicTrack = -1;
    Frame(700);
    EXPECT_EQ(TakeLog(), (Log{"open bgm/menu.mid", "play"}));

    // Solo and versus share track 1. Coming back to the title gives position 25 after one frame,
    // so the menu tune starts over and does not go on from the 700 ms it had reached.
    for (bool versus : {false, true}) {
        StartMatch(versus);
        Frame(400);
        EXPECT_EQ(TakeLog(), (Log{"open bgm/vs.mid", "play"}));
        EXPECT_EQ(s().MusicTrack, 1);
        EXPECT_EQ(form().game.BGM1.Position(platform().now), 400);
        Frame(400);
        EXPECT_TRUE(TakeLog().empty());

        BackToTitle();
        Frame();
        EXPECT_EQ(TakeLog(), (Log{"open bgm/menu.mid", "play"}));
        EXPECT_EQ(form().game.BGM1.Position(platform().now), 25);
    }
}

TEST_F(Music, HurryTuneReplacesTheMatchTuneForGood) {
    PutAllTunes();
    StartMatch(false);
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"open bgm/vs.mid", "play"}));
    // The clock step (after the tune choice) starts the hurry phase: the next frame
    // changes the tune.
    s().HurryPhase = true;
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"open bgm/non.mid", "play"}));
    EXPECT_EQ(s().MusicTrack, 2);
    // Five more frames bring the 1500 ms tune only to 150 ms, far from its end, so an empty log
    // means that the tune was neither reopened nor rewound.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(TakeLog().empty());
}

// The limit is strict: at 1990 ms 10 remain and the tune plays on, at 1991 ms 9 remain and it is
// rewound to position 0.
TEST_F(Music, RewindsOnlyWithinTenMillisecondsOfTheEnd) {
    struct Case {
        int64_t msToEnd;
        bool rewinds;
    };
    for (const Case c : {Case{11, false}, Case{10, false}, Case{9, true}, Case{0, true}}) {
        SCOPED_TRACE("ms to the end: " + std::to_string(c.msToEnd));
        TearDown();
        SetUp();
        PutAllTunes();
        // A start other than 0 shows that the position is counted from the moment of playing, not
        // read off the clock.
        platform().now = 5000;
        s().MusicTrack = -1;
        Choose();
        TakeLog();
        platform().now += static_cast<uint64_t>(kMenuMs - c.msToEnd);
        Loop();
        EXPECT_EQ(TakeLog(), c.rewinds ? Log{"rewind"} : Log{});
        EXPECT_EQ(std::count(platform().music.begin(), platform().music.end(), "rewind"),
                  c.rewinds ? 1 : 0);
        EXPECT_EQ(form().game.BGM1.Position(platform().now), c.rewinds ? 0 : kMenuMs - c.msToEnd);
    }
}

TEST_F(Music, RewoundTunePlaysOnFromItsStart) {
    PutAllTunes();
    s().MusicTrack = -1;
    Choose();
    platform().now += kMenuMs;
    Loop();
    platform().now += 300;
    EXPECT_EQ(form().game.BGM1.Position(platform().now), 300);
    // Play is not asked for again; the platform keeps the rewound tune going.
    EXPECT_EQ(platform().music.back(), "rewind");
}

// A machine without sound still hears the tune's length and position, so that a game played
// there runs as its replay does, where no tune is ever played.
TEST_F(Music, ATuneTheMachineCannotPlayKeepsItsPlace) {
    PutAllTunes();
    platform().musicOpens = false;
    s().MusicTrack = -1;
    Choose();
    EXPECT_EQ(form().game.BGM1.Length(), kMenuMs);
    platform().now += kMenuMs;
    Loop();
    EXPECT_EQ(TakeLog(), (Log{"open bgm/menu.mid", "play", "rewind"}));
}

// The log shows one open and one play for each of the two title screens, yet the error is reported
// only once over all 100 frames. A tune of length 0 at position 0 has 0 ms left, which is less
// than ten, so without an exception for it a rewind would be asked for again and again.
TEST_F(Music, UnplayableTuneIsReportedOnceAndNeverRewound) {
    struct Case {
        const char* name;
        std::optional<testing::Bytes> file;
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt},
        {"not MIDI", testing::Bytes{'h', 'e', 'l', 'l', 'o'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.file) PutTune("menu.mid", *c.file);
        ::testing::internal::CaptureStderr();
        for (int screen = 0; screen < 2; ++screen) {
            BackToTitle();
            for (int i = 0; i < 50; ++i) Frame(100);
        }
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(TakeLog(), (Log{"open bgm/menu.mid", "play", "open bgm/menu.mid", "play"}));
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find("menu.mid"), std::string::npos);
        EXPECT_EQ(form().game.BGM1.Length(), 0);
        EXPECT_EQ(form().game.BGM1.Position(platform().now), 0);
    }
}

}  // namespace
}  // namespace pekorin
