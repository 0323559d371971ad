// Seeking in a session played from a tape: the golden sessions, sought back and forth, reach
// every frame in the state a straight run has there, and the frames a seek runs through
// reach neither the machine nor the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data_dir.h"
#include "fake_platform.h"
#include "game/snapshot.h"
#include "golden_script.h"
#include "music/music.h"
#include "os/whole_file.h"
#include "runner/session.h"
#include "runner/trace.h"
#include "tape/script.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;
using testing::GoldenScript;
using testing::ReadGolden;

// Keeps the names of what each finished frame shows.
struct ShowingPlatform : testing::FakePlatform {
    TForm1* form = nullptr;
    std::vector<std::string> shown;
    void Flip() override {
        ++flips;
        if (form) shown = testing::DrawnNames(form->log.pictures);
    }
};

// A golden session in a data folder of its own, seen and heard on a fake machine.
struct Played {
    std::string dir;
    ShowingPlatform machine;
    std::unique_ptr<Session> session;

    Played(const GoldenScript& golden, int64_t snapshotEvery, bool trace = false)
        : dir(testing::FreshDataDir("seek")) {
        SessionParts parts;
        parts.appDir = dir;
        parts.rankFile = dir + "Rank.txt";
        parts.seed = golden.seed;
        parts.window = &machine;
        parts.scripted = true;
        parts.width = GivenWidth;
        parts.stateHash = trace;
        parts.snapshotEvery = snapshotEvery;
        if (trace) parts.trace = dir + "trace.jsonl";
        session = std::make_unique<Session>(std::move(parts));
        machine.form = &session->Form();
        session->Play(golden.events);
        session->Start();
    }
    ~Played() {
        session.reset();
        fs::remove_all(dir);
    }
    uint64_t Hash() { return StateHash(session->Form().game); }
};

// Each frame's hash in a straight run, [0] before the first; and the last tick's frame.
struct StraightRun {
    std::vector<uint64_t> hashes;
};

StraightRun RunStraight(const GoldenScript& golden) {
    Played p(golden, 0);
    StraightRun run;
    run.hashes.push_back(p.Hash());
    const int64_t last = std::max<int64_t>(golden.events.LastFrame(), 1);
    while (p.session->NextTick() <= last && p.session->Tick())
        if (static_cast<size_t>(p.session->FramesRun()) == run.hashes.size())
            run.hashes.push_back(p.Hash());
    return run;
}

struct SeekCase {
    const char* script;
    int64_t snapshotEvery;
};

class Seeking : public ::testing::TestWithParam<SeekCase> {};

// What the machine and the files have seen so far.
struct Effects {
    std::vector<std::string> waves, music, messages;
    int flips = 0;
    uintmax_t traceBytes = 0;
    std::string rank;
    bool operator==(const Effects&) const = default;
};

Effects EffectsOf(Played& p) {
    p.session->TraceStream()->flush();
    const Result<std::string> rank = ReadWholeFile(p.dir + "Rank.txt", 1 << 20);
    return {p.machine.waves,
            p.machine.music,
            p.machine.messages,
            p.machine.flips,
            fs::file_size(p.dir + "trace.jsonl"),
            rank ? *rank : std::string("(unreadable)")};
}

