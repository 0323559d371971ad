/*
 * Checks how an argument list becomes a Command and a filled Options, how a bad list is refused,
 * and whether the usage text agrees with the folders the program looks up. The parsing tests hand
 * ParseCommandLine a list and an Options that it fills in place, then look at the Result before
 * reading either the command or the error from it. The usage test feeds FindPlayerFolders made-up
 * sources, respells the paths it returns as a player would see them, and searches UsageText for
 * them.
 */
#include "runner/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "runner/player_folders.h"

namespace pekorin {
namespace {

// Values come both as a separate argument and after an equals sign, mixed in one list so that each
// form is read beside the other. The seed is 2^32 - 1, the largest that is accepted.
TEST(CommandLineTest, EveryOptionLandsInItsField) {
    Options o;
    const Result<Command> all =
        ParseCommandLine({"--headless", "--frames", "120", "--seed=4294967295", "--data-dir",
                          "/tmp/d", "--script", "-", "--trace=t.jsonl", "--screenshot", "3:a.png",
                          "--screenshot=40:dir/b:c.png", "--where", "--lang", "en"},
                         o);
    // An ASSERT rather than an EXPECT, because the command can be read only from a parse that
    // succeeded.
    ASSERT_TRUE(all) << all.error();
    EXPECT_EQ(*all, Command::Run);
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.where);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.trace, "t.jsonl");
    // The frame ends at the first colon and the rest is the path, so 40:dir/b:c.png gives 40 and
    // dir/b:c.png. A repeated --screenshot adds to the list in the order given instead of
    // replacing the earlier one.
    const std::vector<std::pair<int64_t, std::string>> shots = {{3, "a.png"}, {40, "dir/b:c.png"}};
    EXPECT_EQ(o.screenshots, shots);
    EXPECT_EQ(o.language, Language::English);
    // The same Options still holds English here, so Japanese can only have come from this parse.
    const Result<Command> japanese = ParseCommandLine({"--lang=ja"}, o);
    ASSERT_TRUE(japanese) << japanese.error();
    EXPECT_EQ(*japanese, Command::Run);
    EXPECT_EQ(o.language, Language::Japanese);

    // These options are accepted only together with both --headless and --replay; the refusals for
    // leaving one out are among the bad cases further down.
    Options check;
    const Result<Command> checking =
        ParseCommandLine({"--headless", "--replay", "r.pkreplay", "--max-frames", "100000",
                          "--proof-json=-", "--verify-against", "Rank.txt"},
                         check);
    ASSERT_TRUE(checking) << checking.error();
    EXPECT_EQ(check.maxFrames, 100000);
    EXPECT_EQ(check.proofJson, "-");

    // --lang may stand beside --submit, though playing and recording options may not.
    Options send;
    const Result<Command> sending = ParseCommandLine({"--submit", "r.pkreplay", "--lang=en"}, send);
    ASSERT_TRUE(sending) << sending.error();
    EXPECT_EQ(send.submit, "r.pkreplay");
    EXPECT_EQ(send.language, Language::English);
}

TEST(CommandLineTest, NoArgumentsMeanTheWindowWithDefaults) {
    Options o;
    const Result<Command> none = ParseCommandLine({}, o);
    ASSERT_TRUE(none) << none.error();
    EXPECT_EQ(*none, Command::Run);
    EXPECT_FALSE(o.headless || o.where);
    // One value set without being asked for is enough to fail this.
    EXPECT_FALSE(o.frames || o.seed || o.dataDir || o.script || o.trace || o.language);
    // --trace without --headless is refused on its own, yet a request for help still wins over
    // that.
    const Result<Command> help = ParseCommandLine({"--trace", "x", "--help"}, o);
    ASSERT_TRUE(help) << help.error();
    EXPECT_EQ(*help, Command::Help);
    // The unknown option after --version is not reported, so asking for the version succeeds
    // whatever follows it.
    const Result<Command> version = ParseCommandLine({"--headless", "--version", "--bogus"}, o);
    ASSERT_TRUE(version) << version.error();
    EXPECT_EQ(*version, Command::Version);
}

