// A score file whose lines were damaged without changing their order: whatever the mend
// makes of it, no value lands in another table, and none is joined with another or made up.
// What cannot be placed is left out, the player is told what, and the original is kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "score_folder.h"
#include "store/line_reader.h"
#include "store/rank_files.h"

namespace pekorin {
namespace {

const std::string kDamageMessage = "えらーがえららでえらららら（お前なんか変なトコいじったろ）";

// A file's value lines (2 to 17) as the game writes them, from the state that holds them.
std::vector<std::string> Values(const GameState& s) {
    std::vector<std::string> values = s.Table(ScoreTable::Hundred).Entries;
    values.push_back(std::to_string(s.LifetimeCount));
    const std::vector<std::string>& solo = s.Table(ScoreTable::Solo).Entries;
    values.insert(values.end(), solo.begin(), solo.end());
    values.push_back(s.P1DeviceText);
    values.push_back(s.P2DeviceText);
    return values;
}

// The file the game writes for these value lines.
std::string Written(const std::vector<std::string>& values) {
    GameState s;
    std::copy(values.begin(), values.begin() + 10, s.Table(ScoreTable::Hundred).Entries.begin());
    s.LifetimeCount = *ParseInteger(values[10]);
    std::copy(values.begin() + 11, values.begin() + 14, s.Table(ScoreTable::Solo).Entries.begin());
    s.P1Device = *ParseInteger(values[14]);
    s.P2Device = *ParseInteger(values[15]);
    return *RankFileText(s);
}

// A player's file high up both tables: the one-player scores reach into the hundred-critter
// ones, and the lifetime count is far above either.
const std::vector<std::string> kPlayersValues = {"797", "760", "733", "701", "650",    "612",
                                                 "580", "544", "520", "498", "123457", "701",
                                                 "650", "320", "1",   "-1"};

// A file made by hand, its scores beyond what the game can make: the mend leaves them out,
// but moves none.
const std::vector<std::string> kHandMadeValues = {"997", "990", "983", "976", "969",    "962",
                                                  "955", "948", "941", "937", "123457", "937",
                                                  "701", "650", "-1",  "1"};

std::string Shipped() {
    std::ifstream in(std::string(PEKORIN_ASSET_DIR) + "Rank.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes with CR, LF and the bytes that are no ASCII spelt out, for a failure to show.
std::string Spelt(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (u < 0x20 || u >= 0x7F)
            out += "\\x" + std::string(1, "0123456789ABCDEF"[u >> 4]) + "0123456789ABCDEF"[u & 15];
        else
            out += c;
    }
    return out;
}

// A line of a file being damaged: its text, its end, and the value line (0 to 15) it came
// from; -1 for the heading or a line that was never the game's.
struct Line {
    std::string text;
    std::string end;
    int value;
};

// A genuine file damaged once: its bytes, what was done, and the text a value line has
// after being cut short where it stands, which is the damage's own doing.
struct Damaged {
    std::string bytes;
    std::string what;
    std::map<int, std::string> cutShort;
};

enum class Damage {
    Delete,
    Cut,
    Duplicate,
    StrayCr,
    ExtraNumber,
    CutShort,
    LostLf,
    FileEnds,
    Count
};

class Damager {
  public:
    explicit Damager(uint32_t seed) : random_(seed) {}

    // The genuine file with each damage done to it in turn.
    Damaged Apply(const std::string& genuine, const std::vector<Damage>& damages) {
        std::vector<Line> lines;
        const std::vector<std::string> split = SplitLines(genuine, false);
        for (size_t k = 0; k < split.size(); ++k)
            lines.push_back({split[k], "\r\n", k == 0 ? -1 : static_cast<int>(k) - 1});
        Damaged d;
        for (const Damage damage : damages) Do(lines, damage, d);
        for (const Line& l : lines) d.bytes += l.text + l.end;
        return d;
    }

  private:
    void Do(std::vector<Line>& lines, Damage damage, Damaged& d) {
        // Only a line of two bytes or more can be cut, and only a value's be cut short.
        std::vector<size_t> fit;
        for (size_t k = 0; k < lines.size(); ++k)
            if ((damage != Damage::Cut && damage != Damage::CutShort) ||
                (lines[k].text.size() >= 2 && (damage == Damage::Cut || lines[k].value >= 0)))
                fit.push_back(k);
        if (fit.empty()) return;
        const size_t i = fit[Below(fit.size())];
        Line& line = lines[i];
        const std::string where = "line " + std::to_string(i + 1);
        if (!d.what.empty()) d.what += ", then ";
        switch (damage) {
            case Damage::Delete:
                d.what += "delete " + where;
                lines.erase(lines.begin() + static_cast<long>(i));
                break;
            case Damage::Cut: {
                const size_t at = 1 + Below(line.text.size() - 1);
                const std::string end = Below(2) == 0 ? "\r\n" : "\n";
                d.what += "cut " + where + " after " + std::to_string(at) + " bytes";
                const Line rest{line.text.substr(at), line.end, line.value};
                line.text.resize(at);
                line.end = end;
                lines.insert(lines.begin() + static_cast<long>(i) + 1, rest);
                break;
            }
            case Damage::Duplicate:
                d.what += "duplicate " + where;
                lines.insert(lines.begin() + static_cast<long>(i), line);
                break;
            case Damage::StrayCr: {
                const size_t at = Below(line.text.size() + 1);
                d.what += "a CR into " + where + " after " + std::to_string(at) + " bytes";
                line.text.insert(at, "\r");
                break;
            }
            case Damage::ExtraNumber: {
                const std::string number = Number(lines, i);
                d.what += "the extra line " + number + " before " + where;
                lines.insert(lines.begin() + static_cast<long>(i), {number, "\r\n", -1});
                break;
            }
            case Damage::CutShort:
                line.text.resize(1 + Below(line.text.size() - 1));
                d.what += where + " cut short to " + line.text;
                d.cutShort[line.value] = line.text;
                break;
            case Damage::LostLf:
                d.what += "the LF of " + where + " lost";
                line.end = "\r";
                break;
            case Damage::FileEnds: {
                const size_t at = Below(line.text.size() + 1);
                d.what += "the file ends in " + where + " after " + std::to_string(at) + " bytes";
                if (at < line.text.size() && line.value >= 0)
                    d.cutShort[line.value] = line.text.substr(0, at);
                line.text.resize(at);
                line.end.clear();
                lines.resize(i + 1);
                break;
            }
            case Damage::Count:
                break;
        }
    }

    size_t Below(size_t n) { return random_() % n; }

    // A number close to a neighbour's, as a hand or a tool might have added; or any at all.
    std::string Number(const std::vector<Line>& lines, size_t i) {
        const std::optional<int32_t> near = ParseInteger(lines[i].text);
        switch (Below(3)) {
            case 0:
                if (near) return std::to_string(std::max(0, *near - static_cast<int>(Below(30))));
                [[fallthrough]];
            case 1:
                return std::to_string(Below(1000));
            default:
                return std::to_string(Below(200000));
        }
    }

    std::mt19937 random_;
};

// Where each value read came from: its own place, or nothing (what a missing entry becomes).
// Entries of a table may move up over an entry left out, so each table's entries read must
// come in the order of its own.
std::string WrongValues(const std::vector<std::string>& genuine, const Damaged& d,
                        const GameState& s) {
    const auto own = [&](int v, const std::string& text) {
        const auto cut = d.cutShort.find(v);
        return text == genuine[static_cast<size_t>(v)] ||
               (cut != d.cutShort.end() && cut->second == text);
    };
    std::string wrong;
    const auto table = [&](const auto& entries, int first, const char* name) {
        int next = first;
        const int end = first + static_cast<int>(entries.size());
        for (const std::string& entry : entries) {
            if (entry.empty()) continue;
            while (next < end && !own(next, entry)) ++next;
            if (next == end) wrong += std::string(name) + " entry " + entry + "; ";
            ++next;
        }
    };
    table(s.Table(ScoreTable::Hundred).Entries, 0, "hundred-critter");
    table(s.Table(ScoreTable::Solo).Entries, 11, "one-player");
    const std::string lifetime = std::to_string(s.LifetimeCount);
    const auto cut = d.cutShort.find(10);
    if (s.LifetimeCount != 0 && !own(10, lifetime) &&
        (cut == d.cutShort.end() || ParseLeadingInt<int32_t>(cut->second) != s.LifetimeCount))
        wrong += "lifetime count " + lifetime + "; ";
    if (!s.P1DeviceText.empty() && !own(14, s.P1DeviceText))
        wrong += "device 1 " + s.P1DeviceText + "; ";
    if (!s.P2DeviceText.empty() && !own(15, s.P2DeviceText))
        wrong += "device 2 " + s.P2DeviceText + "; ";
    return wrong;
}

std::string Joined(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& v : values) text += (text.empty() ? "" : " ") + (v.empty() ? "_" : v);
    return text;
}

TEST(RankMend, DamageThatKeepsTheLinesInOrderNeverMovesJoinsOrInventsAValue) {
    const std::vector<std::pair<const char*, std::string>> genuine = {
        {"the example", Written(testing::kExampleRankValues)},
        {"the shipped file", Shipped()},
        {"a player's file", Written(kPlayersValues)},
        {"a file made by hand", Written(kHandMadeValues)},
    };
    Damager damager(20260229);
    constexpr int kTries = 150;
    int wrongReadings = 0;
    int readings = 0;
    for (const auto& [name, bytes] : genuine) {
        SCOPED_TRACE(name);
        GameState read;
        ASSERT_TRUE(ReadRankText(bytes, read));
        const std::vector<std::string> values = Values(read);
        for (int damage = 0; damage < static_cast<int>(Damage::Count); ++damage) {
            int wrongOfTheDamage = 0;
            for (int n = 0; n < kTries; ++n) {
                const Damaged d = damager.Apply(bytes, {static_cast<Damage>(damage)});
                GameState s;
                ReadRankText(d.bytes, s);
                ++readings;
                const std::string wrong = WrongValues(values, d, s);
                if (wrong.empty()) continue;
                ++wrongReadings;
                // A few of each damage tell enough.
                if (++wrongOfTheDamage <= 2)
                    ADD_FAILURE() << d.what << ": " << wrong << "\n  file: " << Spelt(d.bytes)
                                  << "\n  read: " << Joined(Values(s));
            }
        }
    }
    EXPECT_EQ(wrongReadings, 0) << "of " << readings << " damaged files";
}

// The damages that once put values in the wrong table or joined two, each on a genuine file:
// what the lines cannot settle is left out, and the player is told so.
TEST(RankMend, WhatTheLinesCannotSettleIsLeftOutAndNamed) {
    const std::string players = Written(kPlayersValues);
    const std::string example = Written(testing::kExampleRankValues);
    const auto changed = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    const struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> values;  // as the state then holds them
        std::vector<std::string> leftOut;
    } cases[] = {
        // Any of the eleven could be the line too many, as each leaves the table in order;
        // or any of the one-player entries, with the last hundred-critter entry taken for
        // the lifetime count and the lifetime count slid into the one-player table, where it
        // is no score. Run together, 797 and 790 are no score either.
        {"an extra line under the top hundred-critter entry",
         changed(players, "\r\n797\r\n", "\r\n797\r\n790\r\n"),
         {"", "", "", "", "", "", "", "", "", "", "0", "", "", "", "1", "-1"},
         {"797", "790", "760", "733", "701", "650", "612", "580", "544", "520", "498", "123457",
          "701", "650", "320"}},
        // The same on a file made by hand, whose tables hold no score at all.
        {"an extra line under the top entry of a file made by hand",
         changed(Written(kHandMadeValues), "\r\n997\r\n", "\r\n997\r\n990\r\n"),
         {"", "", "", "", "", "", "", "", "", "", "0", "", "", "", "-1", "1"},
         {"997", "990", "990", "983", "976", "969", "962", "955", "948", "941", "937", "123457",
          "937", "701", "650"}},
        // The one-player entry cut short breaks its table's order, and the split entry its
        // table's unless joined again; either could be the line too many, with the lifetime
        // count slid into the one-player table. No entry is joined with another, nor a value
        // moved: what either explanation would place otherwise is left out.
        {"a stray CR inside an entry and a one-player entry cut short",
         changed(changed(players, "\r\n612\r\n", "\r\n61\r2\r\n"), "\r\n650\r\n320",
                 "\r\n65\r\n320"),
         {"797", "760", "733", "701", "650", "580", "544", "520", "", "", "0", "", "", "", "1",
          "-1"},
         {"61", "2", "498", "123457", "701", "65", "320"}},
        // Either the 7 or the 32 is the line too many: the hundred-critter table keeps its
        // order without the 7, and the one-player table without the 32, which could also
        // have taken the lifetime count. Only what both agree on is placed.
        {"a one-player entry cut short and a line too many",
         changed(changed(example, "\r\n320\r\n", "\r\n32\r\n"), "\r\n700\r\n", "\r\n700\r\n7\r\n"),
         {"790", "700", "650", "600", "500", "400", "300", "200", "150", "", "0", "200", "100", "",
          "-1", "1"},
         {"7", "100", "520", "32"}},
        {"a line after the devices", example + "words\r\n", testing::kExampleRankValues, {"words"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ScoreFolder folder("mend");
        folder.Put("level.txt", testing::kGoodLevelFile);
        folder.Put("Rank.txt", c.bytes);
        testing::ScoreGame game(folder.Dir());
        game.Start();
        EXPECT_EQ(Joined(Values(game.s)), Joined(c.values));
        // Kept at once, as it was, and the message names it and what was left out.
        EXPECT_EQ(folder.Get("Rank.txt.bak"), c.bytes);
        ASSERT_EQ(game.Messages().size(), 2u);
        EXPECT_EQ(game.Messages()[0], kDamageMessage);
        std::string list;
        for (const std::string& line : c.leftOut)
            list += (list.empty() ? "\"" : ", \"") + line + "\"";
        EXPECT_NE(game.Messages()[1].find("外しました：" + list + "。"), std::string::npos)
            << game.Messages()[1];
        EXPECT_NE(game.Messages()[1].find("Rank.txt.bak に残しました"), std::string::npos);
    }
}

// The message names the backup written, whichever number it took; and bytes that are no
// text, or that would steer a terminal, are spelt out.
TEST(RankMend, MessageNamesTheBackupWrittenAndSpellsOutWhatIsNoText) {
    const std::string bytes =
        Written(testing::kExampleRankValues) + "\x1b[2J\x81\r\n" + std::string(40, 'x') + "\r\n";
    const struct Case {
        const char* what;
        std::vector<std::string> before;  // the backups there are already
        std::string written;
        bool keptAlready = false;  // the newest of them holds this very file
    } cases[] = {
        {"the first", {}, "Rank.txt.bak"},
        {"the first one taken", {"Rank.txt.bak"}, "Rank.txt.bak.1"},
        {"after the newest", {"Rank.txt.bak", "Rank.txt.bak.3"}, "Rank.txt.bak.4"},
        // A start again on a file that was never saved over, or a second game on it.
        {"this file kept already", {"Rank.txt.bak", "Rank.txt.bak.3"}, "Rank.txt.bak.3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ScoreFolder folder("mend-names");
        folder.Put("level.txt", testing::kGoodLevelFile);
        for (const std::string& name : c.before)
            folder.Put(name, c.keptAlready && name == c.written ? bytes : "earlier " + name);
        folder.Put("Rank.txt", bytes);
        testing::ScoreGame game(folder.Dir());
        game.Start();
        EXPECT_EQ(Values(game.s), testing::kExampleRankValues);
        ASSERT_EQ(game.Messages().size(), 2u);
        const std::string& message = game.Messages()[1];
        EXPECT_NE(message.find("\"\\x1B[2J\\x81\", \"" + std::string(24, 'x') + "…\""),
                  std::string::npos)
            << message;
        EXPECT_EQ(message.find('\x1b'), std::string::npos);
        EXPECT_NE(message.find("元のファイルは " + c.written + " に残しました。"),
                  std::string::npos)
            << message;
        EXPECT_EQ(folder.Get(c.written), bytes);
        for (const std::string& name : c.before) {
            if (name != c.written) {
                EXPECT_EQ(folder.Get(name), "earlier " + name);
            }
        }

        // Saving keeps no second backup, and writes every value read.
        std::vector<std::string> names = c.before;
        names.insert(names.end(), {"Rank.txt", "Rank.txt.lock", "level.txt"});
        if (!c.keptAlready) names.push_back(c.written);
        std::sort(names.begin(), names.end());
        game.Save();
        EXPECT_EQ(folder.Files(), names);
        EXPECT_EQ(folder.Get("Rank.txt"), Written(testing::kExampleRankValues));
    }
}

}  // namespace
}  // namespace pekorin
