// pekorin --submit and the window's sender, against a board of the tests' own on 127.0.0.1.
#include "window/board_submit.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "fake_board.h"
#include "platform/http_client.h"
#include "run_game.h"
#include "runner/player_folders.h"
#include "tape/replay_file.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;
using testing::FakeAnswer;
using testing::FakeBoard;
using testing::ReadFile;
using testing::WriteFile;

// The tests compare the bytes the board receives with this file, so it has to be a replay that
// RunSubmit agrees to send.
const std::string kReplayPath = PEKORIN_SOURCE_DIR "/bench/hundred-41s.pkreplay";
// The answer to the POST: 202 with an id, and no verdict until a later GET asks for it.
const FakeAnswer kTaken{202, R"({"id":"s-5","status":"pending"})"};
// The answer to a GET. Its one place, period "week" and place 1, is printed as "Accepted: place 1
// this week".
const FakeAnswer kAccepted{
    200, R"({"status":"accepted","places":[{"board":"hundred","period":"week","place":1}]})"};

// A fresh temporary folder for each test, removed with everything in it afterwards. Members are
// initialised in the order they are declared, so dir has to stay above folders, and folders above
// settings.
struct SubmitFolder : ::testing::Test {
    // mkdtemp overwrites the six X's in place, which is why the pattern is a named, writable
    // string and not a temporary path.
    std::string dir = [] {
        std::string pattern = (fs::temp_directory_path() / "pekorin_submit_XXXXXX").string();
        return std::string(mkdtemp(pattern.data()));
    }();
    PlayerFolders folders{dir + "/data", dir + "/config", dir + "/pictures", ""};
    std::string settings = folders.SettingsFile();
    ~SubmitFolder() override { fs::remove_all(dir); }

    // A new test folder has no config folder in it yet, so that is made first. Calling this again
    // is fine: create_directories accepts a folder that exists.
    void Settings(const std::string& text) {
        fs::create_directories(folders.settings);
        WriteFile(settings, text);
    }
    // The exit status, and what was printed on standard output.
    std::pair<int, std::string> Submit(const std::string& replay, BoardPacing pacing = {}) {
        Options options;
        // The expected texts are in English, so the language is set here and not left to the
        // machine's locale.
        options.language = Language::English;
        options.submit = replay;
        const auto http = MakeSystemHttpClient();
        ::testing::internal::CaptureStdout();
        // The status is stored first because the capture can end only after RunSubmit has printed
        // everything.
        const int status = RunSubmit(replay, options, folders, *http, pacing);
        return {status, ::testing::internal::GetCapturedStdout()};
    }
};

// The five characters of "\nkey=" are skipped and the next 64 taken, the length of a key. The
// newline in the search keeps other names that end in "key=" from matching, but also means a key
// on the very first line is not found; the [board] heading comes before it here.
std::string KeyIn(const std::string& settingsText) {
    const size_t at = settingsText.find("\nkey=");
    return at == std::string::npos ? "" : settingsText.substr(at + 5, 64);
}