TEST(CommandLineTest, BadArgumentsSayWhatIsWrong) {
    // Each expected text is only a part of the message, so wording around it may change freely. A
    // switch that takes no value counts as unknown when given one, as in --headless=1. The seed
    // 4294967296 is 2^32, one past the largest allowed.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--headles"}, "unknown option '--headles'"},
        {{"-x"}, "unknown option '-x'"},
        {{"game.txt"}, "unknown option 'game.txt'"},
        {{"--headless=1"}, "unknown option '--headless=1'"},
        {{"--where=yes"}, "unknown option '--where=yes'"},
        {{"--version=2"}, "unknown option '--version=2'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--frames", "-1"}, "bad value '-1' for --frames"},
        {{"--frames", "12x"}, "bad value '12x' for --frames"},
        {{"--seed", "4294967296"}, "bad value '4294967296' for --seed"},
        {{"--data-dir="}, "bad value '' for --data-dir"},
        {{"--screenshot", "5"}, "bad value '5' for --screenshot"},
        {{"--screenshot", "5:"}, "bad value '5:' for --screenshot"},
        {{"--lang", "fr"}, "bad value 'fr' for --lang"},
        {{"--lang=EN"}, "bad value 'EN' for --lang"},
        {{"--lang"}, "--lang needs a value"},
        {{"--screenshot", ":a.png"}, "bad value ':a.png' for --screenshot"},
        {{"--script", "s.txt"}, "need --headless"},
        {{"--frames", "10", "--trace", "t.jsonl"}, "need --headless"},
        {{"--screenshot", "5:a.png"}, "need --headless"},
        // A table to place scores in means nothing without a replay checked headless.
        {{"--headless", "--verify-against", "Rank.txt"}, "needs --headless --replay"},
        {{"--replay", "r.pkreplay", "--verify-against", "Rank.txt"}, "needs --headless --replay"},
        {{"--headless", "--max-frames", "100"}, "--max-frames needs --headless --replay"},
        {{"--replay", "r.pkreplay", "--proof-json", "p.json"},
         "--proof-json needs --headless --replay"},
        {{"--headless", "--replay", "r.pkreplay", "--max-frames", "-1"},
         "bad value '-1' for --max-frames"},
        {{"--headless", "--replay", "r.pkreplay", "--max-frames", "1e6"},
         "bad value '1e6' for --max-frames"},
        // A checker reads standard output as one JSON object.
        {{"--headless", "--replay", "r.pkreplay", "--proof-json", "-", "--trace", "-"},
         "cannot both write standard output"},
        // A submission plays nothing: what a game would do is never silently dropped.
        {{"--submit"}, "--submit needs a value"},
        {{"--submit", "r.pkreplay", "--replay", "r.pkreplay"}, "--submit takes no other option"},
        {{"--submit", "r.pkreplay", "--record", "s.pkreplay"}, "--submit takes no other option"},
        {{"--fullscreen", "--submit", "r.pkreplay"}, "--submit takes no other option"},
        {{"--submit", "r.pkreplay", "--data-dir", "d"}, "--submit takes no other option"},
    };
    // Each list gets its own Options, so nothing set by one case can make another pass.
    for (const auto& [args, expected] : cases) {
        SCOPED_TRACE(args.front());
        Options o;
        const Result<Command> parsed = ParseCommandLine(args, o);
        EXPECT_FALSE(parsed);
        EXPECT_NE(parsed.error().find(expected), std::string::npos) << parsed.error();
    }
}

// The usage names the folders each system really keeps the scores and the settings in, as
// FindPlayerFolders finds them there, and none of the other system's: a Windows player told
// of ~/.local/share would look for their scores where there are none.
TEST(CommandLineTest, TheUsageNamesThePlayersFoldersOfItsOwnSystem) {
    // The pointer to member lets one loop fill a different source in each case.
    struct Case {
        FolderSystem system;
        // The source that names the folder (the others stay empty but the home), how the
        // usage spells it, and the folder it stands for.
        std::string FolderSources::*source;
        std::string spelled, standsFor;
        // Pieces of text that belong to the other system's paths and must appear nowhere in this
        // usage.
        std::vector<std::string> foreign;
    };
    const Case cases[] = {
        {FolderSystem::Xdg, &FolderSources::home, "~", "/home/p", {"%APPDATA%", "\\"}},
        {FolderSystem::Xdg, &FolderSources::xdgDataHome, "$XDG_DATA_HOME", "/data", {"%APPDATA%"}},
        {FolderSystem::Xdg,
         &FolderSources::xdgConfigHome,
         "$XDG_CONFIG_HOME",
         "/config",
         {"%APPDATA%"}},
        {FolderSystem::Windows,
         &FolderSources::appData,
         "%APPDATA%",
         "/roaming",
         {"XDG_", "~/", ".local", ".config"}},
    };
    for (const Case& c : cases) {
        const std::string usage = UsageText("pekorin", true, c.system);
        SCOPED_TRACE(c.spelled);
        FolderSources sources;
        sources.home = "/home/p";
        // Set after the home, which stays filled in every case, so a more specific source has to
        // win over it to be found below.
        sources.*c.source = c.standsFor;
        const PlayerFolders found = FindPlayerFolders(sources);
        int named = 0;
        for (std::string folder : {found.data, found.SettingsFile()}) {
            // A folder this source does not decide is passed over: with only the data source at
            // /data, one still under /home/p is skipped. The slash keeps /data from matching a
            // longer name such as /database.
            if (!folder.starts_with(c.standsFor + "/")) continue;
            // Swaps the made-up root for its spelling, so /data/x becomes $XDG_DATA_HOME/x.
            folder.replace(0, c.standsFor.size(), c.spelled);
            // The lookup is given forward slashes even for Windows, while its usage is written
            // with backslashes: /roaming/x is searched for as %APPDATA%\x.
            if (c.system == FolderSystem::Windows) std::ranges::replace(folder, '/', '\\');
            EXPECT_NE(usage.find(folder), std::string::npos)
                << "the usage does not name " << folder;
            ++named;
        }
        // Without this count, a case whose folders were both skipped would pass having compared
        // nothing.
        EXPECT_GT(named, 0) << "no folder of the player's under " << c.standsFor;
        for (const std::string& other : c.foreign)
            EXPECT_EQ(usage.find(other), std::string::npos) << "the usage names " << other;
    }
}

}  // namespace
}  // namespace pekorin
