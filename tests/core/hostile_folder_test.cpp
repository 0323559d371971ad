// The score files in a folder that works against the game: links, a named pipe or a folder
// in their place, temporary files of a save cut short, a folder the player may not write,
// a full disk. Each time the game says what is wrong, goes on, and loses nothing stored.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"
#include "score_folder.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;
using testing::ScoreFolder;
using testing::ScoreGame;

const std::string kDamageMessage = "えらーがえららでえらららら（お前なんか変なトコいじったろ）";

size_t CountSaying(const std::vector<std::string>& messages, std::string_view part) {
    size_t n = 0;
    for (const std::string& m : messages) n += m.find(part) != std::string::npos;
    return n;
}

std::vector<std::string> ExampleWith(size_t index, const std::string& value) {
    std::vector<std::string> values = testing::kExampleRankValues;
    values[index] = value;
    return values;
}

// The example with its fourth hundred-critter entry damaged, and what the game saves after
// reading it with the lifetime count set to 777: the damaged entry at the bottom, as 0.
const std::string kDamagedRank = testing::RankFileWith(ExampleWith(3, "60x"));
const std::string kSavedFromDamaged =
    testing::RankFileWith({"790", "700", "650", "500", "400", "300", "200", "150", "100", "0",
                           "777", "320", "200", "100", "-1", "1"});
const std::string kExampleRank = testing::RankFileWith(testing::kExampleRankValues);
const std::string kSavedFromExample = testing::RankFileWith(ExampleWith(10, "777"));

// Names of temporary files anywhere under the folder.
std::vector<std::string> Leftovers(const ScoreFolder& f) {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(f.Path("")))
        if (e.path().filename().string().find(".saving-") != std::string::npos)
            found.push_back(e.path().string());
    return found;
}

struct OddCase {
    const char* name;
    std::function<void(ScoreFolder&)> arrange;
    bool damageReported;
    bool saveRefused;  // Rank.txt is never written over, and the first save says so
    std::function<void(ScoreFolder&)> check;
};

// Starts in the folder as the case arranges it and saves twice with a new lifetime count.
void RunOddCase(const OddCase& c) {
    SCOPED_TRACE(c.name);
    ScoreFolder f("odd");
    f.Put("level.txt", testing::kGoodLevelFile);
    c.arrange(f);
    ScoreGame game(f.Dir());
    game.Start();  // must not wait for a writer of a pipe
    game.s.LifetimeCount = 777;
    game.Save();
    game.Save();
    EXPECT_EQ(CountSaying(game.Messages(), kDamageMessage), c.damageReported ? 1u : 0u);
    EXPECT_EQ(CountSaying(game.Messages(), "上書きしません"), c.saveRefused ? 1u : 0u);
    EXPECT_EQ(game.Messages().size(), (c.damageReported ? 1u : 0u) + (c.saveRefused ? 1u : 0u))
        << ::testing::PrintToString(game.Messages());
    c.check(f);
    EXPECT_EQ(Leftovers(f), std::vector<std::string>{});
}

