#include "music/music.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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
constexpr int64_t kMenuMs = kMenuQuarters * 500;

class Music : public ::testing::Test {
  protected:
    void SetUp() override {
        static std::atomic<int> serial{0};
        dir_ = fs::temp_directory_path() /
               ("pekorin_music_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
        fs::create_directories(dir_ / "bgm");
        t_.emplace(dir_.string() + "/");
    }
    void TearDown() override {
        t_.reset();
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
        Log taken = form().log.music;
        form().log.Clear();
        return taken;
    }
    void StartMatch(bool versus) {
        testing::EnterMode(s(), versus ? Mode::Versus : Mode::Solo);
        ResetMatch(form().state, form().random);
    }
    void BackToTitle() {
        testing::EnterMode(s(), Mode::Title);
        s().HurryPhase = false;
        ResetMatch(form().state, form().random);
    }
    // Steps 8 and 27 of a frame, with the clock moved on between frames.
    void Frame(uint64_t ms = 25) {
        ChooseTune(form().state, form().BGM1);
        LoopTune(form().BGM1);
        platform().now += ms;
    }

    TForm1& form() { return t_->form; }
    GameState& s() { return t_->s; }
    testing::FakePlatform& platform() { return t_->platform; }

    fs::path dir_;
    std::optional<TestForm> t_;
};

TEST_F(Music, FirstFrameOpensAndPlaysTheTitleTune) {
    PutAllTunes();
    s().MusicTrack = -1;
    ChooseTune(form().state, form().BGM1);
    EXPECT_EQ(TakeLog(), (Log{"open bgm/menu.mid", "play"}));
    EXPECT_EQ(platform().music, (Log{"open " + (dir_ / "bgm/menu.mid").string(), "play"}));
    EXPECT_EQ(s().MusicTrack, 0);
    EXPECT_EQ(form().BGM1.Length(), kMenuMs);
    ChooseTune(form().state, form().BGM1);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(Music, EveryScreenStartsItsTuneFromTheBeginning) {
    PutAllTunes();
    s().MusicTrack = -1;
    Frame(700);
    EXPECT_EQ(TakeLog(), (Log{"open bgm/menu.mid", "play"}));

    for (bool versus : {false, true}) {
        StartMatch(versus);
        Frame(400);
        EXPECT_EQ(TakeLog(), (Log{"open bgm/vs.mid", "play"}));
        EXPECT_EQ(s().MusicTrack, 1);
        EXPECT_EQ(form().BGM1.Position(), 400);
        Frame(400);
        EXPECT_TRUE(TakeLog().empty());

        BackToTitle();
        Frame();
        EXPECT_EQ(TakeLog(), (Log{"open bgm/menu.mid", "play"}));
        EXPECT_EQ(form().BGM1.Position(), 25);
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
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(TakeLog().empty());
}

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
        platform().now = 5000;
        s().MusicTrack = -1;
        ChooseTune(form().state, form().BGM1);
        TakeLog();
        platform().now += static_cast<uint64_t>(kMenuMs - c.msToEnd);
        LoopTune(form().BGM1);
        EXPECT_EQ(TakeLog(), c.rewinds ? Log{"rewind"} : Log{});
        EXPECT_EQ(std::count(platform().music.begin(), platform().music.end(), "rewind"),
                  c.rewinds ? 1 : 0);
        EXPECT_EQ(form().BGM1.Position(), c.rewinds ? 0 : kMenuMs - c.msToEnd);
    }
}

TEST_F(Music, RewoundTunePlaysOnFromItsStart) {
    PutAllTunes();
    s().MusicTrack = -1;
    ChooseTune(form().state, form().BGM1);
    platform().now += kMenuMs;
    LoopTune(form().BGM1);
    platform().now += 300;
    EXPECT_EQ(form().BGM1.Position(), 300);
    // Play is not asked for again; the platform keeps the rewound tune going.
    EXPECT_EQ(platform().music.back(), "rewind");
}

TEST_F(Music, UnplayableTuneIsReportedOnceAndNeverRewound) {
    struct Case {
        const char* name;
        std::optional<testing::Bytes> file;
        bool platformOpens;
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt, true},
        {"not MIDI", testing::Bytes{'h', 'e', 'l', 'l', 'o'}, true},
        {"no sound device", testing::SimpleTune(4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.file) PutTune("menu.mid", *c.file);
        platform().musicOpens = c.platformOpens;
        ::testing::internal::CaptureStderr();
        for (int screen = 0; screen < 2; ++screen) {
            BackToTitle();
            for (int i = 0; i < 50; ++i) Frame(100);
        }
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(TakeLog(), (Log{"open bgm/menu.mid", "play", "open bgm/menu.mid", "play"}));
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find("menu.mid"), std::string::npos);
        EXPECT_EQ(form().BGM1.Length(), 0);
        EXPECT_EQ(form().BGM1.Position(), 0);
    }
}

}  // namespace
}  // namespace pekorin
