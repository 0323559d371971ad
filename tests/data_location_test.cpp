// Where the game looks for its data and keeps the scores: the build tree, an installed tree
// that the player cannot write, and a folder named on the command line.
#include "app/data_location.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace pekorin {
namespace {

namespace fs = std::filesystem;

// Reads bytes unchanged. A file that cannot be opened gives an empty string, not an error.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes missing parent folders and replaces an existing file. The temporary stream closes at the
// end of the statement, so the text is on disk when Put returns.
void Put(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A build tree (data beside the executable) and an installed tree (data in the data folder
// the installed executable looks in), side by side in a scratch folder.
class Trees : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("pekorin_where_" + std::to_string(getpid()));
        // Clears what an earlier process with the same id may have left after being stopped before
        // TearDown.
        fs::remove_all(root_);
        Put(root_ / "build" / "level.txt", "titles");
        fs::create_directories(root_ / "prefix" / "bin");
        Put(InstalledData() / "level.txt", "titles");
        // Only the installed tree ships scores; the build tree has none, which lets a test notice
        // a score file made there by mistake.
        Put(InstalledData() / "Rank.txt", "shipped scores");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Adds the closing slash that LocateData puts on its folders, since the tests compare whole
    // strings.
    std::string Dir(const fs::path& path) const { return path.string() + "/"; }
    fs::path InstalledData() const {
        // Folds any ".." steps out of the joined path, so that it equals the folder LocateData
        // returns as text and not merely as a place on disk.
        return (root_ / "prefix" / "bin" / PEKORIN_DATA_FROM_BIN).lexically_normal();
    }

    fs::path root_;
};

TEST_F(Trees, DataAndScoresAreFoundWhereThePlayerExpects) {
    const std::string home = Dir(root_ / "home");
    const std::string xdg = (root_ / "xdg").string();
    const std::string build = Dir(root_ / "build");
    const std::string installedBin = Dir(root_ / "prefix" / "bin");
    const std::string installed = Dir(InstalledData());
    const std::string named = (root_ / "named").string();
    // The first fields are LocateData's input, with writable as the answer its folder check will
    // get; the last three are what must come out. For example, a build tree that cannot be written
    // keeps its data folder but moves the scores to the XDG folder.
    const struct Case {
        const char* what;
        // Holds a value only in the --data-dir case. That folder is never created, and it still
        // must be taken as named.
        std::optional<std::string> dataDirOption;
        std::string exeDir;
        UserDirs user;
        bool writable;
        std::string dataDir, rankFile;
        // True when the scores live in the player's own folder and not beside the data.
        bool perUser;
    } cases[] = {
        {"build tree", {}, build, {xdg, home}, true, build, build + "Rank.txt", false},
        {"build tree, no slash",
         {},
         (root_ / "build").string(),
         {xdg, home},
         true,
         build,
         build + "Rank.txt",
         false},
        {"read-only build tree",
         {},
         build,
         {xdg, home},
         false,
         build,
         xdg + "/pekorin/Rank.txt",
         true},
        {"installed",
         {},
         installedBin,
         {xdg, home},
         false,
         installed,
         xdg + "/pekorin/Rank.txt",
         true},
        {"installed, no XDG_DATA_HOME",
         {},
         installedBin,
         {"", home},
         false,
         installed,
         home + ".local/share/pekorin/Rank.txt",
         true},
        {"installed, relative XDG_DATA_HOME",
         {},
         installedBin,
         {"rel/data", home},
         false,
         installed,
         home + ".local/share/pekorin/Rank.txt",
         true},
        // As root, or installed into the player's own prefix: an upgrade would still
        // replace the package's folder and the scores with it.
        {"installed into a writable prefix",
         {},
         installedBin,
         {xdg, home},
         true,
         installed,
         xdg + "/pekorin/Rank.txt",
         true},
        {"--data-dir, even read-only",
         named,
         installedBin,
         {xdg, home},
         false,
         named + "/",
         named + "/Rank.txt",
         false},
        {"no data anywhere",
         {},
         Dir(root_ / "empty"),
         {xdg, home},
         true,
         Dir(root_ / "empty"),
         Dir(root_ / "empty") + "Rank.txt",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keeps its initial value unless LocateData calls the check, so it shows both whether the
        // check ran and for which folder.
        std::string asked;
        const DataLocation where =
            LocateData(c.dataDirOption, c.exeDir, c.user, [&](const std::string& dir) {
                asked = dir;
                return c.writable;
            });
        EXPECT_EQ(where.dataDir, c.dataDir);
        EXPECT_EQ(where.rankFile, c.rankFile);
        EXPECT_EQ(where.perUser, c.perUser);
        // Beside the executable only the data folder's own writability decides; the
        // installed layout and --data-dir do not ask.
        EXPECT_EQ(asked, !c.dataDirOption && c.dataDir != installed ? c.dataDir : "");
    }
}

// Walks through two starts. Neither "xdg" nor "deep" exists yet, so preparing the file has to
// create the whole chain of folders before it can copy.
TEST_F(Trees, FirstStartCopiesTheShippedScoresAndLaterStartsKeepThePlayers) {
    const UserDirs user{(root_ / "xdg" / "deep").string(), ""};
    const DataLocation where = LocateData({}, Dir(root_ / "prefix" / "bin"), user,
                                          [](const std::string&) { return false; });
    // Without a separate player folder the rest of the test would prove nothing, so it stops here.
    ASSERT_TRUE(where.perUser);
    EXPECT_EQ(PrepareScoreFile(where), "");
    EXPECT_EQ(Slurp(where.rankFile), "shipped scores");

    // Stands for scores saved during play. The second call must see that the file exists and leave
    // it alone.
    Put(where.rankFile, "the player's own");
    EXPECT_EQ(PrepareScoreFile(where), "");
    EXPECT_EQ(Slurp(where.rankFile), "the player's own");
    // The player's scores must not find their way back into the shipped file.
    EXPECT_EQ(Slurp(InstalledData() / "Rank.txt"), "shipped scores");
}

// The build tree is writable here, so the score file belongs beside the data and there is nothing
// to copy. It did not exist before, and it must not appear.
TEST_F(Trees, PreparingTouchesNothingUnlessTheScoresLiveApart) {
    const DataLocation beside =
        LocateData({}, Dir(root_ / "build"), {"", ""}, [](const std::string&) { return true; });
    EXPECT_EQ(PrepareScoreFile(beside), "");
    EXPECT_FALSE(fs::exists(beside.rankFile));
}

TEST_F(Trees, AFolderThatCannotBeMadeIsReported) {
    // A file where the folder should be stops even root.
    Put(root_ / "blocked", "a file");
    // The file "blocked" is given as the XDG folder, so "blocked/pekorin" would have to be made
    // inside a file.
    const DataLocation where =
        LocateData({}, Dir(root_ / "prefix" / "bin"), {(root_ / "blocked").string(), ""},
                   [](const std::string&) { return false; });
    const std::string why = PrepareScoreFile(where);
    // The returned reason must name the folder that could not be made, so that the player can tell
    // what is in the way.
    EXPECT_NE(why.find((root_ / "blocked" / "pekorin").string()), std::string::npos) << why;
}

// A folder that does not exist answers false; the check must not throw.
TEST(CanWriteDirectory, AnswersForTheFolderItself) {
    EXPECT_TRUE(CanWriteDirectory(fs::temp_directory_path().string()));
    EXPECT_FALSE(CanWriteDirectory("/nonexistent/pekorin"));
}

}  // namespace
}  // namespace pekorin