TEST(HostileFolder, LinksPipesAndFoldersAreNeitherWrittenThroughNorOver) {
    ScoreFolder outside("outside");
    const std::vector<OddCase> cases = {
        {"a backup name that is a link out of the folder",
         [&](ScoreFolder& f) {
             f.Put("Rank.txt", kDamagedRank);
             outside.Put("victim", "not the game's");
             fs::create_symlink(outside.Path("victim"), f.Path("Rank.txt.bak"));
         },
         true, false,
         [&](ScoreFolder& f) {
             EXPECT_EQ(outside.Get("victim"), "not the game's");
             EXPECT_EQ(fs::read_symlink(f.Path("Rank.txt.bak")), outside.Path("victim"));
             EXPECT_EQ(f.Get("Rank.txt.bak.1"), kDamagedRank);
             EXPECT_EQ(f.Get("Rank.txt"), kSavedFromDamaged);
         }},
        {"Rank.txt linked into another folder",
         [&](ScoreFolder& f) {
             outside.Put("scores.txt", kExampleRank);
             fs::create_symlink(outside.Path("scores.txt"), f.Path("Rank.txt"));
         },
         false, false,
         [&](ScoreFolder& f) {
             EXPECT_EQ(fs::read_symlink(f.Path("Rank.txt")), outside.Path("scores.txt"));
             EXPECT_EQ(outside.Get("scores.txt"), kSavedFromExample);
             EXPECT_EQ(Leftovers(outside), std::vector<std::string>{});
         }},
        {"Rank.txt linked by a relative path",
         [](ScoreFolder& f) {
             fs::create_directory(f.Path("synced"));
             f.Put("synced/scores.txt", kExampleRank);
             fs::create_symlink("synced/scores.txt", f.Path("Rank.txt"));
         },
         false, false,
         [](ScoreFolder& f) {
             EXPECT_EQ(fs::read_symlink(f.Path("Rank.txt")), "synced/scores.txt");
             EXPECT_EQ(f.Get("synced/scores.txt"), kSavedFromExample);
         }},
        {"Rank.txt a link to a file not made yet",
         [](ScoreFolder& f) {
             fs::create_directory(f.Path("synced"));
             fs::create_symlink("synced/new.txt", f.Path("Rank.txt"));
         },
         true, false,
         [](ScoreFolder& f) {
             EXPECT_TRUE(fs::is_symlink(f.Path("Rank.txt")));
             EXPECT_TRUE(fs::is_regular_file(f.Path("synced/new.txt")));
         }},
        {"Rank.txt a link to itself",
         [](ScoreFolder& f) { fs::create_symlink("Rank.txt", f.Path("Rank.txt")); }, true, true,
         [](ScoreFolder& f) { EXPECT_EQ(fs::read_symlink(f.Path("Rank.txt")), "Rank.txt"); }},
        {"a named pipe as Rank.txt",
         [](ScoreFolder& f) { ASSERT_EQ(mkfifo(f.Path("Rank.txt").c_str(), 0644), 0); }, true, true,
         [](ScoreFolder& f) { EXPECT_TRUE(fs::is_fifo(f.Path("Rank.txt"))); }},
        {"a folder as Rank.txt",
         [](ScoreFolder& f) {
             fs::create_directory(f.Path("Rank.txt"));
             f.Put("Rank.txt/inside", "kept");
         },
         true, true, [](ScoreFolder& f) { EXPECT_EQ(f.Get("Rank.txt/inside"), "kept"); }},
        {"a named pipe as level.txt",
         [](ScoreFolder& f) {
             f.Put("Rank.txt", kExampleRank);
             fs::remove(f.Path("level.txt"));
             ASSERT_EQ(mkfifo(f.Path("level.txt").c_str(), 0644), 0);
         },
         true, false,
         [](ScoreFolder& f) {
             EXPECT_TRUE(fs::is_fifo(f.Path("level.txt")));
             EXPECT_EQ(f.Get("Rank.txt"), kSavedFromExample);
         }},
    };
    for (const OddCase& c : cases) RunOddCase(c);
}

