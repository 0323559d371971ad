// A window session keeps its replay beside the records' once it played a match, named by
// the match's mode and best score, and that replay plays the same session again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data_dir.h"
#include "fake_platform.h"
#include "game/form.h"
#include "golden_script.h"
#include "runner/kept_replays.h"
#include "runner/session.h"
#include "tape/replay_file.h"
#include "tape/script.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;
using testing::GoldenScript;
using testing::ReadGolden;

// The golden session played to its end as the window records one; the trace of its frames.
std::string PlayRecorded(const GoldenScript& golden, const std::string& dir, const Replay* replay) {
    testing::FakePlatform machine;
    SessionParts parts;
    parts.appDir = dir;
    parts.rankFile = dir + "Rank.txt";
    parts.seed = golden.seed;
    parts.window = &machine;
    parts.scripted = true;
    parts.width = GivenWidth;
    parts.trace = dir + "trace.jsonl";
    if (replay) {
        parts.replay = replay;
    } else {
        parts.record = true;
        parts.keepSessionIn = dir + "replays";
    }
    Session session(std::move(parts));
    if (!replay) session.Play(golden.events);
    session.Start();
    RunThrough(session, golden.events.LastFrame());
    const Session::Ending ending = session.Finish();
    EXPECT_TRUE(ending.failures.empty());
    std::ifstream trace(dir + "trace.jsonl");
    std::stringstream text;
    text << trace.rdbuf();
    return text.str();
}

TEST(KeptSessions, ASessionThatPlayedAMatchKeepsItsReplayAndOneThatDidNotKeepsNone) {
    const struct {
        const char* script;
        int64_t last;
        std::vector<std::string> kept;  // what the names say: "record|session mode score"
    } cases[] = {
        {"solo_record", 0, {"session solo 733", "record solo 733"}},
        {"versus_revive", 0, {"session versus -"}},
        // A one-player match, then a two-player one: named by the last.
        {"title_tour", 0, {"session versus -"}},
        // Only the title screen.
        {"title_tour", 125, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string dir = testing::FreshDataDir("kept");
        SCOPED_TRACE(c.last);
        const GoldenScript golden = ReadGolden(c.script, c.last);
        const std::string played = PlayRecorded(golden, dir, nullptr);
        const std::vector<KeptReplay> kept = ListKeptReplays(dir + "replays");
        std::vector<std::string> said;
        for (const KeptReplay& r : kept)
            said.push_back(std::string(r.record ? "record" : "session") + " " + r.mode + " " +
                           (r.score ? std::to_string(*r.score) : "-"));
        // Within one second the session's name sorts first: it ends with "-session".
        EXPECT_EQ(said, c.kept);
        for (const KeptReplay& r : kept) {
            if (!r.session) continue;
            EXPECT_FALSE(r.Damaged()) << r.damage;
            const Result<Replay> replay = ReadReplayFile(r.path);
            ASSERT_TRUE(replay) << replay.error();
            const std::string again = testing::FreshDataDir("kept_again");
            EXPECT_EQ(PlayRecorded(golden, again, &*replay), played)
                << "the kept replay plays another session";
            fs::remove_all(again);
        }
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace pekorin