// Every row gets the same answer to its POST, so the GET answer alone decides the exit status and
// the text.
TEST_F(SubmitFolder, TheVerdictIsPrintedAndItsStatusTellsItApart) {
    struct Case {
        const char* what;
        std::vector<FakeAnswer> gets;
        int status;
        const char* printed;
    };
    // Status 0 is accepted, 3 rejected, 5 still unchecked when the wait ran out, and 1 an answer
    // that cannot be understood, here a body that is not JSON.
    const Case cases[] = {
        {"accepted", {kAccepted}, 0, "Accepted: place 1 this week\n"},
        {"rejected",
         {{200, R"({"status":"rejected","reason":"made under other rules"})"}},
         3,
         "Rejected: made under other rules\n"},
        {"still pending", {{200, R"({"status":"pending"})"}}, 5, "(submission s-5)\n"},
        {"no sense", {{200, "pending"}}, 1, "makes no sense"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The board comes before the settings, since its address is known only once it exists.
        FakeBoard board({kTaken}, c.gets);
        Settings("[board]\nurl=" + board.Url() + "\nname=tester\n");
        // The first number is the whole wait in milliseconds, so the pending row gives up after
        // about 0.3 seconds.
        const auto [status, printed] = Submit(kReplayPath, {300, 100, 100});
        EXPECT_EQ(status, c.status);
        // A search and not an equality: some rows give only a part of the line, such as
        // "(submission s-5)".
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        ASSERT_FALSE(board.Seen().empty());
        // The first request is the POST, and it must carry the file's bytes unchanged.
        EXPECT_EQ(board.Seen()[0].body, ReadFile(kReplayPath));
    }
}

// The key is made once, kept in settings.ini among the player's own lines, and sent again.
TEST_F(SubmitFolder, TheFirstSubmissionMakesTheKeyEveryOtherSendsTheSame) {
    FakeBoard board({kTaken}, {kAccepted});
    // The comment line and the name outside ASCII are there to show that writing the key leaves
    // the player's own text alone, byte for byte.
    const std::string byHand = "; my board\n[board]\nurl=" + board.Url() + "\nname=ぺこ太\n";
    Settings(byHand);
    ASSERT_EQ(Submit(kReplayPath).first, 0);
    const std::string kept = ReadFile(settings);
    const std::string key = KeyIn(kept);
    EXPECT_TRUE(IsMadePlayerKey(key)) << kept;
    // The key is added as one line at the end, and the rest of the file stays as it was.
    EXPECT_EQ(kept, byHand + "key=" + key + "\n");
    ASSERT_EQ(Submit(kReplayPath).first, 0);
    EXPECT_EQ(ReadFile(settings), kept);
    const std::vector<testing::SeenRequest> seen = board.Seen();
    // Two submissions, each a POST and a GET, make four requests, so the POSTs are at 0 and 2.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].key, key);
    EXPECT_EQ(seen[2].key, key);
    EXPECT_EQ(seen[0].name, "ぺこ太");
}

// One board serves all the rows, so the single check after the loop covers every one of them.
TEST_F(SubmitFolder, NothingIsSentWithoutABoardANameOrAReplay) {
    FakeBoard board({kTaken}, {kAccepted});
    const std::string url = "url=" + board.Url() + "\n";
    const std::string notReplay = dir + "/Rank.txt";
    WriteFile(notReplay, "this is no replay\n");
    struct Case {
        const char* what;
        std::string settingsText;
        std::string replay;
        const char* says;
    };
    // Each row lacks one thing that a submission needs. The two replay rows have complete
    // settings, so only the file can stop them: one exists with the wrong contents, the other does
    // not exist.
    const Case cases[] = {
        {"no settings at all", "", kReplayPath, "No board set: add url=… under [board] in "},
        {"a name but no board", "[board]\nname=p\n", kReplayPath, "No board set"},
        {"a board but no name", "[board]\n" + url, kReplayPath, "No name for the board"},
        {"a board that is no address", "[board]\nurl=localhost:8080\nname=p\n", kReplayPath,
         "No board set"},
        {"a file that is no replay", "[board]\n" + url + "name=p\n", notReplay, "nothing was sent"},
        {"a file that is not there", "[board]\n" + url + "name=p\n", dir + "/gone.pkreplay",
         "nothing was sent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a row would start with the settings of the row before it. The first row
        // has empty text and so runs with no settings file at all.
        fs::remove_all(folders.settings);
        if (!c.settingsText.empty()) Settings(c.settingsText);
        ::testing::internal::CaptureStderr();
        // Submit captures standard output inside this capture of standard error; the two can
        // overlap because they are different streams.
        const auto [status, printed] = Submit(c.replay);
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1);
        EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
        EXPECT_TRUE(printed.empty()) << printed;
        // No key is made for a submission that never leaves.
        EXPECT_EQ(KeyIn(fs::exists(settings) ? ReadFile(settings) : ""), "");
    }
    EXPECT_TRUE(board.Seen().empty());
}

// The same path through a real process, which finds settings.ini by itself in the pekorin folder
// under XDG_CONFIG_HOME.
TEST_F(SubmitFolder, TheExecutableSubmitsWithTheSettingsOfThePlayersFolder) {
    FakeBoard board({kTaken}, {kAccepted});
    fs::create_directories(dir + "/xdg/pekorin");
    WriteFile(dir + "/xdg/pekorin/settings.ini", "[board]\nurl=" + board.Url() + "\nname=p\n");
    const std::string config = dir + "/xdg";
    const testing::RunResult run = testing::RunGame({"--submit", kReplayPath, "--lang", "en"},
                                                    {{"XDG_CONFIG_HOME", config.c_str()}});
    EXPECT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.output.size(), 1u) << run.errors;
    EXPECT_EQ(run.output[0], "Accepted: place 1 this week");
    EXPECT_TRUE(IsMadePlayerKey(KeyIn(ReadFile(dir + "/xdg/pekorin/settings.ini"))));
}