// A device node in place of Rank.txt: read as damaged, never written over. Only where the
// test may make one.
TEST(HostileFolder, DeviceInPlaceOfRankTxtIsNeverWrittenOver) {
    ScoreFolder probe("device-probe");
    if (mknod(probe.Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here (needs CAP_MKNOD)";
    RunOddCase({"a device as Rank.txt",
                [](ScoreFolder& f) {
                    ASSERT_EQ(mknod(f.Path("Rank.txt").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
                },
                true, true,
                [](ScoreFolder& f) {
                    struct stat info {};
                    ASSERT_EQ(lstat(f.Path("Rank.txt").c_str(), &info), 0);
                    EXPECT_TRUE(S_ISCHR(info.st_mode));
                }});
}

// Only files named as the game names its temporary files, for Rank.txt and its backups,
// and not held by a writer that is still alive; beside a linked Rank.txt's target as well.
TEST(HostileFolder, LeftoversOfASaveCutShortAloneGoAtStart) {
    ScoreFolder f("leftovers");
    ScoreFolder synced("synced");
    f.Put("level.txt", testing::kGoodLevelFile);
    synced.Put("scores.txt", kExampleRank);
    fs::create_symlink(synced.Path("scores.txt"), f.Path("Rank.txt"));
    const std::vector<std::string> ours = {".Rank.txt.saving-AbC123", ".Rank.txt.bak.saving-x1Y2z3",
                                           ".Rank.txt.bak.4.saving-QwErTy"};
    const std::vector<std::string> notOurs = {
        "Rank.txt.backup",           // the player's own copy
        "Rank.txt.AbC123",           //
        ".Rank.txt.saving-abc",      // not what mkstemp makes
        ".Rank.txt.saving-ab#123",   //
        ".level.txt.saving-AbC123",  // not a file the game writes
        ".Rank.txt.bak.07.saving-AbC123",
        ".Rank.txt.saving-Locked",  // a live writer's
    };
    for (const std::string& name : ours) f.Put(name, "half");
    for (const std::string& name : notOurs) f.Put(name, "kept");
    synced.Put(".scores.txt.saving-ZZZZZZ", "half");
    synced.Put(".notes.txt.saving-ZZZZZZ", "kept");
    fs::create_directory(f.Path(".Rank.txt.saving-Folder"));
    f.Put("victim", "kept");
    fs::create_symlink(f.Path("victim"), f.Path(".Rank.txt.saving-Linked"));

    const int writer = open(f.Path(".Rank.txt.saving-Locked").c_str(), O_RDONLY);
    ASSERT_EQ(flock(writer, LOCK_EX), 0);
    ScoreGame game(f.Dir());
    game.Start();
    close(writer);

    EXPECT_TRUE(game.Messages().empty());
    for (const std::string& name : ours) EXPECT_FALSE(fs::exists(f.Path(name))) << name;
    for (const std::string& name : notOurs) EXPECT_EQ(f.Get(name), "kept") << name;
    EXPECT_TRUE(fs::is_directory(f.Path(".Rank.txt.saving-Folder")));
    EXPECT_TRUE(fs::is_symlink(f.Path(".Rank.txt.saving-Linked")));
    EXPECT_EQ(f.Get("victim"), "kept");
    EXPECT_FALSE(fs::exists(synced.Path(".scores.txt.saving-ZZZZZZ")));
    EXPECT_EQ(synced.Get(".notes.txt.saving-ZZZZZZ"), "kept");
}

// What a child found in the folder after starting and saving twice: the messages, and
// whether each file is as before.
std::string StartAndSaveTwice(const ScoreFolder& f, const std::vector<std::string>& files) {
    std::vector<std::string> before;
    for (const std::string& name : files) before.push_back(f.Get(name));
    const std::vector<std::string> namesBefore = f.Files();
    ScoreGame game(f.Dir());
    game.Start();
    game.form.joybutton1Click();  // a device switch saves at once
    game.Save();                  // and so does the end
    std::string report;
    for (const std::string& m : game.Messages()) report += "message: " + m + "\n";
    for (size_t k = 0; k < files.size(); ++k)
        report += files[k] + (f.Get(files[k]) == before[k] ? " kept\n" : " changed\n");
    // The save's lock is the one name a save may add.
    std::vector<std::string> namesAfter = f.Files();
    std::erase(namesAfter, "Rank.txt.lock");
    if (namesAfter != namesBefore) report += "names changed\n";
    return report;
}

// A backup from an earlier damaged file, which must outlive every failure.
const std::string kEarlierBackup = "an earlier backup\r\n";

struct DeniedCase {
    const char* name;
    std::string rank;
    std::vector<std::string> messages;  // what each message says, in part
};

const std::vector<DeniedCase> kDeniedCases = {
    // Each failure names the file and its folder.
    {"whole Rank.txt",
     kExampleRank,
     {"Rank.txt を保存できません（Rank.txt in /", "Rank.txt を保存できません（Rank.txt in /"}},
    // The backup cannot be written: Rank.txt is not replaced either.
    {"damaged Rank.txt",
     kDamagedRank,
     {kDamageMessage, "控えに残せないので保存しません（Rank.txt.bak in /",
      "控えに残せないので保存しません（Rank.txt.bak in /"}},
};

void ExpectReport(const std::string& report, const DeniedCase& c) {
    std::string expected;
    std::vector<std::string> lines;
    size_t k = 0;
    for (size_t start = 0; start < report.size();) {
        const size_t end = report.find('\n', start);
        lines.push_back(report.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& part : c.messages) {
        ASSERT_LT(k, lines.size()) << report;
        EXPECT_NE(lines[k++].find(part), std::string::npos) << report;
    }
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(k), lines.end()),
              (std::vector<std::string>{"Rank.txt kept", "Rank.txt.bak kept", "level.txt kept"}))
        << report;
}

// Tests run as root, who may write anywhere: the game runs as `nobody` in a child.
TEST(HostileFolder, ReadOnlyFolderForAPlayerWithoutRights) {
    const passwd* nobody = getpwnam("nobody");
    if (getuid() == 0 && !nobody) GTEST_SKIP() << "running as root and there is no user nobody";
    for (const DeniedCase& c : kDeniedCases) {
        SCOPED_TRACE(c.name);
        ScoreFolder f("readonly");
        f.Put("level.txt", testing::kGoodLevelFile);
        f.Put("Rank.txt", c.rank);
        f.Put("Rank.txt.bak", kEarlierBackup);
        fs::permissions(f.Path(""), fs::perms(0555));
        const testing::ChildResult r = testing::RunInChild([&](int fd) {
            if (getuid() == 0 && (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0))
                return testing::kChildCannot;
            testing::WriteReport(fd,
                                 StartAndSaveTwice(f, {"Rank.txt", "Rank.txt.bak", "level.txt"}));
            return 0;
        });
        fs::permissions(f.Path(""), fs::perms(0755));
        if (r.status == testing::kChildCannot) GTEST_SKIP() << "cannot become the user nobody";
        ASSERT_EQ(r.status, 0) << r.report;
        ExpectReport(r.report, c);
    }
}

// A disk that is full: a small tmpfs filled up, in a mount namespace of the child's own
// so that nothing outlives the test.
TEST(HostileFolder, FullDiskKeepsTheOldFilesAndTheGameGoesOn) {
    for (const DeniedCase& c : kDeniedCases) {
        SCOPED_TRACE(c.name);
        ScoreFolder f("fulldisk");
        const testing::ChildResult r = testing::RunInChild([&](int fd) {
            if (unshare(CLONE_NEWNS) != 0 ||
                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("tmpfs", f.Path("").c_str(), "tmpfs", 0, "size=64k") != 0)
                return testing::kChildCannot;
            f.Put("level.txt", testing::kGoodLevelFile);
            f.Put("Rank.txt", c.rank);
            f.Put("Rank.txt.bak", kEarlierBackup);
            // Fill what is left, to the last block.
            const int filler = open(f.Path("filler").c_str(), O_WRONLY | O_CREAT, 0644);
            const std::string block(4096, 'x');
            while (write(filler, block.data(), block.size()) > 0) {
            }
            while (write(filler, "x", 1) > 0) {
            }
            close(filler);
            std::string report = StartAndSaveTwice(f, {"Rank.txt", "Rank.txt.bak", "level.txt"});
            // With room again, the next save goes through.
            fs::remove(f.Path("filler"));
            ScoreGame again(f.Dir());
            again.Start();
            again.Save();
            const bool saved = CountSaying(again.Messages(), "保存") == 0 &&
                               (c.rank == kExampleRank || f.Get("Rank.txt.bak.1") == c.rank);
            report += "saved: " + std::string(saved ? "yes" : "no") + "\n";
            testing::WriteReport(fd, report);
            return 0;
        });
        if (r.status == testing::kChildCannot)
            GTEST_SKIP() << "cannot mount a small tmpfs here (needs CAP_SYS_ADMIN)";
        ASSERT_EQ(r.status, 0) << r.report;
        const size_t savedAt = r.report.rfind("saved: ");
        ASSERT_NE(savedAt, std::string::npos) << r.report;
        EXPECT_EQ(r.report.substr(savedAt), "saved: yes\n") << r.report;
        ExpectReport(r.report.substr(0, savedAt), c);
    }
}

}  // namespace
}  // namespace pekorin
