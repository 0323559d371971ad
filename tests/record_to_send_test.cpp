// The record the window offers to send to a board: the replay of the match's record, offered
// while that match's result line shows and no longer once the match is left, and the very
// bytes the record's replay was kept with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data_dir.h"
#include "fake_platform.h"
#include "game/form.h"
#include "game/result_line.h"
#include "golden_script.h"
#include "os/whole_file.h"
#include "runner/kept_replays.h"
#include "runner/recording.h"
#include "runner/session.h"
#include "tape/replay_file.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;

TEST(RecordToSend, IsTheMatchsRecordWhileItsResultLineShows) {
    const struct {
        const char* script;
        int64_t frames;     // played, past the script's own when it stays in the match
        const char* mode;   // of the record kept; empty for none
        const char* claim;  // what it claims to a board
        bool left;          // the match was left before the end
    } cases[] = {
        {"solo_record", 259, "solo", "solo 733", true},
        // The match stays on screen: its line comes once the end picture has stood.
        {"hundred_record", 340, "hundred", "hundred 543", false},
        {"versus_revive", 1693, "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string dir = testing::FreshDataDir("send");
        const testing::GoldenScript golden = testing::ReadGolden(c.script);
        testing::FakePlatform machine;
        SessionParts parts;
        parts.appDir = dir;
        parts.rankFile = dir + "Rank.txt";
        parts.seed = golden.seed;
        parts.window = &machine;
        parts.scripted = true;
        parts.width = GivenWidth;
        parts.record = true;
        Session session(std::move(parts));
        session.Play(golden.events);
        session.Start();
        int64_t first = 0;
        int64_t last = 0;
        std::string offered;
        for (int64_t frame = 1; frame <= c.frames; ++frame) {
            RunThrough(session, frame);
            const Replay* record = RecordToSend(session.Form(), session.Recording());
            const bool lineShown = !ResultLine(session.Form().game).empty();
            if (!record) continue;
            EXPECT_TRUE(lineShown) << "offered at frame " << frame << " with no result line";
            if (!first) first = frame;
            EXPECT_EQ(last, first == frame ? 0 : frame - 1) << "an offer that came and went";
            last = frame;
            offered = ReplayText(*record);
            EXPECT_EQ(session.Recording()->LastRecordClaim(), c.claim);
        }
        // Once the match was left the offer is gone; while it stays, so does the offer.
        if (first) {
            EXPECT_EQ(last < c.frames, c.left);
        }
        ASSERT_TRUE(session.Finish().failures.empty());
        const std::vector<KeptReplay> kept = ListKeptReplays(dir + "replays");
        if (!*c.mode) {
            EXPECT_EQ(first, 0);
            EXPECT_TRUE(kept.empty());
        } else {
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(kept[0].mode, c.mode);
            EXPECT_GT(first, 0);
            const Result<std::string> bytes = ReadWholeFile(kept[0].path, kLargestReplay);
            ASSERT_TRUE(bytes) << bytes.error();
            EXPECT_EQ(offered, *bytes) << "the offer is not the record's kept replay";
        }
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace pekorin
