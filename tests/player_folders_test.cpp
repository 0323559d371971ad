// Where the game looks for its data and keeps the player's files: the build tree, an
// installed tree that the player cannot write, a folder named on the command line, and the
// player's folders whatever the environment says of them.
#include "runner/player_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/settings.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;

// A file that is missing reads as an empty string, so comparing with the expected text fails for
// it too.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, closed at the end of its statement, so the text is on file when Put
// returns. A file already there is replaced.
void Put(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A build tree (data beside the executable) and an installed tree (data in the data folder
// the installed executable looks in), side by side in a scratch folder.
class Trees : public testing::Test {
  protected:
    // The process number keeps test programs running at the same time apart, and clearing the
    // folder first removes what a stopped run with the same number left. The build folder gets no
    // Rank.txt, which PreparingTouchesNothingUnlessTheScoresLiveApart depends on.
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("pekorin_where_" + std::to_string(getpid()));
        fs::remove_all(root_);
        Put(root_ / "build" / "level.txt", "titles");
        fs::create_directories(root_ / "prefix" / "bin");
        Put(InstalledData() / "level.txt", "titles");
        Put(InstalledData() / "Rank.txt", "shipped scores");
    }
    // Googletest calls this after a failed ASSERT as well, so the scratch folder goes either way.
    void TearDown() override { fs::remove_all(root_); }

    // The data folders expected of LocateData end in a slash, so that a file name can be appended
    // directly.
    std::string Dir(const fs::path& path) const { return path.string() + "/"; }
    // The path is normalised as text, without looking at the disk, so SetUp can use it before the
    // folder exists and the tests can compare it as a string.
    fs::path InstalledData() const {
        return (root_ / "prefix" / "bin" / PEKORIN_DATA_FROM_BIN).lexically_normal();
    }

    fs::path root_;
};

// Whether a folder is writable comes from the table and not from real permissions, so the cases
// give the same answers when the tests run as root.
TEST_F(Trees, DataAndScoresAreFoundWhereThePlayerExpects) {
    const std::string xdg = (root_ / "xdg").string();
    const std::string player = xdg + "/pekorin";
    const std::string build = Dir(root_ / "build");
    const std::string installedBin = Dir(root_ / "prefix" / "bin");
    const std::string installed = Dir(InstalledData());
    const std::string named = (root_ / "named").string();
    // The first four values after the name go in, the last three are expected back. An empty
    // playerData means there is no player's folder, and an empty rankFile that the scores have
    // nowhere to go. For example, the read-only build tree sends its scores to
    // xdg/pekorin/Rank.txt with perUser true, but with an empty playerData it falls back to
    // Rank.txt beside the data.
    const struct Case {
        const char* what;
        std::optional<std::string> dataDirOption;
        std::string exeDir;
        std::string playerData;
        bool writable;
        std::string dataDir, rankFile;
        bool perUser;
    } cases[] = {
        {"build tree", {}, build, player, true, build, build + "Rank.txt", false},
        {"build tree, no slash",
         {},
         (root_ / "build").string(),
         player,
         true,
         build,
         build + "Rank.txt",
         false},
        {"read-only build tree", {}, build, player, false, build, xdg + "/pekorin/Rank.txt", true},
        {"installed", {}, installedBin, player, false, installed, xdg + "/pekorin/Rank.txt", true},
        {"installed, no player's folder", {}, installedBin, "", false, installed, "", false},
        {"read-only build tree, no player's folder",
         {},
         build,
         "",
         false,
         build,
         build + "Rank.txt",
         false},
        // As root, or installed into the player's own prefix: an upgrade would still
        // replace the package's folder and the scores with it.
        {"installed into a writable prefix",
         {},
         installedBin,
         player,
         true,
         installed,
         xdg + "/pekorin/Rank.txt",
         true},
        {"--data-dir, even read-only", named, installedBin, player, false, named + "/",
         named + "/Rank.txt", false},
        {"no data anywhere",
         {},
         Dir(root_ / "empty"),
         player,
         true,
         Dir(root_ / "empty"),
         Dir(root_ / "empty") + "Rank.txt",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each case: it stays empty unless LocateData calls the lambda, which is how the
        // last check tells that no question was asked.
        std::string asked;
        const DataLocation where =
            LocateData(c.dataDirOption, c.exeDir, c.playerData, [&](const std::string& dir) {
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

TEST_F(Trees, FirstStartCopiesTheShippedScoresAndLaterStartsKeepThePlayers) {
    // None of these three levels exists yet, so preparing the score file has to make them all
    // before it can copy.
    const std::string player = (root_ / "xdg" / "deep" / "pekorin").string();
    const DataLocation where = LocateData({}, Dir(root_ / "prefix" / "bin"), player,
                                          [](const std::string&) { return false; });
    // The rest of the test makes sense only when the scores live apart from the data, so it stops
    // here otherwise.
    ASSERT_TRUE(where.perUser);
    EXPECT_EQ(PrepareScoreFile(where).error(), "");
    EXPECT_EQ(Slurp(where.rankFile), "shipped scores");

    // Different text from the shipped scores, so that a second copy over the player's file would
    // show.
    Put(where.rankFile, "the player's own");
    EXPECT_EQ(PrepareScoreFile(where).error(), "");
    EXPECT_EQ(Slurp(where.rankFile), "the player's own");
    // The shipped file must come through both calls unchanged.
    EXPECT_EQ(Slurp(InstalledData() / "Rank.txt"), "shipped scores");
}

TEST_F(Trees, PreparingTouchesNothingUnlessTheScoresLiveApart) {
    // The build tree is writable here, so the scores belong beside the data and perUser is false.
    // SetUp put no Rank.txt there: its absence must be no error, and preparing must not create
    // one.
    const DataLocation beside =
        LocateData({}, Dir(root_ / "build"), "", [](const std::string&) { return true; });
    EXPECT_EQ(PrepareScoreFile(beside).error(), "");
    EXPECT_FALSE(fs::exists(beside.rankFile));
}

TEST_F(Trees, AFolderThatCannotBeMadeIsReported) {
    // A file where the folder should be stops even root.
    Put(root_ / "blocked", "a file");
    const DataLocation where =
        LocateData({}, Dir(root_ / "prefix" / "bin"), (root_ / "blocked" / "pekorin").string(),
                   [](const std::string&) { return false; });
    // The message is searched for the folder's path alone, which leaves its wording free to
    // change.
    const std::string why = PrepareScoreFile(where).error();
    EXPECT_NE(why.find((root_ / "blocked" / "pekorin").string()), std::string::npos) << why;
}

// The player's folders for each thing the environment may say of them. The home used is
// a scratch folder, so that user-dirs.dirs can be put in it.
TEST_F(Trees, PlayerFoldersFollowOneRuleWhateverTheEnvironmentSays) {
    // The home gets its own user-dirs.dirs below, while the account folder is never created. That
    // is why cases falling back to the account expect plain Pictures where those using home expect
    // Bilder.
    const std::string home = (root_ / "home").string();
    const std::string account = (root_ / "account").string();
    const std::string r = root_.string();
    // The $HOME in the file stands for the home given in the sources, so the pictures land in
    // home/Bilder. The comment and the desktop entry are there to be passed over.
    Put(root_ / "home" / ".config" / "user-dirs.dirs",
        "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    // This one counts when XDG_CONFIG_HOME is r/config. The first case uses that folder too, yet
    // expects r/pictures, because a pictures folder named outright goes before the file.
    Put(root_ / "config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/pictures\"\n");
    // A file where the home should be: nothing can be made in it.
    Put(root_ / "file-home", "not a folder");
    const std::string fileHome = (root_ / "file-home").string();
    const struct Case {
        const char* what;
        // Filled by position: HOME, the XDG data, config and pictures folders, the account's home,
        // then the system's own application and pictures folders. An empty string means that
        // source says nothing, so a value put in the wrong place still compiles but tests another
        // rule.
        FolderSources sources;
        // The folders expected, each ending in the game's own pekorin folder; empty where the
        // sources give no place for it. The system's application folder serves for both data and
        // settings, as the last case shows.
        std::string data, settings, screenshots;
        // Whether a message is expected. A missing data folder alone does not bring one: the case
        // with just XDG_CONFIG_HOME expects empty data, yet settings and screenshots are found and
        // there is no problem.
        bool problem;
    } cases[] = {
        {"all named",
         {home, r + "/data", r + "/config", r + "/pictures", account, "", ""},
         r + "/data/pekorin",
         r + "/config/pekorin",
         r + "/pictures/pekorin",
         false},
        {"HOME alone; user-dirs.dirs names the pictures",
         {home, "", "", "", account, "", ""},
         home + "/.local/share/pekorin",
         home + "/.config/pekorin",
         home + "/Bilder/pekorin",
         false},
        {"HOME with a slash at the end",
         {home + "/", "", "", "", account, "", ""},
         home + "/.local/share/pekorin",
         home + "/.config/pekorin",
         home + "/Bilder/pekorin",
         false},
        {"HOME unset or empty: the account's home",
         {"", "", "", "", account, "", ""},
         account + "/.local/share/pekorin",
         account + "/.config/pekorin",
         account + "/Pictures/pekorin",
         false},
        {"HOME relative: the account's home",
         {"somewhere/home", "", "", "", account, "", ""},
         account + "/.local/share/pekorin",
         account + "/.config/pekorin",
         account + "/Pictures/pekorin",
         false},
        {"no home at all", {"", "", "", "", "", "", ""}, "", "", "", true},
        {"no home, relative XDG folders",
         {"", "data", "config", "pictures", "", "", ""},
         "",
         "",
         "",
         true},
        {"no home, but absolute XDG folders",
         {"", r + "/data", r + "/config", r + "/pictures", "", "", ""},
         r + "/data/pekorin",
         r + "/config/pekorin",
         r + "/pictures/pekorin",
         false},
        {"no home, XDG_CONFIG_HOME's user-dirs.dirs names the pictures",
         {"", "", r + "/config", "", "", "", ""},
         "",
         r + "/config/pekorin",
         "/srv/pictures/pekorin",
         false},
        {"relative XDG folders count as unset",
         {home, "data", "./config", "pictures", account, "", ""},
         home + "/.local/share/pekorin",
         home + "/.config/pekorin",
         home + "/Bilder/pekorin",
         false},
        // Named as it is: the save then says what went wrong, rather than the files
        // turning up somewhere the player never looks.
        {"unwritable HOME",
         {fileHome, "", "", "", account, "", ""},
         fileHome + "/.local/share/pekorin",
         fileHome + "/.config/pekorin",
         fileHome + "/Pictures/pekorin",
         false},
        {"unwritable XDG_CONFIG_HOME",
         {home, "", fileHome, "", account, "", ""},
         home + "/.local/share/pekorin",
         fileHome + "/pekorin",
         home + "/Pictures/pekorin",
         false},
        {"the system's own folders (Windows) before the XDG ones",
         {home, r + "/data", r + "/config", r + "/pictures", account, r + "/roaming", r + "/pics"},
         r + "/roaming/pekorin",
         r + "/roaming/pekorin",
         r + "/pics/pekorin",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PlayerFolders f = FindPlayerFolders(c.sources);
        EXPECT_EQ(f.data, c.data);
        EXPECT_EQ(f.settings, c.settings);
        EXPECT_EQ(f.screenshots, c.screenshots);
        // Without a settings folder the file name must be empty as well, never "/settings.ini" at
        // the root of the disk.
        EXPECT_EQ(f.SettingsFile(), c.settings.empty() ? "" : c.settings + "/settings.ini");
        EXPECT_EQ(!f.problem.empty(), c.problem) << f.problem;
        // A relative path would depend on the folder the game was started from, so a result is
        // either absolute or empty.
        for (const std::string* folder : {&f.data, &f.settings, &f.screenshots})
            EXPECT_TRUE(folder->empty() || fs::path(*folder).is_absolute()) << *folder;
    }
}

TEST_F(Trees, WithoutAHomeTheGameSaysWhatItKeepsNot) {
    // All sources are empty here, as with no HOME, no account's home and no XDG folders.
    const PlayerFolders f = FindPlayerFolders({});
    // These look for fragments, so the sentence around them may change as long as it names the
    // cause and the two things not kept.
    EXPECT_NE(f.problem.find("no home folder"), std::string::npos) << f.problem;
    EXPECT_NE(f.problem.find("settings"), std::string::npos) << f.problem;
    EXPECT_NE(f.problem.find("screenshots"), std::string::npos) << f.problem;
    // An installed game then has nowhere for the scores; a build tree keeps them with it.
    EXPECT_EQ(
        LocateData({}, Dir(root_ / "prefix" / "bin"), f.data, [](auto&) { return false; }).rankFile,
        "");
}

TEST_F(Trees, AnUnwritableSettingsFolderIsNamedWhenSaving) {
    // The home is a plain file, so the settings path below it has a name but cannot be created,
    // even by root.
    Put(root_ / "file-home", "not a folder");
    const PlayerFolders f =
        FindPlayerFolders({(root_ / "file-home").string(), "", "", "", "", "", ""});
    // The settings saved are defaults, since just the failure matters: the error must contain the
    // folder, so that the player can see which place was refused.
    const std::string why = SaveSettings(f.SettingsFile(), {}, {}).error();
    EXPECT_NE(why.find(f.settings), std::string::npos) << why;
}

TEST(PlayerFoldersFromSystem, HomeComesFromTheEnvironmentAndTheAccount) {
    const char* kept = std::getenv("HOME");
    // Copied before the environment is changed, because the pointer from getenv may no longer be
    // valid after setenv or unsetenv. From here on kept serves just to tell whether HOME was set
    // at all.
    const std::string saved = kept ? kept : "";
    unsetenv("HOME");
    const FolderSources unset = FolderSourcesFromSystem();
    setenv("HOME", "/nowhere/home", 1);
    const FolderSources set = FolderSourcesFromSystem();
    // HOME belongs to the whole process, so it is put back before the checks and later tests see
    // what they would have seen. An unset HOME is unset again and not left as an empty string.
    if (kept)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
    EXPECT_EQ(unset.home, "");
    // With HOME unset the account's home must still be found, so the test has to run under an
    // account that has one.
    EXPECT_NE(unset.accountHome, "");
    EXPECT_EQ(set.home, "/nowhere/home");
}

TEST(CanWriteDirectory, AnswersForTheFolderItself) {
    // The Trees tests also need this folder to be writable, as their scratch folders are made in
    // it.
    EXPECT_TRUE(CanWriteDirectory(fs::temp_directory_path().string()));
    // A folder that does not exist counts as one that cannot be written.
    EXPECT_FALSE(CanWriteDirectory("/nonexistent/pekorin"));
}

}  // namespace
}  // namespace pekorin