TEST_P(Seeking, EveryFrameSoughtHasTheStraightRunsStateAndTheSeekLeavesNoTrace) {
    const GoldenScript golden = ReadGolden(GetParam().script);
    const StraightRun straight = RunStraight(golden);
    const int64_t end = static_cast<int64_t>(straight.hashes.size()) - 1;
    ASSERT_GT(end, 100);

    Played p(golden, GetParam().snapshotEvery, true);
    // A few frames played before seeking, so that the machine has heard something.
    RunThrough(*p.session, 30);
    const Effects before = EffectsOf(p);
    ASSERT_GT(before.flips, 0);

    const int64_t half = end / 2;
    const int64_t third = end / 3;
    struct Target {
        const char* what;
        int64_t frame;  // -1: the end
    };
    const Target targets[] = {
        {"forward past every snapshot kept so far", half},
        {"back a few frames, within one snapshot's stretch", half - 7},
        {"back across snapshots", third},
        {"one frame forward", third + 1},
        {"one frame back", third},
        {"to the first frame", 1},
        {"before the first frame", 0},
        {"to the end", -1},
        {"back from the end", end - 1},
        {"forward to the end by frame", end},
        {"back to where snapshots are kept", GetParam().snapshotEvery},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.what);
        const int64_t want = t.frame < 0 ? end : t.frame;
        const int64_t reached = t.frame < 0 ? p.session->SeekToEnd() : p.session->SeekTo(t.frame);
        ASSERT_EQ(reached, want);
        EXPECT_EQ(p.session->FramesRun(), want);
        EXPECT_EQ(p.Hash(), straight.hashes[static_cast<size_t>(want)]) << "at frame " << want;
        EXPECT_EQ(EffectsOf(p), before);
    }

    // Played on from a seek, the frames are carried again and the game goes as straight.
    p.session->SeekTo(third);
    const int64_t on = std::min(third + 40, end);
    while (p.session->FramesRun() < on && p.session->Tick()) {
    }
    EXPECT_EQ(p.Hash(), straight.hashes[static_cast<size_t>(on)]);
    EXPECT_GT(p.machine.flips, before.flips);
    EXPECT_GT(EffectsOf(p).traceBytes, before.traceBytes);
}

INSTANTIATE_TEST_SUITE_P(GoldenSessions, Seeking,
                         ::testing::Values(SeekCase{"title_tour", 50}, SeekCase{"solo_record", 50},
                                           SeekCase{"hundred_record", 50},
                                           SeekCase{"versus_revive", 50},
                                           SeekCase{"versus_revive", 200}),
                         [](const auto& info) {
                             return std::string(info.param.script) + "_every_" +
                                    std::to_string(info.param.snapshotEvery);
                         });

// After a seek the machine shows the frame reached and is told the game's tune, opened and,
// when the game plays it, started; nothing else.
TEST(Seeking, WhatIsShownAfterASeekIsTheFrameAndTheGamesTrack) {
    const GoldenScript golden = ReadGolden("hundred_record");
    Played p(golden, 50);
    RunThrough(*p.session, 10);
    // 150 is a snapshot's own frame: that seek runs none.
    for (const int64_t frame : {int64_t{3}, int64_t{290}, int64_t{150}}) {
        SCOPED_TRACE(frame);
        Played straight(golden, 50);
        while (straight.session->FramesRun() < frame && straight.session->Tick()) {
        }
        straight.session->ShowSought();

        p.session->SeekTo(frame);
        p.machine.music.clear();
        const int flips = p.machine.flips;
        p.session->ShowSought();
        EXPECT_EQ(p.machine.flips, flips + 1);
        ASSERT_FALSE(p.machine.shown.empty());
        EXPECT_EQ(p.machine.shown, straight.machine.shown);
        const GameState& s = p.session->Form().game.state;
        ASSERT_GE(s.MusicTrack, 0);
        const std::string track = kTuneFiles[static_cast<size_t>(s.MusicTrack)];
        ASSERT_EQ(p.machine.music.size(), 2u);
        EXPECT_TRUE(p.machine.music[0].ends_with(track)) << p.machine.music[0];
        EXPECT_EQ(p.machine.music[1], "play");
    }
}

TEST(Seeking, ASessionThatKeepsNoSnapshotsOrRecordsCannotSeek) {
    const GoldenScript golden = ReadGolden("title_tour");
    Played p(golden, 0);
    EXPECT_THROW(p.session->SeekTo(5), std::logic_error);
    SessionParts recorded;
    recorded.scripted = true;
    recorded.record = true;
    recorded.snapshotEvery = 200;
    EXPECT_THROW(Session{std::move(recorded)}, std::runtime_error);
}

}  // namespace
}  // namespace pekorin
