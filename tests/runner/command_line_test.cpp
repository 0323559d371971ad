#include "app/command_line.h"

#include <gtest/gtest.h>

namespace pekorin {
namespace {

TEST(CommandLineTest, EveryOptionLandsInItsField) {
    Options o;
    std::string error;
    ASSERT_EQ(
        ParseCommandLine({"--headless", "--frames", "120", "--seed=4294967295", "--data-dir",
                          "/tmp/d", "--script", "-", "--trace=t.jsonl", "--screenshot", "3:a.png",
                          "--screenshot=40:dir/b:c.png", "--where", "--lang", "en"},
                         o, error),
        CommandLineResult::Run)
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.where);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.trace, "t.jsonl");
    const std::vector<std::pair<int64_t, std::string>> shots = {{3, "a.png"}, {40, "dir/b:c.png"}};
    EXPECT_EQ(o.screenshots, shots);
    EXPECT_EQ(o.language, Language::English);
    ASSERT_EQ(ParseCommandLine({"--lang=ja"}, o, error), CommandLineResult::Run) << error;
    EXPECT_EQ(o.language, Language::Japanese);
}

TEST(CommandLineTest, NoArgumentsMeanTheWindowWithDefaults) {
    Options o;
    std::string error;
    ASSERT_EQ(ParseCommandLine({}, o, error), CommandLineResult::Run);
    EXPECT_FALSE(o.headless || o.where);
    EXPECT_FALSE(o.frames || o.seed || o.dataDir || o.script || o.trace || o.language);
    EXPECT_EQ(ParseCommandLine({"--trace", "x", "--help"}, o, error), CommandLineResult::Help);
    EXPECT_EQ(ParseCommandLine({"--headless", "--version", "--bogus"}, o, error),
              CommandLineResult::Version);
}

TEST(CommandLineTest, BadArgumentsSayWhatIsWrong) {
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
    };
    for (const auto& [args, expected] : cases) {
        SCOPED_TRACE(args.front());
        Options o;
        std::string error;
        EXPECT_EQ(ParseCommandLine(args, o, error), CommandLineResult::Error);
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace pekorin