// The window's sender: Send returns while the request is still under way, the verdict comes
// as a note, and the window closing cuts a long wait short.
class HeldClient : public HttpClient {
  public:
    // The mutex, condition and flag belong to the test and are held by reference, so they must
    // outlive every client made from them.
    HeldClient(std::mutex& m, std::condition_variable& cv, bool& open)
        : m_(m), cv_(cv), open_(open) {}
    // Blocks until the test sets the flag; the predicate also covers a flag set before the wait
    // begins. The POST is then taken as w1, and any other request is told "pending", so no verdict
    // ever comes.
    Result<HttpAnswer> Send(const HttpRequest& request) override {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [&] { return open_; });
        HttpAnswer answer;
        answer.status = request.method == "POST" ? 202 : 200;
        answer.body = request.method == "POST" ? R"({"id":"w1"})" : R"({"status":"pending"})";
        return answer;
    }

  private:
    std::mutex& m_;
    std::condition_variable& cv_;
    bool& open_;
};

TEST(BoardSender, TheCallerNeverWaitsForTheBoard) {
    // Declared outside the inner block so that they still exist while the sender is being
    // destroyed at its end.
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    Replay replay;
    {
        // A wait far longer than any test: only the sender's end can cut it short.
        BoardSender sender([&] { return std::make_unique<HeldClient>(m, cv, open); },
                           {24LL * 3600 * 1000, 1000, 1000}, Language::English);
        ASSERT_TRUE(sender.Send({"http://127.0.0.1:9", "p", std::string(64, '1')}, replay, ""));
        // The request is held: Send has returned all the same, and a second waits its turn.
        EXPECT_TRUE(sender.Busy());
        // While the first submission is under way, Send answers false.
        EXPECT_FALSE(sender.Send({"http://127.0.0.1:9", "p", std::string(64, '1')}, replay, ""));
        EXPECT_TRUE(sender.TakeNotes().empty());
        {
            // The flag changes under the mutex so that the change cannot fall between the client's
            // check and its sleep. The notification would then be lost and the client would stay
            // blocked.
            std::lock_guard<std::mutex> lock(m);
            open = true;
        }
        // The capture has to start before the closing brace, because the sender is destroyed there
        // and writes its message to standard error.
        cv.notify_all();
        ::testing::internal::CaptureStderr();
    }
    // The sender's end has cut the day's wait short (or this test would never end), and
    // says what the player would have seen as a note.
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                  "Sent; the board is still checking it (submission w1)"),
              std::string::npos);
}

TEST(BoardSender, TheVerdictComesAsANote) {
    FakeBoard board({kTaken}, {kAccepted});
    BoardSender sender([] { return MakeSystemHttpClient(); }, {}, Language::English);
    Replay replay;
    ASSERT_TRUE(sender.Send({board.Url(), "p", std::string(64, '1')}, replay, "hundred 900"));
    std::vector<std::string> notes;
    // Waits at most 2000 rounds of 5 ms, about 10 seconds, for the sender. The loop ends at the
    // first notes it gets, so a later call cannot overwrite them.
    for (int i = 0; i < 2000 && notes.empty(); ++i) {
        notes = sender.TakeNotes();
        if (notes.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "Accepted: place 1 this week");
    EXPECT_FALSE(sender.Busy());
    // One POST and one GET: the first carries the replay's text and the claim given to Send.
    ASSERT_EQ(board.Seen().size(), 2u);
    EXPECT_EQ(board.Seen()[0].body, ReplayText(replay));
    EXPECT_EQ(board.Seen()[0].claim, "hundred 900");
}

}  // namespace
}  // namespace pekorin
